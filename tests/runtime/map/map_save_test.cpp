/*
 * Checks what survives when a map is written to a save and loaded again over its map file. The
 * fixture builds a map that play has already changed; the tests take a record with save(), often
 * edit it, the database or the engine flags, and hand it to load(). The save counters decide how
 * much returns: a changed map counter discards the map's saved state, a changed database counter
 * only that of the common events. Other tests cover encounter rate, tileset, vehicles and
 * panorama.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lcf/save/save.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::MapBuilder;
using test::MapWorld;

// One command is enough to give the common event a list that is not empty.
lcf::CommonEvent parallel_common_event(std::int32_t id) {
  lcf::CommonEvent common_event;
  common_event.id = id;
  common_event.trigger = 4;
  common_event.event_commands.push_back(lcf::EventCommand{.code = 10110, .indent = 0, .string = "x", .parameters = {}});
  return common_event;
}

// An interpreter state part-way through a list.
lcf::SaveEventExecState running_state(std::int32_t command) {
  lcf::SaveEventExecState state;
  // The command index tells the states apart: the fixture uses 1 for the common event and 2 for
  // the main interpreter.
  state.stack.push_back(lcf::SaveEventExecFrame{.id = 1, .current_command = command});
  return state;
}

// Ids come in stored order, so comparing the list checks order as well as presence.
std::vector<std::int32_t> event_ids(const GameMap& map) {
  std::vector<std::int32_t> ids;
  for (const GameEvent& event : map.events) ids.push_back(event.event_id);
  return ids;
}

// A map with events 1..3 (save counter 3) in a game whose database counter
// is 5, set up with the player at (4, 5), then changed as play would: event
// 2 walked, event 3 destroyed, a common event and the main interpreter
// part-way, the panorama scrolled.
class MapSaveTest : public ::testing::Test {
 protected:
  MapSaveTest() {
    world.database.commonevents = {parallel_common_event(1), parallel_common_event(2)};
    world.database.system.save_count = 5;
    lcf::Chipset second = world.database.chipsets[0];
    second.id = 2;
    world.database.chipsets.push_back(second);
    world.map_tree.maps[1].encounter_steps = 30;
    // The map is created anew because the common events were just added to the database, and the
    // slots used below must match them. The load that follows then sets up file_map on it.
    world.map = GameMap::create(world.database, world.map_tree);
    world.load(file_map, 4, 5);

    GameMap& map = world.map;
    map.find_event(2)->character.position_x = 9;
    map.destroy_event(3);
    // Just the second slot gets a state; the first stays idle, so a restore that mixes up the
    // slots would show.
    GameMap::restore_common_event_state(map.common_event_slots[1], running_state(1));
    map.foreground_exec_state = running_state(2);
    map.panorama_offset_x = 100;
    map.panorama_offset_y = 200;
  }

  // Fills an empty record from the map as it stands now, so two calls differ if the map changed in
  // between.
  lcf::Save save() const {
    lcf::Save written;
    world.map.write_save(written, world.database, world.map_tree);
    return written;
  }

  // What the game state does to load a save: reset the map, put the saved
  // party in place, then apply the map sections over the map file.
  void load(const lcf::Save& saved, const lcf::Map& map_file) {
    // The order matters: reset would wipe a party placed earlier, and load_save takes no party
    // argument, so the saved location has to be in the player already. Assigning through the base
    // type copies the saved fields and leaves the player's other members as reset made them.
    world.map.reset(world.database, world.map_tree);
    static_cast<lcf::SavePartyLocation&>(world.map.player) = saved.party_location;
    world.map.load_save(map_file, saved.map_info, saved.boat_location, saved.ship_location, saved.airship_location,
                        saved.foreground_event_execstate, saved.panorama.pan_x, saved.panorama.pan_y,
                        saved.common_events, world.database, world.map_tree, world.refresh_context(), world.rng, 320,
                        240);
  }

  // Declared before world, so it is built by the time the constructor body loads it. Event n
  // stands at (n, n), which makes a moved event easy to spot.
  lcf::Map file_map = MapBuilder(20, 15)
                          .save_counts(3, 0)
                          .event(test::map_event(1, 1, 1))
                          .event(test::map_event(2, 2, 2))
                          .event(test::map_event(3, 3, 3))
                          .build();
  MapWorld world;
};

TEST_F(MapSaveTest, MatchingCountersRestoreEventsAndInterpreters) {
  // Copied before the load, since load resets the map that holds them.
  const std::vector<CommonEventSlot> slots = world.map.common_event_slots;
  load(save(), file_map);
  const GameMap& map = world.map;
  EXPECT_EQ(event_ids(map), (std::vector<std::int32_t>{1, 2}));
  // Index 1 is event 2; x = 9 is the walked position, where the file has 2.
  EXPECT_EQ(map.events[1].character.position_x, 9);
  EXPECT_EQ(map.common_event_slots, slots);
  EXPECT_EQ(map.foreground_exec_state, running_state(2));
  EXPECT_EQ(map.panorama_offset_x, 100);
  EXPECT_EQ(map.panorama_offset_y, 200);
  // Once applied, the saved events live in map.events and the list in map_info is left empty.
  EXPECT_TRUE(map.map_info.events.empty());
  EXPECT_TRUE(map.need_refresh);
}

TEST_F(MapSaveTest, ChangedMapCounterStartsTheMapFresh) {
  const lcf::Save saved = save();
  // The save carries map counter 3 and the file now says 4. Event 3 is back although it was
  // destroyed, event 2 stands at its file position, and interpreters and panorama offset start
  // over.
  load(saved, MapBuilder(file_map).save_counts(4, 0).build());
  const GameMap& map = world.map;
  EXPECT_EQ(event_ids(map), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(map.events[1].character.position_x, 2);
  for (const CommonEventSlot& slot : map.common_event_slots) EXPECT_FALSE(slot.state.has_value());
  EXPECT_TRUE(map.foreground_exec_state.stack.empty());
  EXPECT_EQ(map.panorama_offset_x, 0);
  EXPECT_EQ(map.panorama_offset_y, 0);
}

TEST_F(MapSaveTest, ChangedDatabaseCounterKeepsEventsButNotCommonEvents) {
  const lcf::Save saved = save();
  // Raised from 5 to 6 after the record was written, so the record still holds the old count. The
  // main interpreter's state does not depend on this counter and survives.
  world.database.system.save_count = 6;
  load(saved, file_map);
  EXPECT_EQ(event_ids(world.map), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(world.map.events[1].character.position_x, 9);
  for (const CommonEventSlot& slot : world.map.common_event_slots) EXPECT_FALSE(slot.state.has_value());
  EXPECT_EQ(world.map.foreground_exec_state, running_state(2));
}

TEST_F(MapSaveTest, SavedEventsOnlyReturnWhenTheMapHasThem) {
  lcf::Save saved = save();
  // A clone made while playing is not in the map file.
  lcf::SaveMapEvent clone = saved.map_info.events.back();
  // The file has events 1 to 3, so saved event 4 has no counterpart there and is dropped.
  clone.id = 4;
  saved.map_info.events.push_back(clone);
  load(saved, file_map);
  EXPECT_EQ(event_ids(world.map), (std::vector<std::int32_t>{1, 2}));

  // Every event destroyed before saving.
  saved.map_info.events.clear();
  // An empty saved list under a matching counter means that no event is left; it does not fall
  // back to the events in the file.
  load(saved, file_map);
  EXPECT_TRUE(world.map.events.empty());
}

// The map's node gives 30 steps. A rate equal to that is written as -1 and read back from the
// node, while 7 differs from it and is stored as it is.
TEST_F(MapSaveTest, EncounterRateIsSavedAsMinusOneWhenDefault) {
  EXPECT_EQ(save().map_info.encounter_steps, -1);
  load(save(), file_map);
  EXPECT_EQ(world.map.map_info.encounter_steps, 30);

  world.map.map_info.encounter_steps = 7;
  EXPECT_EQ(save().map_info.encounter_steps, 7);
  load(save(), file_map);
  EXPECT_EQ(world.map.map_info.encounter_steps, 7);
}

TEST_F(MapSaveTest, ChangedTilesetReturnsOnlyUnderTheEnglish2003Engine) {
  // 0 stands for a tileset that was not changed; the map's own chipset is 1.
  EXPECT_EQ(save().map_info.chipset_id, 0);
  world.map.change_tileset(2, world.database);
  const lcf::Save saved = save();
  EXPECT_EQ(saved.map_info.chipset_id, 2);

  // The same record is loaded twice and only the engine flags differ. Under the fixture's own
  // flags the saved tileset 2 is ignored and the map's chipset 1 is used.
  load(saved, file_map);
  EXPECT_EQ(world.map.current_chipset, 1);
  world.engine_flags = engine_flags::kRpg2003 | engine_flags::kUpdatedRelease | engine_flags::kEnglishRelease;
  load(saved, file_map);
  EXPECT_EQ(world.map.current_chipset, 2);
}

TEST_F(MapSaveTest, VehiclesKeepTheirKindAndARouteIndexWithinTheRoute) {
  // A newly created boat supplies the expected kind and move frequency, so the test does not have
  // to spell out their values.
  const GameVehicle fresh_boat = GameMap::create(world.database, world.map_tree).boat;
  lcf::Save saved = save();
  saved.boat_location.vehicle = 3;
  saved.boat_location.position_x = 11;
  saved.boat_location.move_route.move_commands.resize(2);
  // Index 5 in a route of two commands is cut to 2, one past the last command. The ship's index 1
  // lies inside its route and stays.
  saved.boat_location.move_route_index = 5;
  saved.ship_location.move_route.move_commands.resize(2);
  saved.ship_location.move_route_index = 1;
  load(saved, file_map);
  EXPECT_EQ(world.map.boat.vehicle, fresh_boat.vehicle);
  EXPECT_EQ(world.map.boat.own_move_frequency, fresh_boat.own_move_frequency);
  EXPECT_EQ(world.map.boat.position_x, 11);
  EXPECT_EQ(world.map.boat.move_route_index, 2);
  EXPECT_EQ(world.map.ship.move_route_index, 1);
}

TEST_F(MapSaveTest, PanoramaOverrideElseTheMapsOwn) {
  const lcf::Map with_panorama = MapBuilder(file_map).panorama("Sky", true, false).build();
  lcf::Save saved = save();
  // The record names no panorama, so the map's own applies. It loops horizontally, which turns
  // following off on x but not on y.
  load(saved, with_panorama);
  EXPECT_EQ(world.map.map_info.parallax_name, "Sky");
  EXPECT_TRUE(world.map.map_info.parallax_horz);
  EXPECT_FALSE(world.map.panorama_follows_x);
  EXPECT_TRUE(world.map.panorama_follows_y);

  // A saved name takes the place of the map's panorama together with its loop setting, so x
  // follows again.
  saved.map_info.parallax_name = "Clouds";
  load(saved, with_panorama);
  EXPECT_EQ(world.map.map_info.parallax_name, "Clouds");
  EXPECT_TRUE(world.map.panorama_follows_x);
}

TEST_F(MapSaveTest, SaveLoadSaveGivesEqualRecords) {
  world.map.map_info.encounter_steps = 7;
  world.map.change_tileset(2, world.database);
  // These flags are needed for equality: without them the load would drop tileset 2, and the
  // second record would differ from the first.
  world.engine_flags = engine_flags::kRpg2003 | engine_flags::kUpdatedRelease | engine_flags::kEnglishRelease;
  const lcf::Save first = save();
  load(first, file_map);
  EXPECT_EQ(save(), first);
}

// A map at the event cap whose save kept one event: every other event,
// its stored copy and its watch entries go, in one pass.
TEST_F(MapSaveTest, SaveKeepingOneOfTenThousandEventsLoadsThatEventAlone) {
  constexpr std::int32_t kCount = 10000;
  // 4242 % 7 is 0 and 4242 % 5 is 2, so the kept event watches switches 1 and 8 and variable 3.
  // Before the load, switch 8 is watched by all 10000 events.
  constexpr std::int32_t kKept = 4242;
  // Event `id` watches switches id % 7 + 1 and 8, and variable id % 5 + 1.
  MapBuilder builder = MapBuilder(20, 15).save_counts(3, 0);
  for (std::int32_t id = 1; id <= kCount; ++id) {
    lcf::EventPage page = test::event_page();
    page.condition.flags.switch_a = true;
    page.condition.switch_a_id = id % 7 + 1;
    page.condition.flags.switch_b = true;
    page.condition.switch_b_id = 8;
    page.condition.flags.variable = true;
    page.condition.variable_id = id % 5 + 1;
    builder.event(test::map_event(id, id % 20, 0, {page}));
  }
  const lcf::Map big = builder.build();
  world.load(big, 4, 5);
  lcf::Save saved = save();
  std::erase_if(saved.map_info.events, [](const lcf::SaveMapEvent& e) { return e.id != kKept; });
  // Cleared first, so that finding it set afterwards shows the load asked for the refresh.
  world.map.need_refresh = false;
  load(saved, big);

  const GameMap& map = world.map;
  EXPECT_EQ(event_ids(map), std::vector<std::int32_t>{kKept});
  ASSERT_EQ(map.loaded_map.events.size(), 1u);
  EXPECT_EQ(map.loaded_map.events[0].id, kKept);
  EXPECT_TRUE(map.need_refresh);
  // A key that is absent and a key with an empty list count as the same, since either means nobody
  // watches it.
  const auto watchers = [](const auto& table, std::uint32_t key) {
    const auto found = table.find(key);
    return found == table.end() ? std::vector<std::int32_t>{} : found->second;
  };
  for (std::uint32_t key = 1; key <= 8; ++key) {
    const bool names_kept = key == kKept % 7 + 1 || key == 8;
    EXPECT_EQ(watchers(map.switch_watchers, key), names_kept ? std::vector{kKept} : std::vector<std::int32_t>{})
        << "switch " << key;
  }
  for (std::uint32_t key = 1; key <= 5; ++key) {
    EXPECT_EQ(watchers(map.variable_watchers, key),
              key == kKept % 5 + 1 ? std::vector{kKept} : std::vector<std::int32_t>{})
        << "variable " << key;
  }
}

}  // namespace
}  // namespace corvalen::runtime
