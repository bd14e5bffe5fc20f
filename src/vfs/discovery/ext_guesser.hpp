// Guesses which files hold a game's data when they carry other extensions
// than "ldb", "lmt" and "lmu": the two candidates for the database and the
// map tree, and the extension of the maps. Looks only at the top level of
// the game folder, through the view's cached listing; a folder that cannot
// be listed guesses nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vfs/discovery/meta.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

// One candidate "RPG_RT.xyz". Absent: empty name and extension, size 0.
struct GuessedFile {
  // As stored in the folder.
  std::string name;
  // The three bytes after "rpg_rt." in the name's key, so lower case.
  std::string extension;
  // -1 when the backend cannot tell.
  std::int64_t size = 0;
  friend bool operator==(const GuessedFile&, const GuessedFile&) = default;
};

struct GuessedFiles {
  GuessedFile first;
  GuessedFile second;
};

// The files whose key is "rpg_rt." and three bytes other than "exe" and
// "ini", in listing order; two absent candidates unless there are exactly
// two. Which is the database is decided by build_file_aliases.
GuessedFiles guess_database_files(const FileSystemView& view);

// Records the alias of "lmu": the meta file's "LmuFileAlias" when it names
// one, else the last three bytes that five files with an 11-byte key
// beginning "map" (like "map0001.lmu") share first, in listing order.
// Otherwise the aliases are left as they are.
void guess_map_extension(const FileSystemView& view, const std::optional<GameMeta>& meta, FileAliases& aliases);

}  // namespace corvalen::vfs
