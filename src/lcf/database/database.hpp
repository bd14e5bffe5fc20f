// A game's whole database ("RPG_RT.ldb", or the XML form's "Database"
// element) as one record: a table per kind of game object, the vocabulary,
// the system settings, the battle layout, the names of switches and
// variables, and the common events.
//
// Tables keep their records in the order of the data with the ids the data
// gives: nothing is sorted, checked or filled in. The rest of the engine
// finds the record numbered n at position n - 1, so a well-formed database
// numbers each table 1, 2, 3 and so on.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/database/actor.hpp"
#include "lcf/database/animation.hpp"
#include "lcf/database/battle_command.hpp"
#include "lcf/database/chipset.hpp"
#include "lcf/database/enemy.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/database/skill.hpp"
#include "lcf/database/system.hpp"
#include "lcf/database/terms.hpp"
#include "lcf/database/terrain.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// A script that belongs to the whole game rather than to a map.
struct CommonEvent {
  std::int32_t id = 0;
  std::string name{};
  // 3 starts by itself, 4 runs as a parallel process; any other value (the
  // default 5 among them) runs only when an event command calls it.
  std::int32_t trigger = 5;
  // An automatic or parallel common event runs only while switch
  // `switch_id` is ON.
  bool switch_flag = false;
  std::int32_t switch_id = 1;
  EventCommandList event_commands{};

  // Chunk 21, the byte length of the commands of chunk 22, is read and
  // dropped: the commands come from chunk 22 alone.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const CommonEvent&, const CommonEvent&) = default;
};

// The name the editor gave a switch, a variable or a string variable. The
// three kinds share one layout and one pair of field readers; they are
// distinct types only because their XML item elements differ.
struct NameEntry {
  std::int32_t id = 0;
  std::string name{};

  // Chunk 1 is the name.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // "name", stored untrimmed.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const NameEntry&, const NameEntry&) = default;
};

struct Switch : NameEntry {};
struct Variable : NameEntry {};
struct StringVariable : NameEntry {};

template <> struct XmlListItem<Switch> : XmlRecordListItem<Switch, "Switch"> {};
template <> struct XmlListItem<Variable> : XmlRecordListItem<Variable, "Variable"> {};
template <> struct XmlListItem<StringVariable> : XmlRecordListItem<StringVariable, "StringVariable"> {};
template <> struct XmlListItem<CommonEvent> : XmlRecordListItem<CommonEvent, "CommonEvent"> {};

struct Database {
  // The header text the LCF file began with; empty for the XML form.
  std::string header{};
  std::vector<Actor> actors{};
  std::vector<Skill> skills{};
  std::vector<Item> items{};
  std::vector<Enemy> enemies{};
  std::vector<Troop> troops{};
  std::vector<Terrain> terrains{};
  std::vector<Attribute> attributes{};
  std::vector<State> states{};
  std::vector<Animation> animations{};
  std::vector<Chipset> chipsets{};
  Terms terms{};
  System system{};
  std::vector<Switch> switches{};
  std::vector<Variable> variables{};
  std::vector<CommonEvent> commonevents{};
  // Read by the player's engine detection: above 0 in a database that is
  // not 2003's, it marks the English update of the 2000 engine.
  std::int32_t version = 0;
  BattleCommands battlecommands{};
  std::vector<Class> classes{};
  std::vector<BattlerAnimation> battleranimations{};
  std::vector<StringVariable> maniac_string_variables{};

  // One chunk of the LCF body; ids 11 to 33 are the database's (27, 28 and
  // 31 are accepted and ignored). A table chunk replaces its table; the
  // terms, system and battle commands chunks are read over the records
  // already held, so a repeated chunk overlays the earlier one.
  LcfResult<bool> read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader);
  // One child of the "Database" element, with the same rules as the LCF
  // chunks.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  friend bool operator==(const Database&, const Database&) = default;
};

// The whole LcfDataBase file in the named encoding (an unrecognised name is
// an Encoding error before anything is read). The actor fix-ups run after a
// successful read.
LcfResult<Database> read_ldb(std::span<const std::uint8_t> bytes, std::string_view encoding_name);

// Every text as its stored bytes, one character per byte (no encoding is
// checked): what encoding detection samples before the game's encoding is
// known. to_latin1_bytes gives the bytes back.
LcfResult<Database> read_ldb_raw(std::span<const std::uint8_t> bytes);

// Only the system record, its texts as read_ldb_raw gives them: the other
// chunks are stepped over by their sizes, unread. For what the system
// record alone tells, such as the release the database was made with.
LcfResult<System> read_ldb_system(std::span<const std::uint8_t> bytes);

// The XML form: root "LDB", its "Database" children all read into one
// record, then the actor fix-ups.
LcfResult<Database> read_ldb_xml(std::span<const std::uint8_t> bytes);

// The LCF file from a reader at its first byte (the header) with the
// encoding already chosen; for callers that build the reader themselves
// (raw-byte reading for encoding detection).
LcfResult<Database> read_ldb_from_reader(LcfReader& reader);

}  // namespace corvalen::lcf
