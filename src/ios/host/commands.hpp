// The numbered commands the host steers a runtime with: settings it changes
// while a game runs (stored for the next start before one), actions on the
// running game, and the refresh of the caches. "Started" means here that
// the runtime has a player, also one whose game has ended.
//
//  1 music volume, 0..100: the mixer at once, the game's "MusicVolume"
//  2 sound volume, 0..100: the same with "SoundVolume"
//  3 mute: a value below 0 flips the shared muted flag, others set it
//  4 frame limit: 0 or less none, else 15..240 ("FpsLimit")
//  5 frame-rate display: 0 off, 1 on, 2 inside the render window ("Fps")
//  6 fast-forward speed, 2..10 ("SpeedModifierA")
//  7 fast-forward mode: 0 none, 1 speed A, 2 speed B
//  8 open the settings screen (pushed unless it is on top)
//  9 return to the title (done by the next update)
// 10 save to slot 1..9999
// 11 load slot 1..9999 from "Save" + at least two digits + ".lsd", presented
// 12 screenshot: the frame presented, the screenshot generation raised
// 13 refresh caches: images and sound effects decode again when next used,
//    and images, music and sounds that failed are tried again
// 14 test play: non-zero on
//
// Settings given before the start are stored, and the start applies them.
#pragma once

#include <cstdint>

#include "ios/host/host_runtime.hpp"

namespace corvalen::ios {

// Runs command `code` with `value`: 0, or -1 for a code outside 1..14,
// for opening the settings or the title before the start, and for a save or
// load that is refused or fails. Those last failures are the runtime's
// errors ("Invalid save slot: {}", "Invalid load slot: {}", "Runtime not
// started", "Save slot {} failed: {}", "Load slot {} ({}) failed: {}"); a
// failed save or load leaves the game as it was.
std::int32_t run_command(HostRuntime& runtime, std::int32_t code, std::int32_t value);

}  // namespace corvalen::ios
