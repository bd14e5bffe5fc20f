/*
 * Checks that map events and common event slots survive a trip through their saved form. to_save
 * turns a live event into a SaveMapEvent, and apply_save lays such a record over an event already
 * built from the map, which keeps its own identity. The parallel script is the delicate part:
 * whether it is written, replaced or dropped depends on the active page and on whether the saved
 * frames hold commands.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::event_page;
using test::map_event;
using test::MapWorld;

// The commands stay at their defaults, since clamping a route index needs nothing but the length.
lcf::MoveRoute route_of(std::size_t length) {
  lcf::MoveRoute route;
  route.move_commands.resize(length);
  return route;
}

// A script that can resume, because its frame holds commands. The wait time makes it differ from a
// fresh state in more than the stack.
lcf::SaveEventExecState running_state(std::int32_t current_command) {
  lcf::SaveEventExecFrame frame;
  frame.commands = event_page().event_commands;
  frame.current_command = current_command;
  lcf::SaveEventExecState state;
  state.stack.push_back(frame);
  state.wait_time = 4;
  return state;
}

// A frame without commands: it marks which event it belongs to but gives the interpreter nothing
// to run, so restoring it does not resume a script.
lcf::SaveEventExecState frame_only(std::int32_t event_id) {
  lcf::SaveEventExecFrame frame;
  frame.event_id = event_id;
  lcf::SaveEventExecState state;
  state.stack.push_back(frame);
  return state;
}

GameEvent build(MapWorld& world, const lcf::Event& stored) {
  return GameEvent::create(1, stored, world.refresh_context(), world.rng);
}

TEST(EventSave, CopiesTheRecordAndTheFlags) {
  MapWorld world;
  GameEvent event = build(world, map_event(3, 4, 5));
  // Changed after the build, so the save has to read the live character rather than the page it
  // came from.
  event.character.move_speed = 6;
  event.character.sprite_hidden = true;
  event.page_route_index = 2;
  event.starting = true;
  event.triggered_by_decision_key = true;
  // A script left over from an earlier parallel page is not saved.
  event.parallel_interpreter = running_state(1);

  const lcf::SaveMapEvent saved = event.to_save();
  EXPECT_EQ(static_cast<const GameCharacter&>(saved), event.character);
  EXPECT_EQ(saved.id, 3);
  EXPECT_EQ(saved.original_move_route_index, 2);
  EXPECT_TRUE(saved.waiting_execution);
  EXPECT_TRUE(saved.triggered_by_decision_key);
  EXPECT_EQ(saved.parallel_event_execstate, lcf::SaveEventExecState{});
}

TEST(EventSave, ParallelPageState) {
  MapWorld world;
  // Trigger 4 makes the page parallel, which is what lets its interpreter state reach the save.
  GameEvent running = build(world, map_event(3, 0, 0, {event_page(4)}));
  running.parallel_interpreter = running_state(1);
  EXPECT_EQ(running.to_save().parallel_event_execstate, running_state(1));

  // Not yet run: the fresh state is saved as it is.
  EXPECT_EQ(build(world, map_event(3, 0, 0, {event_page(4)})).to_save().parallel_event_execstate,
            lcf::SaveEventExecState{});

  // A parallel page without commands gets one default frame of its event.
  lcf::EventPage silent = event_page(4);
  silent.event_commands.clear();
  EXPECT_EQ(build(world, map_event(6, 0, 0, {silent})).to_save().parallel_event_execstate, frame_only(6));
}

TEST(EventSave, ApplyKeepsTheMapAndClampsRoutes) {
  MapWorld world;
  lcf::EventPage page = event_page();
  page.move_route = route_of(3);
  struct Case {
    std::int32_t forced_index;
    std::int32_t page_index;
    std::int32_t forced_expected;
    std::int32_t page_expected;
  };
  // An index may run from 0 to the route's length, and the length itself means the route is
  // finished. The forced route has 2 commands and the page route 3, so {2, 3} is kept. Values
  // outside go to the end, negative ones included: -1 becomes 2 and -4 becomes 3.
  for (const Case& c : {Case{1, 2, 1, 2}, Case{2, 3, 2, 3}, Case{-1, -4, 2, 3}, Case{9, 7, 2, 3}}) {
    GameEvent event = GameEvent::create(8, map_event(3, 0, 0, {page}), world.refresh_context(), world.rng);
    lcf::SaveMapEvent saved;
    // Map 40 and id 99 differ from the event's own 8 and 3, which must win over the record.
    saved.map_id = 40;
    saved.id = 99;
    saved.position_x = 11;
    saved.move_route = route_of(2);
    saved.move_route_index = c.forced_index;
    saved.original_move_route_index = c.page_index;
    saved.waiting_execution = true;
    event.apply_save(saved);
    EXPECT_EQ(event.character.map_id, 8);
    EXPECT_EQ(event.event_id, 3);
    EXPECT_EQ(event.character.position_x, 11);
    EXPECT_TRUE(event.starting);
    EXPECT_EQ(event.character.move_route_index, c.forced_expected) << c.forced_index;
    EXPECT_EQ(event.page_route_index, c.page_expected) << c.page_index;
  }

  // Without an active page the page route position is kept as saved.
  lcf::EventPage hidden = event_page();
  // The switch is OFF in this world, so no page is active and there is no route length to clamp 9
  // against.
  hidden.condition.flags.switch_a = true;
  GameEvent pageless = build(world, map_event(4, 0, 0, {hidden}));
  lcf::SaveMapEvent saved;
  saved.original_move_route_index = 9;
  pageless.apply_save(saved);
  EXPECT_EQ(pageless.page_route_index, 9);
}

TEST(EventSave, ApplyRestoresTheParallelScript) {
  MapWorld world;
  lcf::SaveMapEvent resumable;
  resumable.parallel_event_execstate = running_state(1);
  lcf::SaveMapEvent commandless;
  commandless.parallel_event_execstate = frame_only(3);

  GameEvent resumed = build(world, map_event(3, 0, 0, {event_page(4)}));
  resumed.apply_save(resumable);
  EXPECT_EQ(resumed.parallel_interpreter, running_state(1));

  // A frame without commands cannot resume: the page starts afresh.
  GameEvent restarted = build(world, map_event(3, 0, 0, {event_page(4)}));
  restarted.apply_save(commandless);
  EXPECT_EQ(restarted.parallel_interpreter, lcf::SaveEventExecState{});

  // Not a parallel page: any script is dropped.
  GameEvent plain = build(world, map_event(3, 0, 0));
  plain.parallel_interpreter = running_state(0);
  plain.apply_save(resumable);
  EXPECT_FALSE(plain.parallel_interpreter);

  // An inactive saved event keeps what it had.
  GameEvent inactive = build(world, map_event(3, 0, 0, {event_page(4)}));
  // The event starts at command 0 and the record at command 1, so the comparison tells which of
  // the two scripts stayed.
  inactive.parallel_interpreter = running_state(0);
  lcf::SaveMapEvent hidden = resumable;
  hidden.active = false;
  inactive.apply_save(hidden);
  EXPECT_EQ(inactive.parallel_interpreter, running_state(0));

  // Saved, then applied to a fresh event: the same record comes back.
  GameEvent source = build(world, map_event(3, 0, 0, {event_page(4)}));
  source.parallel_interpreter = running_state(1);
  source.character.position_y = 6;
  GameEvent copy = build(world, map_event(3, 0, 0, {event_page(4)}));
  // Script and position were both changed on the source, so a copy that missed either would save a
  // different record.
  copy.apply_save(source.to_save());
  EXPECT_EQ(copy.to_save(), source.to_save());
}

// Common event ids start at 1, so slot 1 reads db.commonevents[0]. A state already in the slot is
// saved as it is, and the trigger matters only when there is none.
TEST(CommonEventSlots, SaveAndRestore) {
  lcf::Database db;
  db.commonevents.resize(3);
  db.commonevents[0].trigger = 4;
  db.commonevents[1].trigger = 3;
  const auto slot = [](std::int32_t id, std::optional<lcf::SaveEventExecState> state) {
    return CommonEventSlot{.state = std::move(state), .common_event_id = id};
  };
  // Only a parallel common event is given a frame (of event 0).
  EXPECT_EQ(GameMap::save_common_event_state(slot(1, std::nullopt), db), frame_only(0));
  EXPECT_EQ(GameMap::save_common_event_state(slot(1, running_state(1)), db), running_state(1));
  // Slot 2 has trigger 3, while ids 4 and 0 fall outside the three common events. The lookup has
  // to tolerate both and give an empty state.
  EXPECT_EQ(GameMap::save_common_event_state(slot(2, std::nullopt), db), lcf::SaveEventExecState{});
  EXPECT_EQ(GameMap::save_common_event_state(slot(4, std::nullopt), db), lcf::SaveEventExecState{});
  EXPECT_EQ(GameMap::save_common_event_state(slot(0, std::nullopt), db), lcf::SaveEventExecState{});

  CommonEventSlot restored = slot(1, std::nullopt);
  GameMap::restore_common_event_state(restored, running_state(1));
  EXPECT_EQ(restored.state, running_state(1));
  for (const lcf::SaveEventExecState& unusable : {frame_only(0), lcf::SaveEventExecState{}}) {
    // The slot is refilled with a running script each time, so an unusable record has to clear it,
    // not merely leave it empty.
    restored = slot(1, running_state(1));
    GameMap::restore_common_event_state(restored, unusable);
    EXPECT_FALSE(restored.state);
  }
}

}  // namespace
}  // namespace corvalen::runtime
