// One step of a character: facing, diagonal and looping steps, and events
// bumping into the player.
#include <gtest/gtest.h>

#include "support/map/chipset_builder.hpp"
#include "support/map/directions.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::direction::kDown;
using test::direction::kLeft;
using test::direction::kRight;
using test::direction::kUp;

using test::kWallIndex;

// Holds a world with one walking event, so that a test can set up the character, take a step and
// read the result.
struct Walker {
  test::MapWorld world;

  // Event 1 walks on a map built by `builder`, from (x, y).
  Walker(test::MapBuilder builder, std::int32_t x, std::int32_t y) {
    test::close_walls(world.database);
    // The builders passed in hold no events of their own, so this one lands at index 0, which
    // character() and move() rely on.
    world.load(builder.event(test::map_event(1, x, y)).build(), 0, 0);
    world.map.player.position_x = -10;  // off the map, out of every way
  }

  GameCharacter& character() { return world.map.events.at(0).character; }

  bool move(std::int32_t direction) {
    MapUpdateContext context = world.context();
    return world.map.move_character(CharacterRef::event(0), direction, context);
  }
};

// A straight step turns the facing to its direction. A diagonal step keeps a facing that is one of
// its two parts and otherwise reverses it: up-right (4) leaves right as it is, but turns down into
// up and left into right.
TEST(MapStep, FacingAfterAStep) {
  struct FacingCase {
    std::int32_t facing;
    std::int32_t direction;
    std::int32_t expected;
  };
  const FacingCase cases[] = {
      {kDown, kUp, kUp}, {kUp, kLeft, kLeft}, {kRight, 4, kRight}, {kUp, 4, kUp},
      {kDown, 4, kUp},   {kLeft, 4, kRight},  {kDown, 5, kDown},   {kUp, 5, kDown},
      {kDown, 6, kDown}, {kRight, 6, kLeft},  {kLeft, 7, kLeft},   {kDown, 7, kUp},
  };
  for (const FacingCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "facing " << c.facing << " direction " << c.direction);
    Walker walker(test::MapBuilder(5, 5), 2, 2);
    walker.character().facing = c.facing;
    EXPECT_TRUE(walker.move(c.direction));
    EXPECT_EQ(walker.character().direction, c.direction);
    EXPECT_EQ(walker.character().facing, c.expected);
    EXPECT_EQ(walker.character().remaining_step, 256);
  }
}

TEST(MapStep, FixedOrSpinningFacingStays) {
  // The character starts facing down, so a facing that followed the step to the left would show.
  // Either condition has to be enough by itself.
  for (const bool spin : {false, true}) {
    Walker walker(test::MapBuilder(5, 5), 2, 2);
    walker.character().facing = kDown;
    if (spin) {
      walker.character().animation_type = 5;
    } else {
      walker.character().lock_facing = true;
    }
    EXPECT_TRUE(walker.move(kLeft));
    EXPECT_EQ(walker.character().direction, kLeft);
    EXPECT_EQ(walker.character().facing, kDown);
  }
}

// A diagonal step needs its target cell open and at least one of the two ways round the corner, up
// then right or right then up.
TEST(MapStep, DiagonalNeedsAnOpenLShapedWay) {
  struct DiagonalCase {
    const char* what;
    std::vector<std::pair<std::int32_t, std::int32_t>> walls;
    bool moves;
  };
  // Up-right from (2, 2) to (3, 1): the corners are (2, 1) and (3, 2).
  const DiagonalCase cases[] = {
      {"open", {}, true},
      {"up first closed, right first open", {{2, 1}}, true},
      {"right first closed, up first open", {{3, 2}}, true},
      {"both corners closed", {{2, 1}, {3, 2}}, false},
      {"the diagonal cell closed", {{3, 1}}, false},
  };
  for (const DiagonalCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::MapBuilder builder(5, 5);
    for (const auto& [x, y] : c.walls) builder.upper(x, y, test::upper_tile(kWallIndex));
    Walker walker(builder, 2, 2);
    EXPECT_EQ(walker.move(4), c.moves);
    EXPECT_EQ(walker.character().position_x, c.moves ? 3 : 2);
    EXPECT_EQ(walker.character().position_y, c.moves ? 1 : 2);
    EXPECT_EQ(walker.character().remaining_step, c.moves ? 256 : 0);
    EXPECT_EQ(walker.character().direction, 4) << "the direction turns even when blocked";
  }
}

