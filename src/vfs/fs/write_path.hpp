// Host paths that stay inside their base folder. Every open of NativeFs,
// for reading and for writing, and every folder it creates below a base,
// turns base and relative path into a host path here, so that neither
// ".." nor a symbolic link leads out of the base.
#pragma once

#include <string>
#include <string_view>

#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

// The host path of `relative` below the base folder: `root` joined with
// `base` (either alone when the other is empty). With both empty the
// relative path is used unchanged and unchecked: that is the root view,
// which takes host paths.
//
// Links on the way must resolve inside the base folder. Reading answers the
// fully resolved path, which must lie inside too. Writing answers the
// resolved parent joined with the final name, and refuses a final
// component that is a link. Refusals are permission-denied I/O errors
// naming `relative` as given; failing system calls give their own error.
VfsResult<std::string> resolve_write_path(std::string_view root, std::string_view base, std::string_view relative,
                                          bool for_write);

struct ConfinedDirectory {
  // The base folder with its links resolved; empty when unchecked.
  std::string canonical_base;
  // The folder to create: canonical_base joined with the validated path.
  std::string path;
};

// The same checks for a folder to be created: every existing link on the
// way, the last included, must resolve inside the base folder.
VfsResult<ConfinedDirectory> resolve_directory_path(std::string_view root, std::string_view base,
                                                    std::string_view relative);

// Whether `path` is `base` or below it, compared by whole components (so
// /data/games2 is not inside /data/games).
bool path_is_inside(std::string_view base, std::string_view path);

// `base`, "/" unless it ends with one, `name`: no separator conversion, as
// host names may hold "\".
std::string host_join(std::string_view base, std::string_view name);

}  // namespace corvalen::vfs
