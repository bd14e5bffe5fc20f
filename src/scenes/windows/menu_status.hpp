// The party as the main menu shows it: one band of 58 pixels per member
// with face, name, title, level, state, HP, SP and the EXP line (2000) or
// the class (2003). Members naming no actor are skipped and take no band.
// The actor target scene's list shares the bands and the cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {

inline constexpr std::int32_t kMemberBand = 58;
// A cursor index at or below this covers the whole party.
inline constexpr std::int32_t kWholePartyIndex = -100;

// The members that name an actor, in party order.
std::vector<const runtime::GameActor*> drawn_members(const runtime::GameParts& game);
// Around member `index`'s band; every band for the whole party; empty for
// no cursor.
gfx::PixelRect member_cursor_rect(const SelectableWindow& window);

struct MenuStatusWindow : SelectableWindow {
  // At (x, y), 232 x 240, inactive and without cursor; drawn.
  static MenuStatusWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y);
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
