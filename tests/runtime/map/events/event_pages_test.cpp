/*
 * Checks how a map event picks its page, what it takes from that page, and when it agrees to
 * start. Stored events become live ones through build or create, which choose a page at once from
 * the switches and other state in a MapWorld. Tests then change that world and call refresh_page,
 * since a changed switch alone does not move the event to another page. Directions run 0 up, 1
 * right, 2 down, 3 left.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/map/events/game_event.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::event_page;
using test::map_event;
using test::MapWorld;

lcf::EventPage page_on_switch(std::int32_t switch_id) {
  lcf::EventPage page = event_page();
  page.condition.flags.switch_a = true;
  page.condition.switch_a_id = switch_id;
  return page;
}

// World state is read while create runs, so switches meant for the first page choice have to be
// set before this call. The event belongs to map 1.
GameEvent build(MapWorld& world, const lcf::Event& stored) {
  return GameEvent::create(1, stored, world.refresh_context(), world.rng);
}

struct ConditionCase {
  std::string name;
  std::function<void(MapWorld&, lcf::EventPageCondition&)> arrange;
  bool met;
};

TEST(EventPageConditions, EachConditionInTurn) {
  // The outer call fixes the numbers and the inner lambda copies them with [=], because it runs
  // later, when these parameters are gone.
  const auto variable = [](std::int32_t value, std::int32_t op, std::int32_t operand, std::int32_t flags) {
    return [=](MapWorld& world, lcf::EventPageCondition& c) {
      world.engine_flags = flags;
      world.variables.set(4, value);
      c.flags.variable = true;
      c.variable_id = 4;
      c.compare_operator = op;
      c.variable_value = operand;
    };
  };
  constexpr std::int32_t k2000 = engine_flags::kRpg2000;
  constexpr std::int32_t k2003 = engine_flags::kRpg2003;
  // The party is actor 1 alone while two actors exist, so equipped_by 1 means a member, 2 an
  // outsider and 0 nobody. Item 6 counts if it is held or worn by a member.
  const auto item = [](bool held, std::int32_t equipped_by) {
    return [=](MapWorld& world, lcf::EventPageCondition& c) {
      world.actors.resize(2);
      world.party.party = {1};
      if (held) {
        world.party.item_ids = {6};
        world.party.item_counts = {1};
        world.party.item_usage = {0};
      }
      if (equipped_by > 0) world.actors[static_cast<std::size_t>(equipped_by - 1)].saved.equipped[2] = 6;
      c.flags.item = true;
      c.item_id = 6;
    };
  };
  // The limit works in whole seconds: at 60 frames a second, 61 / 60 = 1 still meets a limit of 1,
  // while 120 / 60 = 2 does not. The engine flags matter for the second timer, whose condition is
  // skipped under the 2000 rules.
  const auto timer = [](std::int32_t frames, std::int32_t seconds, bool second_timer, std::int32_t flags) {
    return [=](MapWorld& world, lcf::EventPageCondition& c) {
      world.engine_flags = flags;
      if (second_timer) {
        world.party.timer2_frames = frames;
        c.flags.timer2 = true;
        c.timer2_sec = seconds;
      } else {
        world.party.timer1_frames = frames;
        c.flags.timer = true;
        c.timer_sec = seconds;
      }
    };
  };
  // In the 2003 rows the second argument picks the comparison: 0 equal, 1 at least, 2 at most, 3
  // greater, 4 less, 5 not equal. Value 6 with operator 2 and operand 5 asks 6 <= 5, so the
  // condition fails. Under the 2000 rules the operator is not consulted and the test is value >=
  // operand.
  const std::vector<ConditionCase> cases = {
      {"no condition", [](MapWorld&, lcf::EventPageCondition&) {}, true},
      {"switch A ON",
       [](MapWorld& w, lcf::EventPageCondition& c) {
         w.switches.set(3, true);
         c.flags.switch_a = true;
         c.switch_a_id = 3;
       },
       true},
      {"switch A OFF",
       [](MapWorld&, lcf::EventPageCondition& c) {
         c.flags.switch_a = true;
         c.switch_a_id = 3;
       },
       false},
      {"switch A id 0",
       [](MapWorld&, lcf::EventPageCondition& c) {
         // Id 0 names no switch, yet the condition fails rather than being ignored, because the
         // flag alone turns it on.
         c.flags.switch_a = true;
         c.switch_a_id = 0;
       },
       false},
      {"switch B OFF while A is ON",
       [](MapWorld& w, lcf::EventPageCondition& c) {
         // Conditions are joined with AND: switch 3 satisfies A, but switch 9 was never set, so
         // the page fails.
         w.switches.set(3, true);
         c.flags.switch_a = true;
         c.switch_a_id = 3;
         c.flags.switch_b = true;
         c.switch_b_id = 9;
       },
       false},
      {"a switch flag off ignores its id",
       [](MapWorld&, lcf::EventPageCondition& c) { c.switch_a_id = 3; }, true},
      {"2003 equal", variable(5, 0, 5, k2003), true},
      {"2003 equal fails", variable(6, 0, 5, k2003), false},
      {"2003 at least", variable(5, 1, 5, k2003), true},
      {"2003 at most", variable(6, 2, 5, k2003), false},
      {"2003 greater", variable(5, 3, 5, k2003), false},
      {"2003 less", variable(4, 4, 5, k2003), true},
      {"2003 not equal", variable(5, 5, 5, k2003), false},
      {"an unknown operator passes", variable(-9, 6, 5, k2003), true},
      {"2000 tests at least whatever the operator", variable(5, 5, 5, k2000), true},
      {"2000 below the value fails", variable(4, 5, 5, k2000), false},
      {"a variable beyond the store reads 0",
       [](MapWorld&, lcf::EventPageCondition& c) {
         // The id lies past what the store holds. The read yields 0 instead of failing, so 0 == 0
         // meets the condition.
         c.flags.variable = true;
         c.variable_id = 2000000;
         c.compare_operator = 0;
         c.variable_value = 0;
       },
       true},
      {"item held", item(true, 0), true},
      {"item only equipped by a member", item(false, 1), true},
      {"item equipped by someone outside the party", item(false, 2), false},
      {"item neither held nor equipped", item(false, 0), false},
      {"actor in the party",
       [](MapWorld& w, lcf::EventPageCondition& c) {
         w.party.party = {2, 5};
         c.flags.actor = true;
         c.actor_id = 5;
       },
       true},
      {"actor with an empty party",
       [](MapWorld&, lcf::EventPageCondition& c) {
         c.flags.actor = true;
         c.actor_id = 1;
       },
       false},
      {"timer 61 frames within 1 second", timer(61, 1, false, k2003), true},
      {"timer 120 frames past 1 second", timer(120, 1, false, k2003), false},
      {"timer 2 past its seconds in 2003", timer(120, 1, true, k2003), false},
      {"timer 2 is ignored without the 2003 rules", timer(120, 1, true, k2000), true},
  };
  // A new world and page for each row keep the state set by one row from leaking into the next.
  for (const ConditionCase& c : cases) {
    MapWorld world;
    lcf::EventPage page = event_page();
    c.arrange(world, page.condition);
    EXPECT_EQ(page_conditions_met(page, world.refresh_context()), c.met) << c.name;
  }
}

// The last page whose conditions hold is chosen, so with switch 3 ON the second page overrides the
// unconditional first.
TEST(EventPages, LaterPageWinsAndNoPageKeepsTheSprite) {
  MapWorld world;
  lcf::EventPage first = event_page();
  first.character_name = "First";
  lcf::EventPage second = page_on_switch(3);
  second.character_name = "Second";
  lcf::EventPage only_if = page_on_switch(4);
  only_if.character_name = "Only";

  world.switches.set(3, true);
  GameEvent event = build(world, map_event(1, 2, 3, {first, second}));
  EXPECT_EQ(event.active_page, 1u);
  EXPECT_EQ(event.character.sprite_name, "Second");
  // page() points into the event's own copy of the stored data, not at the value passed to build.
  EXPECT_EQ(event.page(), &event.event.pages[1]);

  world.switches.set(3, false);
  event.refresh_page(world.refresh_context(), world.rng);
  EXPECT_EQ(event.active_page, 0u);
  EXPECT_EQ(event.character.sprite_name, "First");

  // No page holds: the event loses its page but keeps what it showed.
  GameEvent lone = build(world, map_event(2, 0, 0, {only_if}));
  EXPECT_FALSE(lone.active_page);
  world.switches.set(4, true);
  lone.refresh_page(world.refresh_context(), world.rng);
  // These three are set against the values expected once the page is lost, so the refresh itself
  // has to reset them.
  lone.starting = true;
  lone.character.pause = true;
  lone.character.through = false;
  world.switches.set(4, false);
  lone.refresh_page(world.refresh_context(), world.rng);
  EXPECT_FALSE(lone.active_page);
  EXPECT_EQ(lone.page(), nullptr);
  EXPECT_FALSE(lone.starting);
  EXPECT_FALSE(lone.character.pause);
  EXPECT_TRUE(lone.character.through);
  EXPECT_EQ(lone.character.sprite_name, "Only");
}

// Some fields are not plain copies: translucent becomes transparency 3, the page's direction fills
// both direction and facing, and animation type 4 locks the facing.
TEST(EventPages, BuiltEventTakesThePage) {
  MapWorld world;
  lcf::EventPage page = event_page();
  page.character_name = "Hero";
  page.character_index = 5;
  page.character_direction = 1;
  page.character_pattern = 0;
  page.translucent = true;
  page.overlap_forbidden = true;
  page.layer = 2;
  page.animation_type = 4;
  page.move_speed = 6;
  page.move_frequency = 7;
  page.move_type = 0;
  GameEvent event = GameEvent::create(9, map_event(4, 6, 7, {page}), world.refresh_context(), world.rng);

  const GameCharacter& c = event.character;
  EXPECT_EQ(event.event_id, 4);
  EXPECT_EQ(c.map_id, 9);
  EXPECT_EQ(c.position_x, 6);
  EXPECT_EQ(c.position_y, 7);
  EXPECT_EQ(c.sprite_name, "Hero");
  EXPECT_EQ(c.sprite_id, 5);
  EXPECT_EQ(c.direction, 1);
  EXPECT_EQ(c.facing, 1);
  EXPECT_EQ(c.transparency, 3);
  EXPECT_TRUE(c.overlap_forbidden);
  EXPECT_EQ(c.layer, 2);
  EXPECT_EQ(c.animation_type, 4);
  EXPECT_TRUE(c.lock_facing);
  EXPECT_EQ(c.anim_frame, 0);
  EXPECT_EQ(c.move_speed, 6);
  EXPECT_EQ(c.move_frequency, 7);
  EXPECT_EQ(event.page_move_frequency, 7);
  EXPECT_FALSE(c.through);
  EXPECT_TRUE(c.active);
  EXPECT_FALSE(event.parallel_interpreter);
}

// The wait depends on frequency and move type together. Frequency 3 gives 64 for type 0 and half
// of that for type 6, while frequency 8 leaves no wait for types 6 and 2.
TEST(EventPages, StopCountByMoveType) {
  MapWorld world;
  const auto stop_count = [&](std::int32_t move_type, std::int32_t frequency) {
    lcf::EventPage page = event_page(0, move_type);
    page.move_frequency = frequency;
    return build(world, map_event(1, 0, 0, {page})).character.max_stop_count;
  };
  EXPECT_EQ(stop_count(0, 3), 64);
  EXPECT_EQ(stop_count(6, 3), 32);
  EXPECT_EQ(stop_count(6, 8), 0);
  EXPECT_EQ(stop_count(2, 8), 0);
  // A random mover waits (r + 3) / 5 of the base, r the next draw & 3.
  GameRng draws{5489};
  // Both generators start from the same seed, so draws foretells what build takes from world.rng.
  // They stay in step only if each build uses exactly one number.
  world.rng = GameRng{5489};
  for (int i = 0; i < 4; ++i) {
    const std::int32_t r = static_cast<std::int32_t>(draws.next_u32() & 3u);
    // Frequency 4 has base 32, and the product comes before the integer division: r = 0 gives 96 /
    // 5 = 19, r = 3 gives 192 / 5 = 38.
    EXPECT_EQ(stop_count(1, 4), (r + 3) * 32 / 5);
  }
}

// A new page turns the event only if no step is under way and its graphic differs from the old
// page's. Each switch set here brings in the next page.
TEST(EventPages, DirectionFollowsTheGraphicOnlyWhenStanding) {
  MapWorld world;
  lcf::EventPage left = page_on_switch(3);
  left.character_direction = 3;
  lcf::EventPage up = page_on_switch(4);
  up.character_direction = 0;
  lcf::EventPage up_again = page_on_switch(5);
  up_again.character_direction = 0;
  GameEvent event = build(world, map_event(1, 0, 0, {event_page(), left, up, up_again}));
  EXPECT_EQ(event.character.direction, 2);

  world.switches.set(3, true);
  // Part of a step is still to go, so the page changes but direction stays 2 although the page
  // asks for 3.
  event.character.remaining_step = 128;
  event.refresh_page(world.refresh_context(), world.rng);
  EXPECT_EQ(event.active_page, 1u);
  EXPECT_EQ(event.character.direction, 2);

  world.switches.set(4, true);
  event.character.remaining_step = 0;
  event.refresh_page(world.refresh_context(), world.rng);
  EXPECT_EQ(event.character.direction, 0);

  // Same graphic direction and pattern as the old page: the turn stays.
  event.character.direction = 1;
  // Both pages store direction 0, so a refresh that applied it again would show up against this 1.
  event.character.facing = 1;
  world.switches.set(5, true);
  event.refresh_page(world.refresh_context(), world.rng);
  EXPECT_EQ(event.active_page, 3u);
  EXPECT_EQ(event.character.facing, 1);
}

// The route position survives a page change when both routes have the same command codes in the
// same order. Parameters may differ, and the running script is not carried over.
TEST(EventPages, RouteIndexAndInterpreterAcrossPageChanges) {
  MapWorld world;
  const auto route = [](std::vector<std::int32_t> codes) {
    lcf::MoveRoute r;
    for (std::int32_t code : codes) {
      lcf::MoveCommand command;
      command.command_id = code;
      r.move_commands.push_back(command);
    }
    return r;
  };
  lcf::EventPage parallel = event_page(4, 6);
  parallel.move_route = route({1, 2, 3});
  lcf::EventPage same_shape = page_on_switch(3);
  same_shape.move_route = route({1, 2, 3});
  same_shape.move_route.move_commands[0].parameter_a = 7;
  lcf::EventPage other_shape = page_on_switch(4);
  // Same commands and same length, but the changed order is enough to reset the position to 0.
  other_shape.move_route = route({1, 3, 2});
  GameEvent event = build(world, map_event(1, 0, 0, {parallel, same_shape, other_shape}));
  ASSERT_TRUE(event.parallel_interpreter);
  EXPECT_EQ(*event.parallel_interpreter, lcf::SaveEventExecState{});

  // Refreshing to the same page keeps the route position and the script.
  event.page_route_index = 2;
  event.parallel_interpreter->stack.push_back(lcf::SaveEventExecFrame{.current_command = 1, .event_id = 1});
  const lcf::SaveEventExecState running = *event.parallel_interpreter;
  event.refresh_page(world.refresh_context(), world.rng);
  EXPECT_EQ(event.page_route_index, 2);
  EXPECT_EQ(event.parallel_interpreter, running);

  // A route of the same command codes keeps the position; leaving the
  // parallel page leaves a fresh, empty interpreter behind.
  world.switches.set(3, true);
  event.refresh_page(world.refresh_context(), world.rng);
  EXPECT_EQ(event.page_route_index, 2);
  // The optional must still hold a value here: a missing interpreter would not equal an empty
  // state.
  EXPECT_EQ(event.parallel_interpreter, lcf::SaveEventExecState{});

  world.switches.set(4, true);
  event.refresh_page(world.refresh_context(), world.rng);
  EXPECT_EQ(event.page_route_index, 0);

  // A parallel page without commands runs nothing.
  lcf::EventPage empty_parallel = event_page(4);
  empty_parallel.event_commands.clear();
  EXPECT_FALSE(build(world, map_event(2, 0, 0, {empty_parallel})).parallel_interpreter);
}

// check_autorun tells whether the active page has the autorun trigger, not whether the event
// started: for an empty page or an inactive event it returns true while starting stays false.
TEST(EventStart, Autorun) {
  MapWorld world;
  GameEvent event = build(world, map_event(1, 0, 0, {event_page(3)}));
  // Set beforehand so that the start has to clear it, as an autorun does not come from the key.
  event.triggered_by_decision_key = true;
  EXPECT_TRUE(event.check_autorun());
  EXPECT_TRUE(event.starting);
  EXPECT_TRUE(event.character.pause);
  EXPECT_FALSE(event.triggered_by_decision_key);

  lcf::EventPage silent = event_page(3);
  silent.event_commands.clear();
  GameEvent empty = build(world, map_event(2, 0, 0, {silent}));
  EXPECT_TRUE(empty.check_autorun());
  EXPECT_FALSE(empty.starting);

  GameEvent inactive = build(world, map_event(3, 0, 0, {event_page(3)}));
  inactive.character.active = false;
  EXPECT_TRUE(inactive.check_autorun());
  EXPECT_FALSE(inactive.starting);

  EXPECT_FALSE(build(world, map_event(4, 0, 0, {event_page(0)})).check_autorun());
  EXPECT_FALSE(build(world, map_event(5, 0, 0, {page_on_switch(3)})).check_autorun());
}

// A start is refused for a page without commands, for no active page, for an inactive event and
// for one already starting. The key flag is written all the same.
TEST(EventStart, RefusedStartsStillRecordTheKey) {
  MapWorld world;
  lcf::EventPage silent = event_page();
  silent.event_commands.clear();
  std::vector<GameEvent> refused = {build(world, map_event(1, 0, 0, {silent})),
                                    build(world, map_event(2, 0, 0, {page_on_switch(3)})),
                                    build(world, map_event(3, 0, 0))};
  refused[2].character.active = false;
  GameEvent started = build(world, map_event(4, 0, 0));
  // Started without the key, so the flag is still false and the refused second start has to set
  // it.
  ASSERT_TRUE(started.start(false, false, 0, 0, false, false, 20, 15));
  refused.push_back(started);
  for (GameEvent& event : refused) {
    EXPECT_FALSE(event.start(true, true, 5, 5, false, false, 20, 15)) << event.event_id;
    EXPECT_TRUE(event.triggered_by_decision_key) << event.event_id;
  }
}

TEST(EventStart, FacesThePlayerTheNearWayRound) {
  struct Case {
    std::string name;
    std::int32_t event_x, event_y, player_x, player_y;
    bool loop_x, loop_y;
    std::int32_t facing;
  };
  // The axis with the larger distance decides, and a looping axis takes the shorter way. On a map
  // 20 wide, event x 2 and player x 19 are 17 cells apart to the right but 3 to the left across
  // the edge, so facing is 3. With height 15, going from y 14 to 1 is 13 up or 2 down, so facing
  // is 2.
  const std::vector<Case> cases = {
      {"player to the left", 5, 5, 3, 5, false, false, 3},
      {"player to the right", 5, 5, 8, 6, false, false, 1},
      {"player below", 5, 5, 5, 9, false, false, 2},
      {"player above", 5, 5, 6, 1, false, false, 0},
      {"a tie goes to the vertical", 5, 5, 7, 7, false, false, 2},
      {"same cell faces down", 5, 5, 5, 5, false, false, 2},
      {"across the x wrap", 2, 5, 19, 5, true, false, 3},
      {"no wrap without looping", 2, 5, 19, 5, false, false, 1},
      {"across the y wrap", 5, 14, 5, 1, false, true, 2},
  };
  for (const Case& c : cases) {
    MapWorld world;
    GameEvent event = build(world, map_event(1, c.event_x, c.event_y));
    ASSERT_TRUE(event.start(true, true, c.player_x, c.player_y, c.loop_x, c.loop_y, 20, 15)) << c.name;
    EXPECT_EQ(event.character.facing, c.facing) << c.name;
    EXPECT_TRUE(event.starting) << c.name;
    EXPECT_TRUE(event.character.pause) << c.name;
  }
}

// Types 2 and 5 start normally but are not turned: the player at x 0 would otherwise give facing
// 3. The last event could turn, but its start does not ask for it.
TEST(EventStart, FixedOrSpinningEventsKeepTheirFacing) {
  MapWorld world;
  for (std::int32_t animation_type : {2, 5}) {
    lcf::EventPage page = event_page();
    page.animation_type = animation_type;
    page.character_direction = 1;
    GameEvent event = build(world, map_event(1, 5, 5, {page}));
    ASSERT_TRUE(event.start(true, true, 0, 5, false, false, 20, 15));
    EXPECT_EQ(event.character.facing, 1) << animation_type;
  }
  GameEvent unturned = build(world, map_event(2, 5, 5));
  ASSERT_TRUE(unturned.start(false, false, 0, 5, false, false, 20, 15));
  EXPECT_EQ(unturned.character.facing, 2);
}

}  // namespace
}  // namespace corvalen::runtime
