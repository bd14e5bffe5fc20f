// The numbers (or the word of a miss) that float over a battler for 40
// frames after an action: up two pixels a frame for 8 frames, back down in
// the next 8, then still.
#pragma once

#include <cstdint>
#include <string>

#include "battle/model/battler_ref.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::battle {

class BattleState;
struct HookContext;

struct DamageNumber {
  static constexpr std::int32_t kLife = 40;

  std::string text;
  // On the screen, centring included.
  std::int32_t x = 0;
  std::int32_t y = 0;
  // A System graphic text colour.
  std::int32_t colour = 0;
  std::int32_t age = 0;
  std::int32_t life = kLife;

  // The rise and fall of the number at its age.
  std::int32_t rise() const;
};

// The text of an amount: its magnitude, exact for every 32-bit value.
std::string damage_text(std::int64_t amount);

// Shows `text` over the battler when the battle has a field, after
// running the Maniac hook of kind 1 (when Maniac is on and `hooks` given)
// with the side, index, place, the text read as a number (0 when it is
// not one, else saturated to 32 bits) and `positive` (2 for a miss).
void place_damage_number(BattleState& battle, const HookContext* hooks, const BattlerRef& battler,
                         std::int32_t colour, const std::string& text, std::uint8_t positive,
                         const runtime::GameParts& game);

}  // namespace corvalen::battle
