#include "scenes/engine/game_directory.hpp"

#include <algorithm>
#include <string>

#include "lcf/text/unicode.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::scenes {
namespace {

// The database files that make a folder a game, matched exactly.
constexpr std::string_view kGameDatabases[] = {"RPG_RT.ldb", "LOAM_RT.ndb"};

std::string parent_of(std::string_view folder) {
  const auto slash = folder.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(folder.substr(0, slash));
}

bool holds_database(const std::vector<vfs::TreeEntry>& listed) {
  return std::ranges::any_of(listed, [](const vfs::TreeEntry& entry) {
    return !entry.is_directory && std::ranges::find(kGameDatabases, entry.name) != std::end(kGameDatabases);
  });
}

}  // namespace

std::vector<GameEntry> scan_game_directory(const vfs::FileSystemView& root, std::string_view folder) {
  std::vector<GameEntry> entries;
  if (!folder.empty()) entries.push_back({"..", parent_of(folder), false});
  const auto listed = root.list_directory(folder);
  if (!listed) return entries;
  std::vector<std::string> names;
  for (const vfs::TreeEntry& entry : *listed) {
    if (entry.is_directory) names.push_back(entry.name);
  }
  std::ranges::sort(names);
  for (const std::string& name : names) {
    std::string path = vfs::join_path(folder, name);
    // A folder that cannot be listed through the root, a link out of it
    // among them, is no candidate.
    const auto inside = root.list_directory(path);
    if (!inside) continue;
    entries.push_back({lcf::is_valid_utf8(name) ? name : "?", std::move(path), holds_database(*inside)});
  }
  return entries;
}

}  // namespace corvalen::scenes
