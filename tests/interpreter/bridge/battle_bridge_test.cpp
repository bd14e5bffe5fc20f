/*
 * Pins what the interpreter is told when no battle runs, including the turn arithmetic that works
 * without one, and the exact text that requests print for debugging, all without a game state.
 */
#include <gtest/gtest.h>

#include <climits>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter_request.hpp"

namespace corvalen::interpreter {
namespace {

TEST(NullBattleBridge, AnswersAsIfNoBattleRan) {
  auto& bridge = null_battle_bridge();
  EXPECT_FALSE(bridge.battle_flag());
  EXPECT_EQ(bridge.turn_count(), 0);
  EXPECT_EQ(bridge.battle_value(), 0);
  EXPECT_TRUE(bridge.is_escape_allowed());
  EXPECT_FALSE(bridge.all_enemies_defeated_without_state());
  EXPECT_EQ(bridge.show_battle_animation_without_state(1, 0, 0), 0);
}

TEST(NullBattleBridge, TurnRule) {
  struct Case {
    std::int32_t turn, a, b;
    bool met;
  };
  // With b at 0 the turn must equal a; otherwise it must be at least a and lie a whole number of
  // steps of b past it: 7 - 3 = 4 divides by 2, 6 - 3 = 3 does not. The extreme rows have
  // differences that overflow 32 bits.
  const Case cases[] = {
      {5, 5, 0, true},         {6, 5, 0, false},          {7, 3, 2, true},         {6, 3, 2, false},
      {2, 3, 2, false},        {3, 3, -1, true},          {100, 3, -1, true},      {2, 3, -1, false},
      {INT_MAX, INT_MIN, 1, true}, {INT_MAX, INT_MIN, -1, true}, {0, INT_MIN, INT_MAX, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(null_battle_bridge().is_turn_condition_met(c.turn, c.a, c.b), c.met)
        << c.turn << " " << c.a << " " << c.b;
  }
}

TEST(InterpreterRequest, DebugText) {
  EXPECT_EQ(to_debug_text(requests::None{}), "None");
  EXPECT_EQ(to_debug_text(requests::QuickTeleport{2, 3, 4}), "QuickTeleport { map_id: 2, x: 3, y: 4 }");
  EXPECT_EQ(to_debug_text(requests::CloneMapEvent{"Bob", 1, 2, 3, 4, 5}),
            "CloneMapEvent { name: \"Bob\", src_event_id: 1, target_event_id: 2, map_id: 3, x: 4, y: 5 }");
}

}  // namespace
}  // namespace corvalen::interpreter
