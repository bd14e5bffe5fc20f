// The pan of the view to a given position (the Maniac patch's form of the
// screen pan): sets the pan target and the pan speed on the player's
// record; the player's per-frame pan update then moves the view.
#pragma once

#include <cstdint>

#include "runtime/map/characters/game_character.hpp"

namespace corvalen::runtime {

struct PanTarget {
  // Pixels.
  std::int32_t x = 0;
  std::int32_t y = 0;
  // Frames (with `per_frame`), else a duration that sets a fixed speed;
  // 0 arrives in one frame.
  std::int32_t time = 0;
  bool per_frame = false;
  // The position is where the screen's centre goes, not its corner.
  bool centre = false;
  // From the current pan target rather than from the player.
  bool relative = false;
};

// Does nothing unless `maniac` (the game's Maniac setting is above 0).
void pan_screen(GamePlayer& player, const PanTarget& target, std::int32_t screen_width, std::int32_t screen_height,
                bool maniac);

}  // namespace corvalen::runtime
