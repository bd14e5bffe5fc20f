/*
 * Parses an ini-style meta file, works out by CRC-32 which of its sections describes a game, and
 * turns that section, or the sizes of two candidate files, into extension aliases. read_game_meta
 * parses and makes a first choice with the standard file names; when that leaves the section
 * empty, build_file_aliases tries again with the guessed files. GameMeta carries the state between
 * the two, so it has to be filled before the aliases are built. Failures end as empty values
 * instead of errors.
 */
#include "vfs/discovery/meta.hpp"

#include <array>

#include <fmt/format.h>
#include <zlib.h>

#include "lcf/text/ini.hpp"
#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/ext_guesser.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kFormatSection = "Corvalen";
constexpr std::string_view kFormatVersionKey = "FileFormatVersion";
constexpr std::string_view kFormatVersion = "1";
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kNameKey = "Name";

// The caller passes a trimmed, non-empty line and keeps `section` across calls, so a header
// applies to the lines after it. A header without a closing bracket is dropped and leaves the
// earlier section in force.
void parse_meta_line(std::string_view line, std::string& section, MetaIni& ini) {
  if (line.starts_with('#') || line.starts_with(';')) return;
  if (line.starts_with('[')) {
    const auto close = line.find(']');
    if (close != std::string_view::npos) section = lcf::trim_white_space(line.substr(1, close - 1));
    return;
  }
  // With "=" tried first, "a:b=c" gives the key "a:b" and the value "c"; ":" splits only a line
  // that has no "=".
  auto separator = line.find('=');
  if (separator == std::string_view::npos) separator = line.find(':');
  if (separator == std::string_view::npos) return;
  const std::string_view key = lcf::trim_white_space(line.substr(0, separator));
  if (key.empty()) return;
  ini.set(section, key, std::string(lcf::trim_white_space(line.substr(separator + 1))));
}

std::optional<std::string> find_file(const FileSystemView& view, std::string_view name) {
  return view.find(
      FileQuery{.separator = std::nullopt, .name = std::string(name), .extensions = {}, .wildcard = false});
}

}  // namespace

std::string MetaIni::get(std::string_view section, std::string_view key, std::string_view default_value) const {
  const auto found = entries_.find(lcf::ini_entry_key(section, key));
  return found == entries_.end() ? std::string(default_value) : found->second;
}

bool MetaIni::has_key(std::string_view section, std::string_view key) const {
  return entries_.contains(lcf::ini_entry_key(section, key));
}

void MetaIni::set(std::string_view section, std::string_view key, std::string value) {
  entries_[lcf::ini_entry_key(section, key)] = std::move(value);
}

MetaIni parse_meta_ini(std::string_view text) {
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  MetaIni ini;
  std::string section;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Trimming also drops the "\r" of a "\r\n" ending.
    const std::string_view trimmed = lcf::trim_white_space(line);
    if (!trimmed.empty()) parse_meta_line(trimmed, section, ini);
  }
  return ini;
}

GameMeta read_game_meta(const FileSystemView& view, std::string_view path, const FileChecksums& checksums,
                        const lcf::LogSink& log) {
  // Hands back a GameMeta without an ini, which makes select_meta_section return at once and
  // build_file_aliases go by size.
  const auto skipped = [&](std::string_view reason) {
    lcf::log(log, lcf::LogLevel::Warning, fmt::format("Skipped {}: {}", path, reason));
    return GameMeta{};
  };
  auto opened = view.open_read(path);
  if (!opened) return skipped(opened.error().format_message());
  const auto bytes = read_to_end_capped(*opened->stream, limits::kMetaFileBytes);
  if (!bytes) return skipped(bytes.error().format_message());
  MetaIni ini = parse_meta_ini(lcf::decode_utf8_lossy(*bytes));
  if (ini.get(kFormatSection, kFormatVersionKey, "") != kFormatVersion)
    return skipped(fmt::format("{} is not {}", kFormatVersionKey, kFormatVersion));
  GameMeta meta{.section = {}, .ini = std::move(ini)};
  select_meta_section(meta, view, "RPG_RT.lmt", "RPG_RT.ldb", checksums);
  return meta;
}

