/*
 * Reads a whole database from LCF bytes, from XML or from a reader that is already set up, and can
 * fetch the system record alone. The LCF entry points for a full database share one parsing
 * function and differ in how texts are decoded. That function checks the header, then sends the
 * chunks through the database's field table, which passes tables and nested records on to their
 * own readers. The actor fix-ups come last in both forms, since they need the finished system
 * record.
 */
#include "lcf/database/database.hpp"

#include <utility>

#include "lcf/propagate.hpp"
#include "lcf/reader/data_file.hpp"
#include "lcf/record/record_fields.hpp"

namespace corvalen::lcf {
namespace {

// Switches, variables and string variables inherit the two read methods that use this table, so a
// row added here applies to the three kinds alike.
constexpr RecordField<NameEntry> kNameEntryFields[] = {
    {1, "name", &NameEntry::name},
};

// The commands are not a chunked record, so their row names a pair of functions, one for each
// stored form.
constexpr RecordField<CommonEvent> kCommonEventFields[] = {
    {1, "name", &CommonEvent::name},
    {11, "trigger", &CommonEvent::trigger},
    {12, "switch_flag", &CommonEvent::switch_flag},
    {13, "switch_id", &CommonEvent::switch_id},
    // A length nothing keeps: chunk 22 gives its own size.
    {21, "", DroppedInteger{}},
    {22, "event_commands", nested_field<&CommonEvent::event_commands, read_lcf_event_commands, read_xml_event_commands>},
};

// Shared by the field table and by read_ldb_system, so that the chunk the filter lets through is
// the one the table reads as the system record.
constexpr std::int32_t kSystemChunk = 22;

// The editor's chunks 27, 28 and 31 hold nothing the engine keeps: the
// chunk loop passes over them like any unknown chunk.
constexpr RecordField<Database> kDatabaseFields[] = {
    {11, "actors", record_list_field<&Database::actors>},
    {12, "skills", record_list_field<&Database::skills>},
    {13, "items", record_list_field<&Database::items>},
    {14, "enemies", record_list_field<&Database::enemies>},
    {15, "troops", record_list_field<&Database::troops>},
    {16, "terrains", record_list_field<&Database::terrains>},
    {17, "attributes", record_list_field<&Database::attributes>},
    {18, "states", record_list_field<&Database::states>},
    {19, "animations", record_list_field<&Database::animations>},
    {20, "chipsets", record_list_field<&Database::chipsets>},
    {21, "terms", nested_record_field<&Database::terms, "Terms">},
    {kSystemChunk, "system", nested_record_field<&Database::system, "System">},
    {23, "switches", record_list_field<&Database::switches>},
    {24, "variables", record_list_field<&Database::variables>},
    {25, "commonevents", record_list_field<&Database::commonevents>},
    {26, "version", &Database::version},
    {29, "battlecommands", nested_record_field<&Database::battlecommands, "BattleCommands">},
    {30, "classes", record_list_field<&Database::classes>},
    {32, "battleranimations", record_list_field<&Database::battleranimations>},
    {33, "maniac_string_variables", record_list_field<&Database::maniac_string_variables>},
};

}  // namespace

LcfResult<bool> NameEntry::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kNameEntryFields, *this, id, size, reader);
}

LcfResult<bool> NameEntry::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kNameEntryFields, *this, name, reader);
}

LcfResult<bool> CommonEvent::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kCommonEventFields, *this, id, size, reader);
}

LcfResult<bool> CommonEvent::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kCommonEventFields, *this, name, reader);
}

LcfResult<bool> Database::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  return read_lcf_table_field(kDatabaseFields, *this, id, size, reader);
}

LcfResult<bool> Database::read_xml_field(std::string_view name, XmlPullReader& reader) {
  return read_xml_table_field(kDatabaseFields, *this, name, reader);
}

// An error in the header or in a chunk returns at once, so callers get no half-read database.
LcfResult<Database> read_ldb_from_reader(LcfReader& reader) {
  CORVALEN_ASSIGN_OR_RETURN(auto header, read_lcf_header(reader, kDatabaseHeader));
  Database database;
  database.header = std::move(header);
  CORVALEN_RETURN_IF_ERROR(read_lcf_chunks(database, &Database::read_lcf_field, reader));
  // Must follow the chunk loop: actors are chunk 11 and the system record is chunk 22, so the
  // version is not yet known when the actors are read. A final_level of -1 becomes 99 if ldb_id is
  // 2003 and 50 otherwise.
  apply_actor_fixups(database);
  return database;
}

LcfResult<Database> read_ldb(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  return read_lcf_file(bytes, encoding_name, read_ldb_from_reader);
}

// Shares the parser with read_ldb, so the actor fix-ups run here too.
LcfResult<Database> read_ldb_raw(std::span<const std::uint8_t> bytes) {
  return read_raw_lcf_file(bytes, read_ldb_from_reader);
}

LcfResult<System> read_ldb_system(std::span<const std::uint8_t> bytes) {
  return read_raw_lcf_file(bytes, [](LcfReader& reader) -> LcfResult<System> {
    // The header text is dropped, but reading it checks the file kind and brings the reader to the
    // first chunk.
    CORVALEN_RETURN_IF_ERROR(read_lcf_header(reader, kDatabaseHeader));
    Database database;
    const auto system_only = [](Database& read, std::int32_t id, std::int64_t size,
                                LcfReader& field_reader) -> LcfResult<bool> {
      // False reports the chunk as not consumed, and the chunk loop then steps over it by its
      // size.
      if (id != kSystemChunk) return false;
      return read.read_lcf_field(id, size, field_reader);
    };
    CORVALEN_RETURN_IF_ERROR(read_lcf_chunks(database, system_only, reader));
    // The move is needed because a member of a local variable would otherwise be copied. If the
    // body has no system chunk, the result is a System with its default values.
    return std::move(database.system);
  });
}

LcfResult<Database> read_ldb_xml(std::span<const std::uint8_t> bytes) {
  Database database;
  CORVALEN_RETURN_IF_ERROR(read_xml_file_record(bytes, "LDB", "Database", database, &Database::read_xml_field));
  // Waits for the whole file, so the order of the actors and system elements does not matter.
  apply_actor_fixups(database);
  return database;
}

}  // namespace corvalen::lcf
