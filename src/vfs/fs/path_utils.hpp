// The path grammar of the virtual file system. Paths are UTF-8 texts with
// "/" as the separator; "\" is accepted everywhere as a second one, and the
// optional extra separator (the game's own, the character its code page
// gives for the byte 0x5C) as a third. A path may begin with a scheme
// prefix: everything up to and including the first "://". Every function
// is pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

// What ends a scheme prefix.
inline constexpr std::string_view kSchemeMark = "://";

using ExtraSeparator = std::optional<std::string_view>;

// Base, "/" unless the base ends with one, relative; either side empty
// gives the other. Separators become "/"; "." and ".." stay.
std::string join_path(std::string_view base, std::string_view relative, ExtraSeparator separator = std::nullopt);

// Every "\" and every occurrence of the whole extra separator become "/".
std::string to_forward_slashes(std::string_view path, ExtraSeparator separator = std::nullopt);

// Splits at "/", "\" and the extra separator's first character; empty
// components stay (an empty path is one empty component).
std::vector<std::string> split_path_components(std::string_view path, ExtraSeparator separator = std::nullopt);

// Drops empty and "." components and resolves ".." (dropped at the start),
// keeping the scheme prefix, a leading "/" and the "/" of a drive root
// ("C:/"). Applying it twice changes nothing.
std::string normalize_path(std::string_view path, ExtraSeparator separator = std::nullopt);

struct ParentAndName {
  std::string parent;
  std::string name;
  friend bool operator==(const ParentAndName&, const ParentAndName&) = default;
};

// Splits at the last separator; the parent keeps a lone leading "/" or a
// drive root ("C:/"). Without a separator the parent is empty.
ParentAndName split_parent(std::string_view path, ExtraSeparator separator = std::nullopt);

// Each path leading to `path`, shortest first, with the scheme prefix alone
// as the first entry when there is one; finds the archive inside a path.
std::vector<std::string> path_prefixes(std::string_view path, ExtraSeparator separator = std::nullopt);

// `path` without the byte prefix `prefix` and one separator after it; the
// whole path when it does not start with the prefix.
std::string strip_path_prefix(std::string_view prefix, std::string_view path);

// Ends, ASCII case aside, with an archive or game-package extension.
bool is_archive_path(std::string_view name);
// Ends, ASCII case aside, with a game-package extension: ".corvalen",
// ".cext" or the engine family's own.
bool is_game_package_path(std::string_view name);

// Keeps a relative path inside the folder it is resolved against: refuses
// NUL bytes, schemes, absolute paths, drive letters and ".." components,
// and answers the remaining components joined with "/". An empty path is
// PathNotFound; each refusal is a permission-denied I/O error reading
// "invalid VFS path '<path>': <reason>".
VfsResult<std::string> validate_relative_path(std::string_view path);

// The check every name from game data passes before a lookup: the extra
// separator counts as "/", then validate_relative_path runs on the name and
// again on its file-name key, since folding turns look-alikes into path
// syntax ("‥" into "..", "／" into "/"); a component whose key is "." or
// ".." is refused as parent traversal. Answers the validated name (not its
// key).
VfsResult<std::string> validate_lookup_path(std::string_view path, ExtraSeparator separator = std::nullopt);

}  // namespace corvalen::vfs
