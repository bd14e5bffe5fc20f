// The windows of the actor target scene: what is being used (name and
// count, or name and SP cost) and the party to use it on, one member or
// all at once.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {

struct TargetInfoWindow : Window {
  bool has_user = false;
  std::int32_t user_actor_id = 0;
  // The item id or the skill id.
  std::int32_t shown_id = 0;
  bool is_item = false;

  // 136 x 64 at (x, y), not drawn yet.
  static TargetInfoWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y);
  void refresh(const runtime::GameParts& game);
};

// Members in bands as in the main menu; an index at or below
// kWholePartyIndex puts the cursor around every band and holds it still.
struct TargetStatusWindow : SelectableWindow {
  // 184 x 240 at (x, y), one column, no cursor, not drawn yet.
  static TargetStatusWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y);
  void refresh(const runtime::GameParts& game);
  void update(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