std::string file_crc_hex(const FileSystemView& view, std::string_view path) {
  if (path.empty()) return {};
  auto opened = view.open_read(path);
  if (!opened) return {};
  uLong crc = crc32_z(0, Z_NULL, 0);
  std::array<std::uint8_t, 8192> chunk;
  while (true) {
    const auto count = opened->stream->read(chunk);
    // An error midway discards the checksum so far, since that of a partial file could pick a
    // wrong section.
    if (!count) return {};
    if (*count == 0) break;
    crc = crc32_z(crc, chunk.data(), *count);
  }
  // Padded to eight digits so that it can match a section name: 0x1a2b gives "00001a2b". An empty
  // file gives "00000000", which differs from the empty text of a failure.
  return fmt::format("{:08x}", static_cast<std::uint32_t>(crc));
}

std::string crc_hex(std::span<const std::uint8_t> bytes) {
  const uLong crc = crc32_z(crc32_z(0, Z_NULL, 0), bytes.data(), bytes.size());
  return fmt::format("{:08x}", static_cast<std::uint32_t>(crc));
}

void select_meta_section(GameMeta& meta, const FileSystemView& view, std::string_view map_tree_name,
                         std::string_view database_name, const FileChecksums& checksums) {
  if (!meta.ini) return;
  const auto checksum = [&](std::string_view path) { return checksums ? checksums(path) : file_crc_hex(view, path); };
  const auto map_tree = find_file(view, map_tree_name);
  if (!map_tree) return;
  const std::string map_tree_crc = checksum(*map_tree);
  if (map_tree_crc.empty()) return;
  // The wildcard section is tried first, so with a match the database is neither looked up nor
  // read.
  if (std::string any = map_tree_crc + "/*"; meta.ini->has_key(any, kNameKey)) {
    meta.section = std::move(any);
    return;
  }
  const auto database = find_file(view, database_name);
  const std::string database_crc = database ? checksum(*database) : std::string();
  // A database that is missing or unreadable leaves its half empty, so the name looked up ends in
  // "/".
  if (std::string both = map_tree_crc + "/" + database_crc; meta.ini->has_key(both, kNameKey))
    meta.section = std::move(both);
}

FileAliases build_file_aliases(const GuessedFile& first, const GuessedFile& second, const FileSystemView& view,
                               GameMeta& meta, const FileChecksums& checksums) {
  if (!first.extension.empty() && !second.extension.empty() && meta.ini && meta.section.empty()) {
    // Which candidate is the map tree is not known yet: try both ways.
    select_meta_section(meta, view, first.name, second.name, checksums);
    if (meta.section.empty()) select_meta_section(meta, view, second.name, first.name, checksums);
  }
  FileAliases aliases;
  if (meta.ini) {
    // With no section chosen, the empty name reads the entries above the first header.
    if (std::string ldb = meta.ini->get(meta.section, kLdbFileAliasKey, ""); !ldb.empty())
      aliases.emplace("ldb", std::move(ldb));
    if (std::string lmt = meta.ini->get(meta.section, kLmtFileAliasKey, ""); !lmt.empty())
      aliases.emplace("lmt", std::move(lmt));
    // One alias from the meta file is enough to skip the guess by size; the other type then keeps
    // its standard extension in aliased_file_name.
    if (!aliases.empty()) return aliases;
  }
  // The database is the larger file; a size the backend cannot tell (-1)
  // counts as the smallest.
  const bool first_is_database = second.size < first.size;
  const GuessedFile& database = first_is_database ? first : second;
  const GuessedFile& map_tree = first_is_database ? second : first;
  if (!database.extension.empty()) aliases.emplace("ldb", database.extension);
  if (!map_tree.extension.empty()) aliases.emplace("lmt", map_tree.extension);
  return aliases;
}

std::string aliased_file_name(const FileAliases& aliases, std::string_view stem, std::string_view extension) {
  // The lookup is case-sensitive, so `extension` has to be given in lower case, as the keys are.
  const auto alias = aliases.find(extension);
  return fmt::format("{}.{}", stem, alias == aliases.end() ? extension : std::string_view(alias->second));
}

}  // namespace corvalen::vfs
