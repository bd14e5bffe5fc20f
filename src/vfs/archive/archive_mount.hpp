// Mounting: turns a path into a view, whatever lies behind it: a folder, an
// archive file (a ZIP, LZH or TAR archive, or a game package in one of
// those forms), or a folder or further archive inside an archive. The
// content decides the backend, not the extension; an archive that wraps
// everything in one top folder opens at that folder. Failures of any kind
// give none.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "vfs/fs/file_system.hpp"
#include "vfs/fs/tree.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

// The backend may redirect the path itself (the root backend mounts
// "scheme://" paths on the backend of the scheme). A folder view shares
// `tree`; each mounted archive gets a tree of its own. The path is taken
// as the backend's own path, unchecked: views check names before they
// come here.
std::optional<FileSystemView> open_archive_view(const FileSystemPtr& backend,
                                                const std::shared_ptr<DirectoryTree>& tree, std::string_view path);

// Whether the longest leading part of `relative` (validated, "/"-joined)
// that exists below `base` stays below it once links are followed: what a
// view asks before mounting a path it was given, since the part beyond
// may lie inside an archive and cannot be resolved on the host.
bool existing_part_is_confined(const FileSystem& backend, std::string_view base, std::string_view relative);

}  // namespace corvalen::vfs
