/*
 * Picks the concrete scene for a battle request and hands the caller its ownership; the test must
 * agree with rpg2k_battle in player_actions.cpp, which attack actions depend on.
 */
#include "battle/core/battle_scene_factory.hpp"

#include "battle/scenes/rpg2k/rpg2k_battle_scene.hpp"
#include "battle/scenes/rpg2k3/rpg2k3_battle_scene.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {

std::unique_ptr<scenes::Scene> create_battle_scene(const runtime::BattleRequest& request, runtime::GameState& game) {
  if ((game.engine_flags & lcf::engine_flags::kRpg2000) != 0 || game.database.system.cext_use_rpg2k_battle_system)
    return std::make_unique<Rpg2kBattleScene>(request, game);
  return std::make_unique<Rpg2k3BattleScene>(request, game);
}

}  // namespace corvalen::battle
