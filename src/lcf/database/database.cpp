#include "lcf/database/database.hpp"

#include <optional>
#include <tuple>
#include <utility>

#include "lcf/reader/data_file.hpp"

namespace corvalen::lcf {
namespace {

// A table of the database: its LCF chunk id, its XML element and its member.
// Both readers find tables here; the XML item element comes from the
// record's XmlListItem.
template <typename Record>
struct TableField {
  std::int32_t id;
  std::string_view name;
  std::vector<Record> Database::*member;
};

constexpr std::tuple kTables{
    TableField<Actor>{11, "actors", &Database::actors},
    TableField<Skill>{12, "skills", &Database::skills},
    TableField<Item>{13, "items", &Database::items},
    TableField<Enemy>{14, "enemies", &Database::enemies},
    TableField<Troop>{15, "troops", &Database::troops},
    TableField<Terrain>{16, "terrains", &Database::terrains},
    TableField<Attribute>{17, "attributes", &Database::attributes},
    TableField<State>{18, "states", &Database::states},
    TableField<Animation>{19, "animations", &Database::animations},
    TableField<Chipset>{20, "chipsets", &Database::chipsets},
    TableField<Switch>{23, "switches", &Database::switches},
    TableField<Variable>{24, "variables", &Database::variables},
    TableField<CommonEvent>{25, "commonevents", &Database::commonevents},
    TableField<Class>{30, "classes", &Database::classes},
    TableField<BattlerAnimation>{32, "battleranimations", &Database::battleranimations},
    TableField<StringVariable>{33, "maniac_string_variables", &Database::maniac_string_variables},
};

// Reads the table that `matches` picks with `read(table)`; none when no
// table matches.
template <typename Matches, typename Read>
std::optional<LcfResult<bool>> read_matching_table(Matches matches, Read read) {
  std::optional<LcfResult<bool>> result;
  std::apply([&](const auto&... table) { ((matches(table) && (result = read(table), true)) || ...); }, kTables);
  return result;
}

template <typename Record>
LcfResult<void> read_lcf_table(std::vector<Record>& table, LcfReader& reader) {
  return read_lcf_record_list(table, &Record::id, &Record::read_lcf_field, reader);
}

}  // namespace

LcfResult<bool> NameEntry::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  if (id != 1) return false;
  return lcf_field_handled(read_lcf_string_field(name, reader, size));
}

LcfResult<bool> NameEntry::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field != "name") return false;
  return read_xml_value(name, reader, parse_xml_string);
}

LcfResult<bool> CommonEvent::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  switch (id) {
    case 1: return lcf_field_handled(read_lcf_string_field(name, reader, size));
    case 11: return lcf_field_handled(read_lcf_int_field(trigger, reader, size));
    case 12: return lcf_field_handled(read_lcf_bool_field(switch_flag, reader, size));
    case 13: return lcf_field_handled(read_lcf_int_field(switch_id, reader, size));
    case 21: {
      const auto length = reader.read_ber();
      if (!length) return std::unexpected(length.error());
      return true;
    }
    case 22: return lcf_field_handled(read_lcf_event_commands(event_commands, reader, size));
    default: return false;
  }
}

LcfResult<bool> CommonEvent::read_xml_field(std::string_view field, XmlPullReader& reader) {
  if (field == "name") return read_xml_value(name, reader, parse_xml_string);
  if (field == "trigger") return read_xml_value(trigger, reader, parse_xml_i32);
  if (field == "switch_flag") return read_xml_value(switch_flag, reader, parse_xml_flag);
  if (field == "switch_id") return read_xml_value(switch_id, reader, parse_xml_i32);
  if (field == "event_commands") return xml_field_handled(read_xml_event_commands(event_commands, reader));
  return false;
}

LcfResult<bool> Database::read_lcf_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
  auto table = read_matching_table(
      [id](const auto& table) { return table.id == id; },
      [&](const auto& table) { return lcf_field_handled(read_lcf_table(this->*table.member, reader)); });
  if (table) return std::move(*table);
  switch (id) {
    case 21: return lcf_field_handled(read_lcf_chunks(terms, &Terms::read_lcf_field, reader));
    case 22: return lcf_field_handled(read_lcf_chunks(system, &System::read_lcf_field, reader));
    case 29: return lcf_field_handled(read_lcf_chunks(battlecommands, &BattleCommands::read_lcf_field, reader));
    case 26: return lcf_field_handled(read_lcf_int_field(version, reader, size));
    // Chunks of the editor that hold nothing the engine keeps.
    case 27:
    case 28:
    case 31: return true;
    default: return false;
  }
}

LcfResult<bool> Database::read_xml_field(std::string_view name, XmlPullReader& reader) {
  auto table = read_matching_table(
      [name](const auto& table) { return table.name == name; },
      [&](const auto& table) { return xml_field_handled(read_xml_list(this->*table.member, reader)); });
  if (table) return std::move(*table);
  if (name == "terms") return xml_field_handled(read_xml_nested_record(terms, "Terms", reader, &Terms::read_xml_field));
  if (name == "system") return xml_field_handled(system.read_xml(reader));
  if (name == "battlecommands") {
    return xml_field_handled(
        read_xml_nested_record(battlecommands, "BattleCommands", reader, &BattleCommands::read_xml_field));
  }
  if (name == "version") return read_xml_value(version, reader, parse_xml_i32);
  return false;
}

LcfResult<Database> read_ldb_from_reader(LcfReader& reader) {
  auto header = read_lcf_header(reader, kDatabaseHeader);
  if (!header) return std::unexpected(std::move(header.error()));
  Database database;
  database.header = std::move(*header);
  if (auto read = read_lcf_chunks(database, &Database::read_lcf_field, reader); !read) {
    return std::unexpected(std::move(read.error()));
  }
  apply_actor_fixups(database);
  return database;
}

LcfResult<Database> read_ldb(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  return read_lcf_file(bytes, encoding_name, read_ldb_from_reader);
}

LcfResult<Database> read_ldb_raw(std::span<const std::uint8_t> bytes) {
  return read_raw_lcf_file(bytes, read_ldb_from_reader);
}

LcfResult<Database> read_ldb_xml(std::span<const std::uint8_t> bytes) {
  Database database;
  if (auto read = read_xml_file_record(bytes, "LDB", "Database", database, &Database::read_xml_field); !read) {
    return std::unexpected(std::move(read.error()));
  }
  apply_actor_fixups(database);
  return database;
}

}  // namespace corvalen::lcf
