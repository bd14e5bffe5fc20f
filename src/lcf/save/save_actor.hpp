// The party's heroes and belongings in a save: the heroes (section 108, one
// SaveActor per database actor, the actor's id as element id), the
// inventory (section 109) and the escape and teleport targets (section
// 110, one SaveTarget each: the escape target with element id 0, then the
// teleport targets with their map id as element id).
//
// The LCF form stores each 16-bit list with a count chunk before it (actor
// chunks 51 and 81, inventory chunks 1 and 11). The reader drops the count,
// since the list's own chunk size gives its length; the writer writes the
// list's current length.
//
// 2000 saves carry neither the battle commands (chunk 80) nor the 2003
// battle settings (chunks 91 to 96): the writer emits them only with the
// RPG Maker 2003 setting. The reader takes them whatever the engine.
//
// The XML form is read only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"
#include "lcf/xml/xml.hpp"
#include "lcf/xml/xml_pull_reader.hpp"

namespace corvalen::lcf {

// Name and title of a hero whose database texts apply: the one-byte text
// 0x01 (an empty text is a name of its own).
inline constexpr std::string_view kSaveActorDatabaseText = "\x01";

// The saved part of one hero. -1 in the numbers that default to it means
// that nothing has been saved and the database value applies.
struct SaveActor {
  // The actor's database id; the list writes it before the chunks.
  std::int32_t id = 0;
  std::string name{kSaveActorDatabaseText};
  std::string title{kSaveActorDatabaseText};
  // Character and face graphics; empty names: the database's apply.
  std::string sprite_name{};
  std::int32_t sprite_id = 0;
  std::int32_t transparency = 0;
  std::string face_name{};
  std::int32_t face_id = 0;
  std::int32_t level = -1;
  std::int32_t exp = -1;
  // Bonuses to the maximum HP and SP and to the four stats.
  std::int32_t hp_mod = -1;
  std::int32_t sp_mod = -1;
  std::int32_t attack_mod = 0;
  std::int32_t defense_mod = 0;
  std::int32_t spirit_mod = 0;
  std::int32_t agility_mod = 0;
  // Ids of the learned skills.
  std::vector<std::int16_t> skills{};
  // Item ids in the five equipment slots, 0 for an empty slot.
  std::vector<std::int16_t> equipped = std::vector<std::int16_t>(5, 0);
  std::int32_t current_hp = -1;
  std::int32_t current_sp = -1;
  std::vector<std::int32_t> battle_commands = std::vector<std::int32_t>(7, -1);
  // One counter per database state, for the states the hero holds.
  std::vector<std::int16_t> status{};
  // The battle command list was changed by an event.
  bool changed_battle_commands = false;
  std::int32_t class_id = -1;
  // The 2003 battle settings.
  std::int32_t row = 0;
  bool two_weapon = false;
  bool lock_equipment = false;
  bool auto_battle = false;
  bool super_guard = false;
  std::int32_t battler_animation = 0;

  // One chunk of a list element; other ids are not handled.
  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  // One field element of a "SaveActor" element; other names are not
  // handled.
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The chunks and the closing 0 (the list writes the id). Chunks 1, 2, 51,
  // 52, 61 and 82 are always written, chunk 80 always with the RPG Maker
  // 2003 setting, so a default hero is not empty.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveActor&, const SaveActor&) = default;
};

// The party and what it holds. Every field defaults to 0, false or empty.
struct SaveInventory {
  // Actor ids of the members in party order.
  std::vector<std::int16_t> party{};
  // Three parallel lists: the items held in increasing id order, the pieces
  // held of each and the uses already made of each.
  std::vector<std::int16_t> item_ids{};
  Bytes item_counts{};
  Bytes item_usage{};
  std::int32_t gold = 0;
  // The two timers, in frames.
  std::int32_t timer1_frames = 0;
  bool timer1_active = false;
  bool timer1_visible = false;
  bool timer1_battle = false;
  std::int32_t timer2_frames = 0;
  bool timer2_active = false;
  bool timer2_visible = false;
  bool timer2_battle = false;
  std::int32_t battles = 0;
  std::int32_t defeats = 0;
  std::int32_t escapes = 0;
  std::int32_t victories = 0;
  std::int32_t turns = 0;
  std::int32_t steps = 0;

  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  // The six list chunks (1, 2, 11 to 14) are always written.
  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveInventory&, const SaveInventory&) = default;
};

// Where the escape command or a teleport leads. Every field defaults to 0
// or false.
struct SaveTarget {
  // 0 for the escape target, else the map id a teleport target leads to;
  // the list writes it before the chunks.
  std::int32_t id = 0;
  std::int32_t map_id = 0;
  std::int32_t map_x = 0;
  std::int32_t map_y = 0;
  // The switch that the escape or teleport turns on, when switch_on.
  bool switch_on = false;
  std::int32_t switch_id = 0;

  LcfResult<bool> read_lcf_field(std::int32_t chunk_id, std::int64_t size, LcfReader& reader);
  LcfResult<bool> read_xml_field(std::string_view name, XmlPullReader& reader);

  std::uint32_t lcf_size(const LcfWriter& writer) const;
  void write_lcf(LcfWriter& writer) const;

  friend bool operator==(const SaveTarget&, const SaveTarget&) = default;
};

template <> struct XmlListItem<SaveActor> : XmlRecordListItem<SaveActor, "SaveActor"> {};
template <> struct XmlListItem<SaveTarget> : XmlRecordListItem<SaveTarget, "SaveTarget"> {};

// The section element "actors": replaces the list with one hero per
// "SaveActor" child, each from the defaults with the child's "id"
// attribute; other children are skipped.
LcfResult<void> read_xml_save_actors(std::vector<SaveActor>& actors, XmlPullReader& reader);

}  // namespace corvalen::lcf
