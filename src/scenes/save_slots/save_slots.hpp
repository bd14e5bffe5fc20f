// The game's save slots: one file per slot in the save folder, "Save01.lsd"
// in the binary form or "Save01.nsd" in the XML form. The save-file list,
// the save and load screens and the map scene's Save and Load requests all
// go through these; the player's own save command reuses build_save.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "lcf/reader/lcf_error.hpp"
#include "lcf/save/save.hpp"

namespace corvalen::runtime {
class GameState;
}

namespace corvalen::scenes {

// The layout number every save of this engine carries, so a later load
// knows the file as its own.
inline constexpr std::int32_t kSaveLayoutVersion = 810;
// The slots the save and load screens offer, and the title looks through
// for a save to continue.
inline constexpr std::int32_t kSaveSlotCount = 15;

// "Save" and the slot padded to two digits (more digits print whole), then
// ".lsd", or ".nsd" for the XML form.
std::string save_slot_file_name(std::int32_t slot, bool xml);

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

// None: no save folder, no file in either form, an unreadable file or an
// XML file that is not UTF-8. A binary file that exists is never passed
// over for the XML one, even when it fails to parse.
std::optional<lcf::LcfResult<lcf::Save>> read_save_slot(const runtime::GameState& game, std::int32_t slot);

// Counts the save and records the slot (also when writing fails), then
// writes the slot's binary file atomically. False on any failure, which is
// logged as a warning; the slot's old file then stays as it was.
bool write_save_slot(runtime::GameState& game, std::int32_t slot);

}  // namespace corvalen::scenes
