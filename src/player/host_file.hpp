// Whole host files the player reads beside the game: the user's
// config.ini and an input replay. They are read whole, so they are capped.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "lcf/limits.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::player {

// The file's bytes; none when it cannot be read or holds more than
// `max_bytes`.
std::optional<vfs::Bytes> read_capped_file(std::string_view path, std::size_t max_bytes = limits::kWholeFileBytes);

}  // namespace corvalen::player
