// The battle test a launch asks for: the troop, terrain, formation and
// condition to fight with, and whether the test runs at all. The command
// line fills it; the game state keeps it for the game's start.
#pragma once

#include <cstdint>

namespace corvalen::runtime {

struct BattleTestArgs {
  std::int32_t troop_id = 0;
  std::int32_t terrain_id = 1;
  std::int32_t formation = 0;
  std::int32_t condition = 0;
  bool enabled = false;

  friend bool operator==(const BattleTestArgs&, const BattleTestArgs&) = default;
};

}  // namespace corvalen::runtime
