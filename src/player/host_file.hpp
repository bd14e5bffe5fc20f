// Whole host files the player reads and writes beside the game: the
// user's config.ini and an input replay are read whole, so they are
// capped; screenshots and input recordings replace their file only once
// written completely.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "lcf/limits.hpp"
#include "vfs/fs/stream.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::player {

// The file's bytes; none when it cannot be read or holds more than
// `max_bytes`.
std::optional<vfs::Bytes> read_capped_file(std::string_view path, std::size_t max_bytes = limits::kWholeFileBytes);

// Writes `bytes` beside `path` and then puts them in its place; on a
// failure the old file stays.
vfs::VfsResult<void> write_host_file(std::string_view path, std::span<const std::uint8_t> bytes);

}  // namespace corvalen::player
