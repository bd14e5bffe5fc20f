/*
 * Decides whether a name chosen by an event command is reserved, and adds up what such commands
 * have written. The name check keeps no state: it takes the last path component in two spellings
 * and compares each with the save-file and data-file patterns. The budget holds a map of sizes and
 * their running total. A caller asks refusal before writing and calls charge once the write is
 * committed, because charge itself tests no limit.
 */
#include "vfs/discovery/event_writes.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "lcf/text/ascii_case.hpp"
#include "lcf/text/file_name_key.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/path_utils.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::vfs {
namespace {

// The extension a data file carries in this game, lower case.
std::string extension_of(const FileAliases& aliases, std::string_view extension) {
  const auto alias = aliases.find(extension);
  return lcf::ascii_lower(alias == aliases.end() ? extension : std::string_view(alias->second));
}

// "map", an optional sign, digits, then one of the map extensions: every
// name a map id prints as, whatever its width.
bool is_map_file_name(std::string_view lowered, const FileAliases& aliases) {
  if (!lowered.starts_with("map")) return false;
  std::string_view rest = lowered.substr(3);
  if (rest.starts_with('-')) rest.remove_prefix(1);
  const auto dot = rest.find('.');
  // A dot at position 0 means no digits, so "map.lmu" and "map-.lmu" fail; the npos test must run
  // before begin() + dot is formed. For "map-12.lmu" the rest is "12.lmu", the dot is at 2 and the
  // extension is "lmu".
  if (dot == 0 || dot == std::string_view::npos || !std::all_of(rest.begin(), rest.begin() + dot, lcf::is_ascii_digit))
    return false;
  const std::string_view extension = rest.substr(dot + 1);
  return extension == "lmu" || extension == "nmu" || extension == extension_of(aliases, "lmu");
}

bool is_game_data_file_name(std::string_view lowered, const FileAliases& aliases) {
  const std::array<std::string, 8> names = {
      "rpg_rt.ldb",  "rpg_rt.lmt",  "rpg_rt." + extension_of(aliases, "ldb"), "rpg_rt." + extension_of(aliases, "lmt"),
      "rpg_rt.exe",  "rpg_rt.ini",  "loam_rt.ndb",                            "loam_rt.nmt"};
  return std::ranges::find(names, lowered) != names.end() || is_map_file_name(lowered, aliases);
}

// The name as the FAT file systems of memory cards store it.
std::string_view without_trailing_dots_and_spaces(std::string_view name) {
  const auto end = name.find_last_not_of(". ");
  return end == std::string_view::npos ? std::string_view{} : name.substr(0, end + 1);
}

}  // namespace

std::optional<ProtectedFile> protected_file(std::string_view path, const FileAliases& aliases) {
  const std::string name = split_parent(path).name;
  for (const std::string& spelled : {name, lcf::file_name_key(name)}) {
    // Lower-casing has to come before the data-file check, which compares with lower-case text.
    const std::string stored = lcf::ascii_lower(without_trailing_dots_and_spaces(spelled));
    if (is_save_file_name(stored)) return ProtectedFile::SaveFile;
    if (is_game_data_file_name(stored, aliases)) return ProtectedFile::GameFile;
  }
  return std::nullopt;
}

std::size_t EventWriteBudget::new_entries(std::string_view path) const {
  std::size_t added = 0;
  for (const auto& prefix : path_prefixes(path)) {
    if (!entries_.contains(lcf::file_name_key(prefix))) ++added;
  }
  return added;
}

std::optional<std::string> EventWriteBudget::refusal(std::string_view path, std::size_t bytes) const {
  if (entries_.size() + new_entries(path) > limits::kEventFileEntries)
    return fmt::format("event commands may write no more than {} files and folders in one session",
                       limits::kEventFileEntries);
  const auto old = entries_.find(lcf::file_name_key(path));
  // A rewrite replaces the file's old size: with 300 bytes counted, 100 of them this file's, kept
  // is 200. Testing against the limit minus kept avoids overflow in kept + bytes.
  const std::size_t kept = bytes_ - (old == entries_.end() ? 0 : old->second);
  if (bytes > limits::kEventFileBytes - kept)
    return fmt::format("event commands may write no more than {} bytes in one session", limits::kEventFileBytes);
  return std::nullopt;
}

void EventWriteBudget::charge(std::string_view path, std::size_t bytes) {
  // try_emplace leaves a known entry's size alone, so the old size is still there to be subtracted
  // below.
  for (const auto& prefix : path_prefixes(path)) entries_.try_emplace(lcf::file_name_key(prefix), 0);
  std::size_t& size = entries_[lcf::file_name_key(path)];
  bytes_ = bytes_ - size + bytes;
  size = bytes;
}

}  // namespace corvalen::vfs
