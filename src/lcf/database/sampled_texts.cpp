#include "lcf/database/sampled_texts.hpp"

#include <array>
#include <vector>

#include "lcf/database/actor.hpp"
#include "lcf/database/enemy.hpp"
#include "lcf/database/skill.hpp"
#include "lcf/database/system.hpp"
#include "lcf/database/terms.hpp"
#include "lcf/database/terrain.hpp"
#include "lcf/map/event_command_texts.hpp"
#include "lcf/propagate.hpp"
#include "lcf/reader/data_file.hpp"
#include "lcf/text/encoding_samples.hpp"

namespace corvalen::lcf {
namespace {

// The database chunks that hold sampled texts (the same ids the database's
// own field table reads).
enum DatabaseChunk : std::int32_t {
  kActors = 11,
  kSkills = 12,
  kItems = 13,
  kEnemies = 14,
  kStates = 18,
  kTerms = 21,
  kSystem = 22,
  kSwitches = 23,
  kVariables = 24,
  kCommonEvents = 25,
  kClasses = 30,
};

// In a common event, chunk 1 is the name and chunk 22 the commands.
constexpr std::int32_t kCommonEventName = 1;
constexpr std::int32_t kCommonEventCommands = 22;

// A table's records with only the given texts read: in every sampled table
// the name is chunk 1 and the second text (an actor's title, an item's or a
// skill's description) chunk 2.
template <typename Record, typename... Texts>
LcfResult<void> read_texts_of_list(std::vector<Record>& list, LcfReader& reader, Texts... texts) {
  const std::array<std::string Record::*, sizeof...(Texts)> chunks{texts...};
  const auto read_field = [&](Record& record, std::int32_t id, std::int64_t size,
                              LcfReader& field_reader) -> LcfResult<bool> {
    if (id < 1 || static_cast<std::size_t>(id) > chunks.size()) return false;
    return lcf_field_handled(
        read_lcf_string_field(record.*chunks[static_cast<std::size_t>(id - 1)], field_reader, size));
  };
  return read_lcf_record_list(list, &Record::id, read_field, reader);
}

LcfResult<bool> read_common_event_texts(CommonEvent& event, std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (id == kCommonEventName) return lcf_field_handled(read_lcf_string_field(event.name, reader, size));
  if (id == kCommonEventCommands) {
    return lcf_field_handled(read_lcf_event_command_texts(event.event_commands, reader, size, is_shown_text_command));
  }
  return false;
}

// The texts every sample takes: the system record, the terms, and the
// tables whose leading records come first.
LcfResult<bool> read_leading_chunk(Database& database, std::int32_t id, std::int64_t, LcfReader& reader) {
  switch (id) {
    case kActors:
      return lcf_field_handled(read_texts_of_list(database.actors, reader, &Actor::name, &Actor::title));
    case kSkills:
      return lcf_field_handled(read_texts_of_list(database.skills, reader, &Skill::name, &Skill::description));
    case kItems:
      return lcf_field_handled(read_texts_of_list(database.items, reader, &Item::name, &Item::description));
    case kEnemies:
      return lcf_field_handled(read_texts_of_list(database.enemies, reader, &Enemy::name));
    case kTerms:
      return lcf_field_handled(read_lcf_chunks(database.terms, &Terms::read_lcf_field, reader));
    case kSystem:
      return lcf_field_handled(read_lcf_chunks(database.system, &System::read_lcf_field, reader));
    default:
      return false;
  }
}

// The texts a sample takes only while the leading ones are all ASCII.
LcfResult<bool> read_remaining_chunk(Database& database, std::int32_t id, std::int64_t, LcfReader& reader) {
  switch (id) {
    case kStates:
      return lcf_field_handled(read_texts_of_list(database.states, reader, &State::name));
    case kSwitches:
      return lcf_field_handled(read_texts_of_list(database.switches, reader, &Switch::name));
    case kVariables:
      return lcf_field_handled(read_texts_of_list(database.variables, reader, &Variable::name));
    case kCommonEvents:
      return lcf_field_handled(read_lcf_record_list(database.commonevents, &CommonEvent::id, read_common_event_texts, reader));
    case kClasses:
      return lcf_field_handled(read_texts_of_list(database.classes, reader, &Class::name));
    default:
      return false;
  }
}

}  // namespace

LcfResult<Database> read_ldb_sampled_texts(std::span<const std::uint8_t> bytes) {
  auto reader = LcfReader::raw(bytes);
  CORVALEN_ASSIGN_OR_RETURN(auto header, read_lcf_header(reader, kDatabaseHeader));
  Database database;
  database.header = std::move(header);
  const std::size_t body = reader.position();
  CORVALEN_RETURN_IF_ERROR(read_lcf_chunks(database, read_leading_chunk, reader));
  // A game written in a legacy code page shows it in its leading texts, and
  // then the large tables (switches, variables, common events) are never
  // decoded: a second walk over the body reads them only for a game whose
  // leading texts are all ASCII.
  if (count_high_bytes(database_text_sample(database)) > 0) return database;
  auto rest = LcfReader::raw(bytes);
  rest.seek(body);
  CORVALEN_RETURN_IF_ERROR(read_lcf_chunks(database, read_remaining_chunk, rest));
  return database;
}

}  // namespace corvalen::lcf
