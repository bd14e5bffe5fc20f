// The registered teleport destinations in two columns, each labelled with
// its map's name ("Map 0042" for a map the tree does not know).
#pragma once

#include <vector>

#include "runtime/state/game_parts.hpp"
#include "runtime/values/game_targets.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {

struct TeleportWindow : SelectableWindow {
  // A copy of the game's destinations as last refreshed.
  std::vector<runtime::TeleportTarget> targets;

  // Two columns, no cursor, nothing listed yet.
  static TeleportWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height);
  // Lists the destinations; the cursor goes to the first when it had none.
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
