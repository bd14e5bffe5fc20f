// A teleport that game code posts for the map scene to carry out.
#pragma once

#include <cstdint>

namespace corvalen::runtime {

struct PendingTeleport {
  std::int32_t map_id = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
  // The player's new direction; -1 keeps it.
  std::int16_t direction = -1;
  // 0 and 1 go through erase and show transitions, 2 without.
  std::uint8_t mode = 0;
  // Posted by the map's main interpreter.
  bool by_main = false;
  bool pending = false;

  friend bool operator==(const PendingTeleport&, const PendingTeleport&) = default;
};

}  // namespace corvalen::runtime
