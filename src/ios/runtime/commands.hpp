// The numbered commands the host steers a runtime with: settings it changes
// while a game runs (stored for the next start before one), actions on the
// running game, and the refresh of the caches. "Started" means here that
// the runtime has a player, also one whose game has ended.
#pragma once

#include <cstdint>

#include "ios/runtime/host_runtime.hpp"

namespace corvalen::ios {

enum class HostCommand : std::int32_t {
  MusicVolume = 1,   // 0..100; the mixer at once, the game's "MusicVolume" when started
  SoundVolume,       // 0..100; the same for "SoundVolume"
  Mute,              // below 0 flips the shared muted flag, else sets it
  FrameLimit,        // 0 or less: none; else 15..240
  FpsDisplay,        // 0 off, 1 on, 2 inside the render window
  FastForwardSpeed,  // 2..10
  FastForwardMode,   // 0 none, 1 speed A, 2 speed B
  OpenSettings,      // needs a started game
  ReturnToTitle,     // needs a started game; done by the next update
  SaveSlot,          // slot 1..9999
  LoadSlot,          // slot 1..9999, from "Save" + at least two digits + ".lsd"
  Screenshot,        // the frame presented, the screenshot generation raised
  RefreshCaches,     // images and sound effects decode again when next used
  TestPlay,          // non-zero: on
};

// Runs command `code` with `value`: 0, or -1 for a code outside 1..14, for
// opening the settings or the title before the start, and for a failed
// save or load (their texts, and "Runtime not started", stored as the
// runtime's error). A failed save or load leaves the game as it was.
std::int32_t run_command(HostRuntime& runtime, std::int32_t code, std::int32_t value);

}  // namespace corvalen::ios
