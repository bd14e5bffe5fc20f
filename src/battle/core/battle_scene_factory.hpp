// The scene a battle request opens: the 2000 battle for games of that
// engine or that ask for its battle system, the active-time 2003 battle
// for every other game.
#pragma once

#include <memory>

#include "runtime/battle/battle_request.hpp"
#include "scenes/scene.hpp"

namespace corvalen::battle {

std::unique_ptr<scenes::Scene> create_battle_scene(const runtime::BattleRequest& request, runtime::GameState& game);

}  // namespace corvalen::battle
