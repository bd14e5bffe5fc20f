// Writing the game's save slots; their file names and the reading of save
// files belong to the file system (vfs). The save screen and the map
// scene's Save request go through these; the player's own save command
// reuses build_save and write_save_file.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>

#include "lcf/save/save.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::runtime {
class GameState;
}

namespace corvalen::scenes {

// The layout number every save of this engine carries, so a later load
// knows the file as its own.
inline constexpr std::int32_t kSaveLayoutVersion = 810;

// Days since 1899-12-30 of the whole seconds of a wall time since the Unix
// epoch.
double save_timestamp(std::chrono::nanoseconds wall);

// The running game as a save of `slot`, stamped from the game's wall clock
// and marked with kSaveLayoutVersion. Leaves the save counter to the caller.
lcf::Save build_save(runtime::GameState& game, std::int32_t slot);

// Where writing a save file stopped, and the reason.
struct SaveWriteFailure {
  enum class Stage { Encode, Create, Write };
  Stage stage = Stage::Encode;
  std::string reason;
};

// Encodes `save` in the binary form of the game's engine and encoding and
// writes it to `name` in the save folder; only a committed write replaces
// the old file, which stays as it was on any failure.
std::expected<void, SaveWriteFailure> write_save_file(const runtime::GameState& game, const std::string& name,
                                                      const lcf::Save& save);

// Counts the save and records the slot (also when writing fails), then
// writes the slot's binary file atomically. False on any failure, which is
// logged as a warning; the slot's old file then stays as it was.
bool write_save_slot(runtime::GameState& game, std::int32_t slot);

}  // namespace corvalen::scenes
