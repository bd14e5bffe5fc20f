// Whole host files the player reads and writes beside the game: the
// user's config.ini and an input replay are read whole, so they are
// capped; screenshots and input recordings replace their file only once
// written completely.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "lcf/limits.hpp"
#include "vfs/fs/stream.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::player {

// The bytes of a regular file (links followed), or why they cannot be
// had: the system's error, not a regular file, or more than `max_bytes`.
vfs::VfsResult<vfs::Bytes> read_capped_file(std::string_view path, std::size_t max_bytes = limits::kWholeFileBytes);

// Writes `bytes` beside `path` and then puts them in its place; on a
// failure the old file stays.
vfs::VfsResult<void> write_host_file(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace corvalen::player
