/*
 * Checks the routes that a path search writes into an event's character. A request goes through
 * Seeker to the map's search, and the resulting move commands are read back as plain ids to
 * compare with the expected directions. No step is ever run, so the event stays at its start and a
 * test may search again from there. Besides the way itself, the tests cover the state that makes a
 * new route start at once and the cases where the search ends the running route without writing
 * another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "runtime/map/movement/route_commands.hpp"
#include "support/map/chipset_builder.hpp"
#include "support/map/directions.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using move_command::kWait;
using test::kWallIndex;
using test::direction::kDown;
using test::direction::kLeft;
using test::direction::kRight;
using test::direction::kUp;

struct Seeker {
  test::MapWorld world;
  std::size_t index = 0;

  // Event 1 searches from (x, y) on a map built by `builder`.
  Seeker(test::MapBuilder builder, std::int32_t x, std::int32_t y) {
    test::close_walls(world.database);
    world.load(builder.event(test::map_event(1, x, y)).build(), 0, 0);
    world.map.player.position_x = -10;  // off the map, out of every way
    // The builder may already hold other events, so the position in the list is looked up by event
    // id instead of being taken as 0.
    index = static_cast<std::size_t>(std::ranges::find(world.map.events, 1, &GameEvent::event_id) -
                                     world.map.events.begin());
  }

  GameEvent& event() { return world.map.events.at(index); }
  GameCharacter& character() { return event().character; }

  bool find(PathRequest request) { return world.map.find_path(CharacterRef::event(index), request, world.database); }

  // A step's command id equals its direction, 0 to 7, so the result can be compared with the
  // direction names.
  std::vector<std::int32_t> route() {
    std::vector<std::int32_t> ids;
    for (const lcf::MoveCommand& command : character().move_route.move_commands) {
      ids.push_back(command.command_id);
    }
    return ids;
  }
};

// The base request that tests adjust: -1 sets no limit on the steps, and 10000 nodes are plenty
// for these small maps.
PathRequest to(std::int32_t x, std::int32_t y) {
  return PathRequest{.ignored_events = {},
                     .target_x = x,
                     .target_y = y,
                     .max_steps = -1,
                     .node_limit = 10000,
                     .frequency = 6,
                     .diagonal = false,
                     .further = false,
                     .skippable = true};
}

test::MapBuilder walled(std::int32_t width, std::int32_t height,
                        std::vector<std::pair<std::int32_t, std::int32_t>> walls) {
  test::MapBuilder builder(width, height);
  for (const auto& [x, y] : walls) builder.upper(x, y, test::upper_tile(kWallIndex));
  return builder;
}

// Several ways of four steps lead from (1, 1) to (3, 3), so the order in which directions are
// tried decides which one is expected.
TEST(PathSearch, RouteTakesTheFirstShortestWayAndRunsAtOnce) {
  Seeker seeker(test::MapBuilder(10, 10), 1, 1);
  seeker.character().move_frequency = 3;
  seeker.character().pause = true;
  ASSERT_TRUE(seeker.find(to(3, 3)));
  // Right before up, left and down.
  EXPECT_EQ(seeker.route(), (std::vector<std::int32_t>{kRight, kRight, kDown, kDown, kWait}));
  const GameCharacter& character = seeker.character();
  EXPECT_FALSE(character.move_route.repeat);
  EXPECT_TRUE(character.move_route.skippable);
  EXPECT_TRUE(character.move_route_overwrite);
  EXPECT_FALSE(character.move_route_finished);
  EXPECT_FALSE(character.pause);
  EXPECT_EQ(character.move_route_index, 0);
  // The count is far above the maximum stop count, so the first step does not have to wait.
  EXPECT_EQ(character.stop_count, 65535);
  EXPECT_EQ(character.move_frequency, 6);
  EXPECT_EQ(character.max_stop_count, base_stop_time(6));
  // The route runs at the requested frequency 6, while the event's former frequency 3 is kept
  // here.
  EXPECT_EQ(seeker.event().page_move_frequency, 3);
}

TEST(PathSearch, SearchShapes) {
  struct ShapeCase {
    const char* what;
    test::MapBuilder map;
    std::pair<std::int32_t, std::int32_t> from;
    PathRequest request;
    std::vector<std::int32_t> route;
  };
  PathRequest diagonal = to(2, 2);
  diagonal.diagonal = true;
  PathRequest three_steps = to(11, 1);
  three_steps.max_steps = 3;
  // With no practical node limit, the search has to end by itself once the cells it can reach are
  // used up.
  PathRequest unlimited = to(8, 2);
  unlimited.node_limit = std::numeric_limits<std::int32_t>::max();
  PathRequest one_node = to(8, 1);
  one_node.node_limit = 1;
  // Between two closed corners the way bends round: 6, 5, 4 leads from (1, 1) over (0, 2) and (1,
  // 3) to (2, 2). On the looping map, x runs 1, 0, 9, 8, three steps instead of seven. The full
  // wall at x = 5 leaves (4, 2) as the cell closest to (8, 2).
  const ShapeCase cases[] = {
      {"a diagonal step past one open corner", walled(5, 5, {{2, 1}}), {1, 1}, diagonal, {5, kWait}},
      {"no diagonal step between two closed corners",
       walled(5, 5, {{2, 1}, {1, 2}}),
       {1, 1},
       diagonal,
       {6, 5, 4, kWait}},
      {"max steps keeps the start of the way",
       test::MapBuilder(12, 3),
       {1, 1},
       three_steps,
       {kRight, kRight, kRight, kWait}},
      {"across the edge of a looping map",
       test::MapBuilder(10, 3).scroll_type(2),
       {1, 1},
       to(8, 1),
       {kLeft, kLeft, kLeft, kWait}},
      {"out of reach: to the closest cell",
       walled(10, 5, {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}}),
       {1, 2},
       unlimited,
       {kRight, kRight, kRight, kWait}},
      {"one node: the start is the closest cell", test::MapBuilder(10, 3), {1, 1}, one_node, {kWait}},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Seeker seeker(c.map, c.from.first, c.from.second);
    // Success does not mean that the target was reached: a route cut short or one that just gets
    // closer also gives true.
    EXPECT_TRUE(seeker.find(c.request));
    EXPECT_EQ(seeker.route(), c.route);
  }
}

// Event 2 stands on the target, yet the three steps from x = 1 include the last one onto its cell
// at x = 4.
TEST(PathSearch, OccupiedTargetIsStillReached) {
  test::MapBuilder builder(6, 3);
  builder.event(test::map_event(2, 4, 1));
  Seeker seeker(builder, 1, 1);
  ASSERT_TRUE(seeker.find(to(4, 1)));
  EXPECT_EQ(seeker.route(), (std::vector<std::int32_t>{kRight, kRight, kRight, kWait}));
}

// The map is a single row, so there is no way round event 2 at x = 2 and the first search stops at
// x = 1.
TEST(PathSearch, IgnoredEventsDoNotBlockTheWay) {
  test::MapBuilder builder(5, 1);
  builder.event(test::map_event(2, 2, 0));
  Seeker seeker(builder, 0, 0);
  ASSERT_TRUE(seeker.find(to(4, 0)));
  EXPECT_EQ(seeker.route(), (std::vector<std::int32_t>{kRight, kWait})) << "blocked: as close as it gets";
  PathRequest ignoring = to(4, 0);
  ignoring.ignored_events = {2};
  ASSERT_TRUE(seeker.find(ignoring));
  EXPECT_EQ(seeker.route(), (std::vector<std::int32_t>{kRight, kRight, kRight, kRight, kWait}));
}

// A result of true or false tells whether the request counts as met; in both cases the running
// route is switched off.
TEST(PathSearch, NothingToDoEndsTheRunningRoute) {
  struct EndCase {
    const char* what;
    PathRequest request;
    bool result;
  };
  PathRequest no_nodes = to(5, 1);
  no_nodes.node_limit = 0;
  PathRequest no_steps = to(5, 1);
  no_steps.max_steps = 0;
  const EndCase cases[] = {
      {"node limit 0 finds nothing", no_nodes, false},
      {"max steps 0 needs nothing", no_steps, true},
      {"already there", to(1, 1), true},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.what);
    Seeker seeker(test::MapBuilder(8, 3), 1, 1);
    GameCharacter& character = seeker.character();
    // Stand in for a route under way. Its one command must survive, which shows that no new route
    // was written over it.
    character.move_route.move_commands.resize(1);
    character.move_route.move_commands[0].command_id = kUp;
    character.move_route_overwrite = true;
    EXPECT_EQ(seeker.find(c.request), c.result);
    EXPECT_FALSE(character.move_route_overwrite);
    EXPECT_EQ(seeker.route(), std::vector<std::int32_t>{kUp}) << "no new route";
  }
}

}  // namespace
}  // namespace corvalen::runtime
