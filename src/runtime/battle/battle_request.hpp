// The battle to start: what a random encounter or the battle command of an
// event hands to the battle scene. The map fills the terrain and the
// background; the battle reads the whole record when it starts.
#pragma once

#include <cstdint>
#include <string>

namespace corvalen::runtime {

struct BattleRequest {
  std::string background_name;
  std::int32_t troop_id = 0;
  std::int32_t terrain_id = 0;
  // 1 or 2, else 0.
  std::int32_t formation = 0;
  // 1..4 (back party, back enemies, lateral party, lateral enemies), else 0.
  std::int32_t condition = 0;
  bool escape_allowed = false;
  bool defeat_allowed = false;
  bool first_strike = false;

  friend bool operator==(const BattleRequest&, const BattleRequest&) = default;
};

}  // namespace corvalen::runtime
