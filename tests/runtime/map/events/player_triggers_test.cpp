// The events the player sets off: bumps, standing on them, stepping onto
// them and the action button across counters.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::MapBuilder;
using test::MapWorld;

// Upper tile index 1 receives this passability value below, and tile id 10001 draws that index.
constexpr std::uint8_t kCounter = 0x40;

// Marks the button as newly pressed by writing the input state directly; release_all clears it
// again.
void press(MapWorld& world, InputButton button) { world.input.triggered[InputState::index(button)] = 1; }

void release_all(MapWorld& world) {
  world.input.triggered = {};
  world.input.dir4 = 0;
}

// The player stands at (1, 1) facing right. With n counters in columns 2 to 1 + n, the event sits
// right behind them at 2 + n. Three counters put it at x = 5, still in reach; four put it at x =
// 6, one too far. With none, the event is simply the next tile.
TEST(PlayerTriggers, ActionButtonReachesAcrossUpToThreeCounters) {
  for (std::int32_t counters = 0; counters <= 4; ++counters) {
    SCOPED_TRACE(counters);
    MapWorld world;
    world.database.chipsets[0].passable_data_upper[1] = kCounter;
    MapBuilder builder(10, 3);
    for (std::int32_t i = 0; i < counters; ++i) builder.upper(2 + i, 1, 10001);
    builder.event(test::map_event(1, 2 + counters, 1, {test::event_page(0)}));
    world.load(builder.build(), 1, 1);
    world.map.player.direction = 1;
    world.map.player.facing = 1;

    // The return value and the event's starting flag must agree, so a call that reports success
    // without marking the event fails here.
    EXPECT_EQ(world.map.check_action_events(), counters <= 3);
    EXPECT_EQ(world.map.events[0].starting, counters <= 3);
  }
}

// One event and one input from a standing player at (1, 1).
struct TouchCase {
  const char* name;
  std::int32_t event_x;
  // In the cases below 1 is the player's layer and 0 the layer below; triggers are 0 for action, 1
  // for player touch and 2 for event touch.
  std::int32_t layer;
  std::int32_t trigger;
  std::int32_t dir4;  // held for the first frame
  bool decision;
  bool starts;
};

// Touch events depend on how contact comes about. Walking into a same-layer event starts both
// touch triggers, while standing still on a lower one starts event touch but not player touch,
// which needs the step onto the tile.
TEST(PlayerTriggers, TouchBumpStandAndActionButton) {
  const TouchCase cases[] = {
      {"bump into a same-layer player-touch event", 2, 1, 1, 6, false, true},
      {"bump into a same-layer event-touch event", 2, 1, 2, 6, false, true},
      {"bump into a same-layer action event", 2, 1, 0, 6, false, false},
      {"stand on a below-layer event-touch event", 1, 0, 2, 0, false, true},
      {"stand on a below-layer player-touch event", 1, 0, 1, 0, false, false},
      {"step onto a below-layer player-touch event", 2, 0, 1, 6, false, true},
      {"action button on a below-layer action event", 1, 0, 0, 0, true, true},
      {"action button on a same-layer action event in front", 2, 1, 0, 0, true, true},
      {"action button on a below-layer player-touch event", 1, 0, 1, 0, true, false},
  };
  for (const TouchCase& c : cases) {
    SCOPED_TRACE(c.name);
    MapWorld world;
    world.load(MapBuilder(6, 3).event(test::map_event(1, c.event_x, 1, {test::event_page(c.trigger, 0, c.layer)}))
                   .build(),
               1, 1);
    world.map.player.direction = 1;
    world.map.player.facing = 1;
    world.input.dir4 = c.dir4;
    if (c.decision) press(world, InputButton::DECISION);
    world.update_characters();
    // Input lasts one frame, so the frames that follow cannot begin a second bump or press. They
    // leave time for a step begun in the first frame to end, which the step-onto case relies on.
    release_all(world);
    for (int frame = 0; frame < 10; ++frame) world.update_characters();
    EXPECT_EQ(world.map.events[0].starting, c.starts);
  }
}

TEST(PlayerTriggers, BumpedEventTurnsTowardThePlayer) {
  MapWorld world;
  world.load(MapBuilder(6, 3).event(test::map_event(1, 2, 1, {test::event_page(1)})).build(), 1, 1);
  world.input.dir4 = 6;
  world.update_characters();
  const GameEvent& event = world.map.events[0];
  EXPECT_TRUE(event.starting);
  EXPECT_TRUE(event.character.pause);
  EXPECT_FALSE(event.triggered_by_decision_key);
  // The player is to the left, at x = 1, so the event ends up facing 3, left. The bump leaves the
  // player's own tile unchanged.
  EXPECT_EQ(event.character.facing, 3);
  EXPECT_EQ(world.map.player.position_x, 1);
}

TEST(PlayerTriggers, NothingStartsForTheAirshipRider) {
  MapWorld world;
  world.load(MapBuilder(6, 3).event(test::map_event(1, 2, 1, {test::event_page(0)})).build(), 1, 1);
  world.map.player.vehicle = static_cast<std::int32_t>(VehicleKind::Airship);
  // The call names the event's own tile and lists its trigger, 0, so the airship is what has to
  // hold it back.
  EXPECT_FALSE(world.map.trigger_events_at({0, 1, 2}, 2, 1, true, true));
  EXPECT_FALSE(world.map.events[0].starting);
}

TEST(PlayerTriggers, AutorunCommonEventsCountAsStarting) {
  struct Case {
    std::int32_t trigger;
    bool switch_flag;
    bool switch_on;
    bool has_commands;
    bool starting;
  };
  // The switch counts only when switch_flag is set: the first case starts with switch 5 off, the
  // second does not. An empty command list or trigger 4 also prevents a start.
  const Case cases[] = {
      {3, false, false, true, true}, {3, true, false, true, false}, {3, true, true, true, true},
      {3, false, false, false, false}, {4, false, false, true, false},
  };
  for (const Case& c : cases) {
    MapWorld world;
    world.load(MapBuilder(4, 4).build());
    lcf::CommonEvent common;
    common.id = 1;
    common.trigger = c.trigger;
    common.switch_flag = c.switch_flag;
    common.switch_id = 5;
    if (c.has_commands) common.event_commands.push_back(lcf::EventCommand{});
    world.database.commonevents = {common};
    // The common event joins the database after the world was built, so its slot is put in by
    // hand, with no interpreter state.
    world.map.common_event_slots = {CommonEventSlot{std::nullopt, 1}};
    world.switches.set(5, c.switch_on);
    EXPECT_EQ(world.map.is_event_starting(world.database, world.switches), c.starting)
        << c.trigger << " " << c.switch_flag << " " << c.switch_on << " " << c.has_commands;
  }
}

}  // namespace
}  // namespace corvalen::runtime
