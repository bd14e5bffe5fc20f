// Where the 2003 battle places its battlers in the 320 x 240 battle area:
// from the terrain's battle grid, the number of battlers, the formation
// and the battle condition (back attack mirrors, pincer and surround have
// their own layouts), or from the database and troop positions when the
// game places them itself. The scene adds the centring offset of wider
// screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "runtime/state/game_parts.hpp"

namespace corvalen::battle {

class BattleState;

struct BattlePosition {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const BattlePosition&, const BattlePosition&) = default;
};

// The frame size of a battler's sprite on the field.
struct SpriteSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The terrain's battle grid: its top, elongation and inclination.
struct BattleGrid {
  std::int32_t top = 0;
  std::int32_t elongation = 0;
  std::int32_t inclination = 0;

  friend bool operator==(const BattleGrid&, const BattleGrid&) = default;
};

// The grid of the battle's terrain, or the default grid of its formation
// when the terrain id is below 1 or past the terrain table.
BattleGrid battle_grid(const BattleState& battle, const runtime::GameParts& game);

// An actor's place; `sprite` is its battler sprite's frame (48 x 48
// without one). An actor outside the party stands at the first slot.
BattlePosition actor_battle_position(const BattleState& battle, std::int32_t actor_id,
                                     std::optional<SpriteSize> sprite, const runtime::GameParts& game);
// A troop member's place; `sprite` is its monster graphic's size (none:
// 0 x 0). Past the troop: (0, 0).
BattlePosition enemy_battle_position(const BattleState& battle, std::size_t troop_index,
                                     std::optional<SpriteSize> sprite, const runtime::GameParts& game);

}  // namespace corvalen::battle
