// Where and how a battler shows on the screen: its battle position moved by
// its own and the screen's shake, centred on screens wider or taller than
// the 320 x 240 battle area, bobbing when it is a flying troop member of
// a 2003 game, and its flash. The sprites, the damage numbers, the animations and the
// Maniac battle hooks all place battlers by these rules.
#pragma once

#include <cstdint>

#include "battle/model/battler_ref.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::battle {

struct ScreenPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The offset of the battle area on the screen: (W - 320) / 2, (H - 240) / 2.
ScreenPoint battle_area_offset(const runtime::GameParts& game);

// round(4 sin(c x 2 pi / 256)) for the frame counter c (ties to even).
std::int32_t bob_offset(std::int32_t frame_counter);
// The battler's bob: its frame counter's for a flying troop member in a
// 2003 game, else 0.
std::int32_t flying_bob(const runtime::Battler& battler, const runtime::GameParts& game);

// Battle x + own shake + screen shake x + centring; battle y + screen
// shake y + centring, plus the bob when asked.
ScreenPoint battler_screen_point(const runtime::Battler& battler, const runtime::GameParts& game, bool with_bob);

// A battler's flash as a sprite's flash colour: 8 x each 0..31 channel and
// 8 x the intensity as alpha, each within 0..255; 0 without a flash.
std::uint32_t battler_flash_colour(const runtime::BattlerData& data);

// The index the Maniac hooks report: the troop index, or the actor's party
// position (-1 when it is not in the party).
std::int32_t hook_index(const BattlerRef& ref, const runtime::GameParts& game);

}  // namespace corvalen::battle
