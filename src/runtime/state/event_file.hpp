// Files that event commands write (text files, pictures saved as PNG): only
// into the save folder, never over a save file, and through the atomic
// writer, so a refused or failed write leaves any old file as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace corvalen::runtime {

struct GameParts;

// Writes `bytes` whole as `name` in the save folder; false (with one
// warning in the game's log) when the name is refused or the write fails.
bool write_event_file(const GameParts& state, std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace corvalen::runtime
