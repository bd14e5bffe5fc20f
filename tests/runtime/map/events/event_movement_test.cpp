/*
 * Runs events through whole map frames and checks where they end up. Each test builds a world with
 * one event from a page, then calls the update_events helper, which builds a context, clears the
 * processed marks and updates the events in list order. In a frame an event either continues a
 * step, starts one once its stop count allows it, or counts a standing frame. Random choices are
 * made repeatable by seeding the world's generator and, where needed, replaying the same draws on
 * a second one. Busy worlds, pauses and forced routes then show which of these parts can be held
 * back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/map/game_map.hpp"
#include "runtime/map/movement/route_fixtures.hpp"
#include "runtime/random/game_rng.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::MapBuilder;
using test::MapWorld;

// One map frame of the events: the updated marks cleared, then every
// event in list order.
void update_events(MapWorld& world) {
  MapUpdateContext context = world.context();
  // A mark left from the previous frame would make the event look already updated, so all marks
  // are cleared before the first update and not one by one inside the loop.
  for (GameEvent& event : world.map.events) event.character.processed = false;
  for (std::size_t i = 0; i < world.map.events.size(); ++i) GameEvent::update(world.map, i, context);
}

void update_events(MapWorld& world, int frames) {
  for (int frame = 0; frame < frames; ++frame) update_events(world);
}

lcf::EventPage moving_page(std::int32_t move_type, std::int32_t frequency, std::int32_t direction = 2) {
  lcf::EventPage page = test::event_page(0, move_type, 1);
  page.move_frequency = frequency;
  // Speed 4 covers 32 sub-steps a frame, so a step takes 256 / 32 = 8 frames unless a test changes
  // it.
  page.move_speed = 4;
  page.character_direction = direction;
  return page;
}

// A world with one event built from `page` at (x, y) on a map of the
// given size; the player stands at (0, 0).
GameCharacter& load_one_event(MapWorld& world, const lcf::EventPage& page, std::int32_t x, std::int32_t y,
                              std::int32_t width = 20, std::int32_t height = 15) {
  world.load(MapBuilder(width, height).event(test::map_event(1, x, y, {page})).build());
  // The reference points into the world's event list, so it holds as long as that list is not
  // rebuilt, for instance by loading another map.
  return world.map.events.at(0).character;
}

// Frames until a step or jump of 256 sub-steps ends.
int frames_to_land(MapWorld& world) {
  int frames = 0;
  const GameCharacter& character = world.map.events[0].character;
  // At least one frame is run, so callers set remaining_step beforehand. The limit of 1000 turns a
  // step that never ends into a failed check instead of a hang.
  do {
    update_events(world);
    ++frames;
  } while (character.remaining_step > 0 && frames < 1000);
  return frames;
}

TEST(EventMovementTest, WalkingAndJumpingSpeedsForEverySpeed) {
  struct Case {
    std::int32_t speed;
    int walk_frames;
    int jump_frames;
  };
  // 2 << speed sub-steps walking (4 at 0 and below, 128 above 6); jumps
  // 8, 12, 16, 24, 32, 64.
  const Case cases[] = {{0, 64, 32}, {1, 64, 32}, {2, 32, 22}, {3, 16, 16},
                        {4, 8, 11},  {5, 4, 8},   {6, 2, 4},   {7, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed);
    MapWorld world;
    // Move type 0 keeps the event from starting steps of its own, so the distance set by hand is
    // all that runs down.
    GameCharacter& character = load_one_event(world, moving_page(0, 3), 5, 5);
    character.move_speed = c.speed;
    character.remaining_step = 256;
    EXPECT_EQ(frames_to_land(world), c.walk_frames);
    character.jumping = true;
    character.remaining_step = 256;
    EXPECT_EQ(frames_to_land(world), c.jump_frames);
    EXPECT_FALSE(character.jumping);
    EXPECT_EQ(character.stop_count, 0);
  }
}

TEST(EventMovementTest, FrequencyEightStepsAgainTheFrameItStands) {
  MapWorld world;
  lcf::EventPage page = moving_page(3, 8, 1);
  page.move_speed = 6;
  GameCharacter& character = load_one_event(world, page, 2, 5);
  // Speed 6 covers 128 sub-steps a frame, so a step takes 2 frames. With no wait in between, 10
  // frames hold five steps, from column 2 to 7, the last one just finished.
  update_events(world, 10);
  EXPECT_EQ(character.position_x, 7);
  EXPECT_EQ(character.remaining_step, 0);

  // At frequency 7 it stands 4 frames between steps.
  MapWorld slower;
  page.move_frequency = 7;
  GameCharacter& slow = load_one_event(slower, page, 2, 5);
  // Starting with the wait already served lets the first step begin at once. Two frames of walking
  // and four of standing then leave room for two steps in 10 frames, from column 2 to 4.
  slow.stop_count = slow.max_stop_count;
  update_events(slower, 10);
  EXPECT_EQ(slow.position_x, 4);
}

// The first seed from 1 whose first draw from 0..9 satisfies `wanted`.
template <typename Wanted>
std::uint32_t seed_drawing(Wanted wanted) {
  for (std::uint32_t seed = 1;; ++seed) {
    GameRng rng(seed);
    if (wanted(rng.range(0, 9))) return seed;
  }
}

TEST(EventMovementTest, RandomMoverSometimesWaitsARandomTime) {
  MapWorld world;
  GameCharacter& character = load_one_event(world, moving_page(1, 3), 10, 7);
  character.stop_count = character.max_stop_count;
  const std::int32_t max_stop = character.max_stop_count;
  const std::uint32_t seed = seed_drawing([](std::int32_t r) { return r >= 8; });
  world.rng.seed(seed);
  // A second generator with the same seed repeats the draws in the order the event makes them:
  // first the choice, then the length of the wait. The first result is thrown away here just to
  // reach the second.
  GameRng expected(seed);
  expected.range(0, 9);
  const std::int32_t wait = expected.range(0, max_stop);

  update_events(world);
  EXPECT_EQ(character.position_x, 10);
  EXPECT_EQ(character.position_y, 7);
  EXPECT_EQ(character.remaining_step, 0);
  // The drawn wait becomes the stop count, and the same frame still counts as a standing one,
  // hence the 1 on top.
  EXPECT_EQ(character.stop_count, wait + 1);
  EXPECT_EQ(character.max_stop_count, max_stop);
}

TEST(EventMovementTest, RandomMoverThatStepsWaitsThreeToSixFifthsOfTheBase) {
  MapWorld world;
  GameCharacter& character = load_one_event(world, moving_page(1, 3), 10, 7);
  character.stop_count = character.max_stop_count;
  const std::uint32_t seed = seed_drawing([](std::int32_t r) { return r <= 2; });
  world.rng.seed(seed);

  update_events(world);
  // The cell changes in the frame the step begins, while remaining_step still has most of the way
  // to go.
  EXPECT_EQ(character.position_y, 8);  // straight on, facing down
  EXPECT_GT(character.remaining_step, 0);
  // Frequency 3 has a base of 64, so the new wait lies between 3 * 64 / 5 = 38 and 6 * 64 / 5 = 76
  // in whole numbers.
  EXPECT_GE(character.max_stop_count, 3 * 64 / 5);
  EXPECT_LE(character.max_stop_count, 6 * 64 / 5);
}

TEST(EventMovementTest, BlockedBackAndForthMoverReversesAfterTwentyFrames) {
  MapWorld world;
  // Facing down on the bottom row of a two-row map.
  GameCharacter& character = load_one_event(world, moving_page(2, 8, 2), 2, 1, 5, 2);
  // Frequency 8 has no wait, so the event is ready to step from the first frame and stays blocked.
  // Twenty frames leave it facing down; the 21st turns it round and moves it up.
  update_events(world, 20);
  EXPECT_EQ(character.position_y, 1);
  EXPECT_EQ(character.direction, 2);
  update_events(world);
  EXPECT_EQ(character.position_y, 0);
  EXPECT_EQ(character.direction, 0);
}

TEST(EventMovementTest, BlockedMoverStartsItsCountOverAfterSixtyFrames) {
  MapWorld world;
  // One row: blocked both ways.
  GameCharacter& character = load_one_event(world, moving_page(2, 8, 2), 2, 0, 5, 1);
  update_events(world, 60);
  EXPECT_EQ(character.stop_count, 60);
  // The way back is blocked as well, so the event ends up facing its first direction, with no
  // half-finished turn left over.
  EXPECT_EQ(character.direction, 2);
  EXPECT_EQ(character.facing, 2);
  update_events(world);
  // The 61st frame clears the count and then counts itself, which gives 1 and not 0.
  EXPECT_EQ(character.stop_count, 1);
}

TEST(EventMovementTest, ChaserStepsTowardOrAwayFromThePlayerOnScreen) {
  struct Case {
    std::int32_t move_type;
    std::int32_t player_x;
    std::int32_t player_y;
    std::int32_t direction;
  };
  // The event stands at (5, 5); ties between the axes go vertical.
  const Case cases[] = {{4, 9, 6, 1}, {5, 9, 6, 3}, {4, 1, 5, 3}, {4, 6, 9, 2}, {5, 6, 9, 0}, {4, 7, 3, 0}};
  // A first draw of 2 or more leads to the directed step, so the outcome depends on the positions
  // alone.
  const std::uint32_t seed = seed_drawing([](std::int32_t r) { return r >= 2; });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.move_type << " player " << c.player_x << "," << c.player_y);
    MapWorld world;
    lcf::EventPage page = moving_page(c.move_type, 8);
    world.load(MapBuilder(20, 15).event(test::map_event(1, 5, 5, {page})).build(), c.player_x, c.player_y);
    world.rng.seed(seed);
    update_events(world);
    const GameCharacter& character = world.map.events[0].character;
    EXPECT_EQ(character.direction, c.direction);
    EXPECT_GT(character.remaining_step, 0);
  }
}

TEST(EventMovementTest, ChaserOffScreenWandersAtRandom) {
  MapWorld world;
  world.load(MapBuilder(60, 60).event(test::map_event(1, 50, 50, {moving_page(4, 8)})).build(), 0, 0);
  world.rng.seed(77);
  GameRng expected(77);
  update_events(world);
  // The very first draw is already the direction, from 0 to 3: off the screen, no draw from 0 to 9
  // comes before it.
  EXPECT_EQ(world.map.events[0].character.direction, expected.range(0, 3));
}

TEST(EventMovementTest, SpinningEventTurnsOncePerPeriod) {
  struct Case {
    std::int32_t speed;
    int period;
  };
  for (const Case& c : {Case{1, 24}, Case{2, 16}, Case{3, 12}, Case{4, 8}, Case{5, 6}, Case{6, 4}}) {
    SCOPED_TRACE(testing::Message() << "speed " << c.speed);
    MapWorld world;
    lcf::EventPage page = moving_page(0, 3);
    page.animation_type = 5;
    page.move_speed = c.speed;
    GameCharacter& character = load_one_event(world, page, 5, 5);
    // One frame short of the period nothing has turned yet. The next frame turns from down to
    // left, and a full period later from left to up, where 3 wraps to 0.
    update_events(world, c.period - 1);
    EXPECT_EQ(character.facing, 2);
    update_events(world);
    EXPECT_EQ(character.facing, 3);
    update_events(world, c.period);
    EXPECT_EQ(character.facing, 0);
    EXPECT_EQ(character.anim_frame, 1);
  }
}

TEST(EventMovementTest, PausedEventNeitherMovesNorCounts) {
  MapWorld world;
  GameCharacter& character = load_one_event(world, moving_page(3, 8, 1), 2, 5);
  // At frequency 8 the event would step right at once, so the unchanged column is due to the pause
  // alone.
  character.pause = true;
  character.stop_count = 3;
  update_events(world, 5);
  EXPECT_EQ(character.position_x, 2);
  EXPECT_EQ(character.stop_count, 3);

  // A forced route still runs, and counts.
  test::force_route(character, test::move_route({1}));
  update_events(world);
  EXPECT_EQ(character.position_x, 3);
}

TEST(EventMovementTest, PagesFreezeWhileBusyUnlessMessagesLetEventsContinue) {
  struct Case {
    bool busy;
    std::int32_t continue_events;
    bool moves;
  };
  for (const Case& c : {Case{false, 0, true}, Case{true, 0, false}, Case{true, 1, true}}) {
    SCOPED_TRACE(testing::Message() << "busy " << c.busy << " continue " << c.continue_events);
    MapWorld world;
    world.busy = c.busy;
    world.system.message_continue_events = c.continue_events;
    GameCharacter& character = load_one_event(world, moving_page(3, 8, 1), 2, 5);
    // The value tells the outcomes apart: a step clears it to 0, while a frozen page leaves it at
    // 4, neither counting nor resetting.
    character.stop_count = 4;
    update_events(world);
    EXPECT_EQ(character.position_x, c.moves ? 3 : 2);
    EXPECT_EQ(character.stop_count, c.moves ? 0 : 4);
  }
}

TEST(EventMovementTest, ForcedRouteRunsWhilePagesAreFrozen) {
  MapWorld world;
  world.busy = true;
  GameCharacter& character = load_one_event(world, moving_page(0, 8, 1), 2, 5);
  // Command 2 is a step down. The page has no movement of its own and faces right, so reaching row
  // 6 can come from the forced route alone.
  test::force_route(character, test::move_route({2}));
  update_events(world);
  EXPECT_EQ(character.position_y, 6);
}

TEST(EventMovementTest, EventTouchStartsAnOtherLayerEventUnderTheStandingPlayer) {
  struct Case {
    std::int32_t layer;
    bool busy;
    bool player_route;
    std::int32_t player_x;
    bool starts;
  };
  // Layers 0 and 2 start under the player and layer 1 does not. The remaining rows each break one
  // condition: a busy map, a player on a forced route, and a player on the next cell.
  const Case cases[] = {
      {0, false, false, 5, true},  {2, false, false, 5, true}, {1, false, false, 5, false},
      {0, true, false, 5, false},  {0, false, true, 5, false}, {0, false, false, 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "layer " << c.layer << " busy " << c.busy << " route " << c.player_route
                                    << " player x " << c.player_x);
    MapWorld world;
    world.busy = c.busy;
    lcf::EventPage page = test::event_page(2, 0, c.layer);
    world.load(MapBuilder(20, 15).event(test::map_event(1, 5, 5, {page})).build(), c.player_x, 5);
    world.map.player.move_route_overwrite = c.player_route;
    GameEvent& event = world.map.events[0];
    event.character.stop_count = 9;
    MapUpdateContext context = world.context();
    GameEvent::check_event_touch(world.map, 0, context);
    EXPECT_EQ(event.starting, c.starts);
    // Starting the event also clears its stop count; a refused start must leave the 9 as it was.
    EXPECT_EQ(event.character.stop_count, c.starts ? 0 : 9);
  }
}

}  // namespace
}  // namespace corvalen::runtime
