// A 2003 battle interpreter over the game-state bridge ends its events once
// the battle reports every enemy defeated, asking through the bridge's
// handle on the game state.
#include <gtest/gtest.h>

#include <algorithm>

#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"
#include "support/interpreter/fake_battle_bridge.hpp"

namespace corvalen::interpreter {
namespace {

TEST(ScreenBridgeBattle, A2003BattleInterpreterIsClearedWhenAllEnemiesAreDefeated) {
  runtime::GameState state;
  state.engine_flags = runtime::engine_flags::kRpg2003;
  ASSERT_TRUE(test::install_state_game(state));
  GameStateBridge bridge(state);
  ASSERT_TRUE(bridge.is_rpg2k3());

  for (const bool defeated : {false, true}) {
    Interpreter interpreter(false);
    interpreter.is_battle = true;
    const std::vector<lcf::EventCommand> ends(2, lcf::EventCommand{10, 0, {}, {}});
    ASSERT_TRUE(interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::TroopPage, ends, 0, 0));
    interpreter.wait_time = 60;
    testing::FakeBattleBridge battle;
    battle.enemies_defeated = defeated;
    interpreter.update(bridge, battle, true);
    EXPECT_EQ(interpreter.idle(), defeated);
    EXPECT_NE(std::ranges::find(battle.calls, "all_enemies_defeated"), battle.calls.end());
    EXPECT_EQ(std::ranges::find(battle.calls, "all_enemies_defeated_without_state"), battle.calls.end());
  }
}

}  // namespace
}  // namespace corvalen::interpreter
