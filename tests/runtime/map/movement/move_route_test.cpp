#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "route_fixtures.hpp"
#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::MapBuilder;
using test::MapWorld;
using test::move_route;

const CharacterRef kEvent = CharacterRef::event(0);

// An event at (x, y) on a 10 x 10 map that may run its routes at once
// (frequency 8, no wait).
GameCharacter& standing_event(MapWorld& world, std::int32_t x = 5, std::int32_t y = 5) {
  return test::route_ready_event(world, MapBuilder(10, 10).event(test::map_event(1, x, y)).build(), 0, 0);
}

void run(MapWorld& world, bool forced = true) {
  MapUpdateContext context = world.context();
  world.map.run_move_route(kEvent, forced, context);
}

TEST(MoveRouteTest, RepeatingRouteRunsOneWholePassPerFrame) {
  MapWorld world;
  GameCharacter& character = standing_event(world);
  character.facing = 0;
  // Three right turns with no wait between them.
  test::force_route(character, move_route({16, 16, 16}));
  run(world);
  EXPECT_EQ(character.facing, 3);
  EXPECT_EQ(character.move_route_index, 0);
  EXPECT_TRUE(character.move_route_finished);

  // Started in the middle, the pass wraps and stops where it began.
  character.facing = 0;
  character.move_route_index = 2;
  run(world);
  EXPECT_EQ(character.facing, 3);
  EXPECT_EQ(character.move_route_index, 2);
}

TEST(MoveRouteTest, RouteWaitsUntilTheStopCountReachesItsMaximum) {
  MapWorld world;
  GameCharacter& character = standing_event(world);
  test::force_route(character, move_route({23, 12}));
  run(world);
  EXPECT_EQ(character.move_route_index, 1);
  EXPECT_EQ(character.max_stop_count, 20);
  run(world);
  EXPECT_EQ(character.facing, 2);
  character.stop_count = 20;
  run(world);
  EXPECT_EQ(character.facing, 0);
}

TEST(MoveRouteTest, NonRepeatingRouteEndsAtItsEnd) {
  MapWorld world;
  GameCharacter& character = standing_event(world);
  test::force_route(character, move_route({12}, false));
  run(world);
  EXPECT_EQ(character.facing, 0);
  EXPECT_FALSE(character.move_route_overwrite);
  EXPECT_FALSE(character.move_route_finished);
}

TEST(MoveRouteTest, BlockedStepWaitsUnlessTheRouteIsSkippable) {
  struct Case {
    bool skippable;
    std::int32_t index;
    std::int32_t failures;
    std::int32_t direction;
    std::int32_t facing;
  };
  // Facing left on the top row: the step up leaves the map. Skipped, the
  // turn up is taken back and the route waits the base stop time.
  for (const Case& c : {Case{false, 0, 2, 0, 0}, Case{true, 1, 0, 3, 3}}) {
    SCOPED_TRACE(c.skippable);
    MapWorld world;
    GameCharacter& character = standing_event(world, 5, 0);
    character.direction = 3;
    character.facing = 3;
    character.move_frequency = 5;
    character.cext_move_failure_count = 1;
    test::force_route(character, move_route({0, 13}, true, c.skippable));
    run(world);
    EXPECT_EQ(character.position_y, 0);
    EXPECT_EQ(character.move_route_index, c.index);
    EXPECT_EQ(character.cext_move_failure_count, c.failures);
    EXPECT_EQ(character.direction, c.direction);
    EXPECT_EQ(character.facing, c.facing);
  }
}

TEST(MoveRouteTest, BeginJumpWithoutEndEndsThePassWithoutJumping) {
  MapWorld world;
  GameCharacter& character = standing_event(world);
  test::force_route(character, move_route({24, 1, 1}, false));
  run(world);
  EXPECT_FALSE(character.jumping);
  EXPECT_EQ(character.position_x, 5);
  EXPECT_EQ(character.direction, 1);  // the scan turned it
  EXPECT_FALSE(character.move_route_overwrite);
}

TEST(MoveRouteTest, JumpCoversTheStepsBetweenBeginAndEnd) {
  MapWorld world;
  GameCharacter& character = standing_event(world);
  character.move_frequency = 5;
  test::force_route(character, move_route({24, 1, 1, 2, 14, 25, 12}));
  run(world);
  EXPECT_TRUE(character.jumping);
  EXPECT_EQ(character.remaining_step, 256);
  EXPECT_EQ(character.position_x, 7);
  EXPECT_EQ(character.position_y, 6);
  EXPECT_EQ(character.begin_jump_x, 5);
  EXPECT_EQ(character.begin_jump_y, 5);
  EXPECT_EQ(character.direction, 1);
  EXPECT_EQ(character.facing, 1);
  EXPECT_EQ(character.max_stop_count, 16);
  EXPECT_EQ(character.move_route_index, 6);
}

