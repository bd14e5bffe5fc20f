// The player's own update: DEBUG_THROUGH, the menu call and the step's
// counters.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <variant>

#include "support/map/map_builder.hpp"
#include "support/map/map_walk.hpp"

namespace corvalen::runtime {
namespace {

TEST(PlayerUpdate, DebugThroughPassesWallsOnlyInTestPlay) {
  for (const bool test_play : {false, true}) {
    SCOPED_TRACE(test_play);
    test::MapWorld world;
    world.database = test::walk_database();
    // The wall stands on the cell right of the player, so one step to the right tells whether it
    // was passed.
    world.load(test::MapBuilder(6, 3).upper(2, 1, test::kWallTile).build(), 1, 1);
    world.test_play = test_play;
    world.input.pressed[InputState::index(InputButton::DEBUG_THROUGH)] = 1;
    world.input.dir4 = 6;
    // Pass-through is switched on for the step alone; left on, it would let later steps through
    // walls after the button is released.
    world.update_characters();
    EXPECT_EQ(world.map.player.position_x, test_play ? 2 : 1);
    EXPECT_FALSE(world.map.player.through) << "the pass-through lasts one step";
  }
}

TEST(PlayerUpdate, MenuCallServedOnTheNextFrame) {
  test::MapWorld world;
  world.database.system.decision_se.name = "Decide";
  world.load(test::MapBuilder(6, 3).build(), 1, 1);
  world.input.triggered[InputState::index(InputButton::CANCEL)] = 1;
  world.update_characters();
  EXPECT_TRUE(world.map.player.menu_calling);
  EXPECT_TRUE(std::holds_alternative<scene_actions::None>(world.pending_scene_action));

  // With the trigger cleared, the second frame has just the stored call to act on, which proves
  // that the request survives between frames.
  world.input.triggered = {};
  world.update_characters();
  EXPECT_FALSE(world.map.player.menu_calling);
  const auto* push = std::get_if<scene_actions::Push>(&world.pending_scene_action);
  ASSERT_NE(push, nullptr);
  EXPECT_TRUE(std::holds_alternative<scene_requests::Menu>(push->request));
  EXPECT_TRUE(std::ranges::any_of(world.audio.calls,
                                  [](const std::string& call) { return call.starts_with("play_se_data Decide"); }));
}

TEST(PlayerUpdate, BusyFrameDropsTheMenuCall) {
  test::MapWorld world;
  world.load(test::MapBuilder(6, 3).build(), 1, 1);
  // The call is set by hand, as if an earlier frame had made it. A busy frame must discard it, or
  // the menu would open later, once the map is free again.
  world.map.player.menu_calling = true;
  world.busy = true;
  world.update_characters();
  EXPECT_FALSE(world.map.player.menu_calling);
  EXPECT_TRUE(std::holds_alternative<scene_actions::None>(world.pending_scene_action));
}

TEST(PlayerUpdate, StepsCountOnlyForStepsTheInputBegins) {
  test::MapWorld world;
  world.load(test::MapBuilder(6, 3).build(), 1, 1);
  // Starting at the largest value, the first step moves the player to column 2 without wrapping
  // the count.
  world.party.steps = 2147483647;
  world.input.dir4 = 6;
  world.update_characters();
  EXPECT_EQ(world.party.steps, 2147483647) << "the count saturates";
  // The step to column 2 is already under way. Its remaining frames add nothing, so the 1 comes
  // from the step to column 3 that the held direction starts within these eight frames.
  world.party.steps = 0;
  for (int frame = 0; frame < 8; ++frame) world.update_characters();
  EXPECT_EQ(world.party.steps, 1);
  EXPECT_EQ(world.map.player.position_x, 3);
}

}  // namespace
}  // namespace corvalen::runtime