// Scroll type 0 stops at the edges, 1 wraps up and down, 2 wraps left and right, and 3 wraps both
// ways. With type 3 on this 5 by 5 map, an up-left step from (0, 0) leads to (-1, -1), which wraps
// to (4, 4).
TEST(MapStep, EdgesStopOrWrap) {
  struct EdgeCase {
    std::int32_t scroll_type;
    std::int32_t x;
    std::int32_t y;
    std::int32_t direction;
    bool moves;
    std::int32_t to_x;
    std::int32_t to_y;
  };
  const EdgeCase cases[] = {
      {0, 0, 2, kLeft, false, 0, 2}, {0, 2, 4, kDown, false, 2, 4}, {2, 0, 2, kLeft, true, 4, 2},
      {2, 4, 2, kRight, true, 0, 2}, {2, 2, 0, kUp, false, 2, 0},   {1, 2, 0, kUp, true, 2, 4},
      {1, 0, 2, kLeft, false, 0, 2}, {3, 0, 0, 7, true, 4, 4},      {3, 4, 4, 5, true, 0, 0},
  };
  for (const EdgeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "scroll type " << c.scroll_type << " from " << c.x << "," << c.y);
    test::MapBuilder builder(5, 5);
    builder.scroll_type(c.scroll_type);
    Walker walker(builder, c.x, c.y);
    EXPECT_EQ(walker.move(c.direction), c.moves);
    EXPECT_EQ(walker.character().position_x, c.to_x);
    EXPECT_EQ(walker.character().position_y, c.to_y);
  }
}

// While a step or a jump is under way, a move reports success but changes nothing, so true does
// not prove that a new step began.
TEST(MapStep, AStepUnderWayIsLeftAlone) {
  Walker walker(test::MapBuilder(5, 5), 2, 2);
  walker.character().remaining_step = 100;
  EXPECT_TRUE(walker.move(kLeft));
  walker.character().remaining_step = 0;
  // With no step left to finish, the jump flag alone has to hold the move back.
  walker.character().jumping = true;
  EXPECT_TRUE(walker.move(kLeft));
  EXPECT_EQ(walker.character().position_x, 2);
  EXPECT_EQ(walker.character().direction, kDown);
}

// An invalid direction is refused before anything changes, unlike a blocked step, which fails but
// still turns the direction.
TEST(MapStep, DirectionsOutsideZeroToSevenFail) {
  for (const std::int32_t direction : {8, -1, 100}) {
    Walker walker(test::MapBuilder(5, 5), 2, 2);
    EXPECT_FALSE(walker.move(direction));
    EXPECT_EQ(walker.character().direction, kDown);
    EXPECT_EQ(walker.character().facing, kDown);
    EXPECT_EQ(walker.character().remaining_step, 0);
  }
}

struct BumpCase {
  const char* what;
  std::int32_t trigger;
  std::int32_t layer;
  bool busy;
  bool starts;
};

// The event at (1, 2) steps right towards the player at (2, 2). It starts when it has trigger 2,
// shares layer 1 and the world is not busy.
TEST(MapStep, EventsBumpingIntoThePlayer) {
  const BumpCase cases[] = {
      {"event touch on the player's layer", 2, 1, false, true},
      {"never while busy", 2, 1, true, false},
      {"player touch does not start by bumping", 1, 1, false, false},
      {"the action button does not either", 0, 1, false, false},
      {"another layer walks onto the player instead", 2, 0, false, false},
  };
  for (const BumpCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::MapWorld world;
    world.busy = c.busy;
    world.load(
        test::MapBuilder(5, 5).event(test::map_event(1, 1, 2, {test::event_page(c.trigger, 0, c.layer)})).build(), 2,
        2);
    GameEvent& event = world.map.events.at(0);
    event.character.layer = c.layer;
    // A count other than 0 shows whether the bump reset it or left it alone.
    event.character.stop_count = 7;
    MapUpdateContext context = world.context();
    const bool moved = world.map.move_character(CharacterRef::event(0), kRight, context);
    // On layer 1 the player blocks the cell, so the move fails even when it starts the event. On
    // layer 0 the step succeeds.
    EXPECT_EQ(moved, c.layer != 1);
    EXPECT_EQ(event.starting, c.starts);
    EXPECT_EQ(event.character.stop_count, c.starts ? 0 : 7);
  }
}

// Here the player moves, from (2, 2) against the event at (3, 2). That event has the trigger and
// layer that start it when it does the bumping itself.
TEST(MapStep, ABlockedPlayerStartsNothingByItself) {
  test::MapWorld world;
  world.load(test::MapBuilder(5, 5).event(test::map_event(1, 3, 2, {test::event_page(2, 0, 1)})).build(), 2, 2);
  MapUpdateContext context = world.context();
  EXPECT_FALSE(world.map.move_character(CharacterRef::player(), kRight, context));
  EXPECT_FALSE(world.map.events.at(0).starting);
}

}  // namespace
}  // namespace corvalen::runtime