TEST(MoveRouteTest, JumpInPlaceKeepsTheFacing) {
  MapWorld world;
  GameCharacter& character = standing_event(world);
  character.facing = 3;
  test::force_route(character, move_route({24, 25}));
  run(world);
  EXPECT_TRUE(character.jumping);
  EXPECT_EQ(character.facing, 3);
  EXPECT_EQ(character.direction, 2);
}

TEST(MoveRouteTest, BlockedJumpSkipsOrWaitsOnItsBeginning) {
  struct Case {
    bool skippable;
    std::int32_t index;
    std::int32_t failures;
    std::int32_t facing;
  };
  // Two cells to the right of x = 8 lies outside the 10-cell map.
  // Failing, the jump has already turned; skipped, the turn is taken back
  // and the face-up after the end jump runs (then waits).
  for (const Case& c : {Case{false, 0, 1, 1}, Case{true, 5, 0, 0}}) {
    SCOPED_TRACE(c.skippable);
    MapWorld world;
    GameCharacter& character = standing_event(world, 8, 5);
    character.move_frequency = 5;
    test::force_route(character, move_route({24, 1, 1, 25, 12}, true, c.skippable));
    run(world);
    EXPECT_FALSE(character.jumping);
    EXPECT_EQ(character.position_x, 8);
    EXPECT_EQ(character.move_route_index, c.index);
    EXPECT_EQ(character.cext_move_failure_count, c.failures);
    EXPECT_EQ(character.facing, c.facing);
  }
}

TEST(MoveRouteTest, SkippedJumpPastTheStartStillEndsThePass) {
  MapWorld world;
  // On the right edge: the jump right fails and is skipped. Started on the
  // step inside the jump, the index jumps past its start after wrapping.
  GameCharacter& character = standing_event(world, 9, 5);
  test::force_route(character, move_route({24, 1, 25}, true, true));
  character.move_route_index = 1;
  run(world);
  EXPECT_EQ(character.move_route_index, 3);
  EXPECT_EQ(character.position_x, 9);
  EXPECT_FALSE(character.jumping);
}

// An event whose first page moves by its own route and whose second page
// needs switch 7.
lcf::Event two_page_event(const lcf::MoveRoute& first_route) {
  lcf::EventPage first = test::event_page(0, 6, 1);
  first.move_route = first_route;
  first.move_frequency = 8;
  lcf::EventPage second = test::event_page(0, 6, 1);
  second.condition.flags.switch_a = true;
  second.condition.switch_a_id = 7;
  second.move_route = move_route({13, 13, 13});
  second.move_frequency = 8;
  return test::map_event(1, 5, 5, {first, second});
}

TEST(MoveRouteTest, SwitchCommandRefreshesThePagesAndAReplacedRouteStops) {
  MapWorld world;
  lcf::MoveCommand switch_on = test::move_command(32, {}, 7);
  lcf::MoveRoute route;
  route.move_commands = {switch_on, test::move_command(12)};
  world.load(MapBuilder(10, 10).event(two_page_event(route)).build());
  GameEvent& event = world.map.events[0];
  event.character.max_stop_count = 0;
  run(world, false);
  EXPECT_TRUE(world.switches.get(7));
  EXPECT_EQ(event.active_page, 1u);
  EXPECT_EQ(event.page_route_index, 0);
  EXPECT_EQ(event.character.facing, 2);  // the face-up never ran
  EXPECT_FALSE(world.map.need_refresh);
}

TEST(MoveRouteTest, SwitchCommandThatKeepsThePageGoesOn) {
  MapWorld world;
  world.switches.set(7, true);
  GameCharacter& character = standing_event(world);
  test::force_route(character, lcf::MoveRoute{{test::move_command(33, {}, 7), test::move_command(12)}, true, false});
  run(world);
  EXPECT_FALSE(world.switches.get(7));
  EXPECT_EQ(character.facing, 0);
  EXPECT_EQ(character.move_route_index, 0);
}

TEST(MoveRouteTest, PageRouteRunsOnlyForAnEventWithAPageRoute) {
  MapWorld world;
  world.load(MapBuilder(10, 10).event(two_page_event(move_route({15}))).build());
  GameEvent& event = world.map.events[0];
  event.character.max_stop_count = 0;
  run(world, false);
  EXPECT_EQ(event.character.facing, 3);
  EXPECT_EQ(event.page_route_index, 0);

  // The player has no page route; a reference past the list names nothing.
  MapUpdateContext context = world.context();
  world.map.run_move_route(CharacterRef::player(), false, context);
  world.map.run_move_route(CharacterRef::event(5), false, context);
  world.map.run_move_route(CharacterRef::event(5), true, context);
  EXPECT_EQ(world.map.player.facing, 2);
}

}  // namespace
}  // namespace corvalen::runtime
