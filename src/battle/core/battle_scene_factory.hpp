// The scene a battle request opens: the 2000 battle for games of that
// engine or that ask for its battle system; other games get the stand-in
// that ends at once with result 3.
#pragma once

#include <memory>

#include "runtime/battle/battle_request.hpp"
#include "scenes/scene.hpp"

namespace corvalen::battle {

std::unique_ptr<scenes::Scene> create_battle_scene(const runtime::BattleRequest& request, runtime::GameState& game);

}  // namespace corvalen::battle
