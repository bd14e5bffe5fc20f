// The demo game, "Loam Demo", in both forms: "demo-lcf" (the binary files)
// and "demo" (the XML project), made from one description so that the two
// read the same, with the same flat-colour pictures in each.
//
// A new game starts on the village map (20 x 15) facing the elder just
// below the party. Talking to him shows a message with his face and a
// choice; "To the garden" teleports to map 2, whose gate at the bottom
// leads back. A save point stands right of the start. An autorun event
// shows the picture "sign" once (switch 2 then turns it off) and a
// parallel event moves the picture every 30 frames. Nothing draws a random
// number in the first frames: every event stands still, and no map has
// encounters or weather.
#pragma once

#include <vector>

#include "support/game/test_games.hpp"

namespace corvalen::test {

// Where the demo puts the party and its events, for scripted runs.
namespace demo {
inline constexpr int kStartX = 9;
inline constexpr int kStartY = 7;
inline constexpr int kSavePointX = 10;
inline constexpr int kElderY = 8;
inline constexpr int kGardenMapId = 2;
inline constexpr int kGardenX = 9;
inline constexpr int kGardenY = 7;
}  // namespace demo

std::vector<TestGameFile> demo_game_files();

}  // namespace corvalen::test
