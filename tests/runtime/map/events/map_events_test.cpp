/*
 * Checks the upkeep of a map's events while the map is loaded: watching switches and variables,
 * refreshing pages, cloning and destroying. A map holds its events twice, as live events and as
 * stored ones in loaded_map, and adding or removing one has to change both lists and the watcher
 * tables together. Those tables list event ids by switch or variable, so that a change raises
 * need_refresh only if some event depends on it. refresh_all_pages later answers that request.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "lcf/limits.hpp"
#include "runtime/map/game_map.hpp"
#include "support/base/temp_dir.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::event_page;
using test::map_event;
using test::MapBuilder;
using test::MapWorld;

// The id goes into both switch conditions and the flags decide which one counts. With switch_a
// false the page watches through B, unless variable is set, in which case no switch counts.
lcf::EventPage page_on(bool switch_a, std::int32_t switch_id, bool variable = false, std::int32_t variable_id = 1) {
  lcf::EventPage page = event_page();
  page.condition.flags.switch_a = switch_a;
  page.condition.flags.switch_b = !switch_a && !variable;
  page.condition.switch_a_id = switch_id;
  page.condition.switch_b_id = switch_id;
  page.condition.flags.variable = variable;
  page.condition.variable_id = variable_id;
  return page;
}

std::vector<std::int32_t> event_ids(const GameMap& map) {
  std::vector<std::int32_t> ids;
  for (const GameEvent& event : map.events) ids.push_back(event.event_id);
  return ids;
}

// Read beside event_ids: both lists should hold the same ids in the same order after a clone or a
// destroy.
std::vector<std::int32_t> stored_ids(const GameMap& map) {
  std::vector<std::int32_t> ids;
  for (const lcf::Event& event : map.loaded_map.events) ids.push_back(event.id);
  return ids;
}

// A missing entry and an emptied one both come back as an empty list, so a test that must tell
// them apart has to look at the table itself.
std::vector<std::int32_t> watchers(const decltype(GameMap::switch_watchers)& table, std::uint32_t id) {
  const auto found = table.find(id);
  return found == table.end() ? std::vector<std::int32_t>{} : found->second;
}

// Events 1, 2 and 7; 1 and 2 watch switch 3, 1 also variable 7.
struct ThreeEvents {
  MapWorld world;

  ThreeEvents() {
    world.load(MapBuilder(20, 15)
                   .event(map_event(1, 1, 1, {page_on(true, 3), page_on(false, 3), page_on(false, 0, true, 7)}))
                   .event(map_event(2, 2, 2, {event_page(), page_on(true, 3)}))
                   .event(map_event(7, 7, 7))
                   .build());
    // Cleared after loading, so that a true seen later comes from the call under test.
    world.map.need_refresh = false;
  }

  // The copy is placed at (4, 5). A new_id of 0 asks for the next free id, and an empty name keeps
  // the name of the source.
  bool clone(std::int32_t source_map, std::int32_t source_id, std::int32_t new_id, std::string_view name = "") {
    return world.map.clone_event(source_map, source_id, 4, 5, new_id, name, world.file_system, false, "windows-1252",
                                 world.refresh_context(), world.rng, world.log);
  }
};

TEST(MapEventWatch, TablesAndNeedRefresh) {
  ThreeEvents f;
  GameMap& map = f.world.map;
  // Event 1 names switch 3 on two pages, once as A and once as B, but is listed once.
  EXPECT_EQ(watchers(map.switch_watchers, 3), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(watchers(map.variable_watchers, 7), (std::vector<std::int32_t>{1}));

  map.on_switch_changed(4);
  // Id 3 is watched as a switch but not as a variable, so the two tables must not be mixed.
  map.on_variable_changed(3);
  EXPECT_FALSE(map.need_refresh);
  map.on_switch_changed(3);
  EXPECT_TRUE(map.need_refresh);
  map.need_refresh = false;
  map.on_variable_changed(7);
  EXPECT_TRUE(map.need_refresh);

  // A watcher destroyed leaves the others; the emptied list stays.
  ASSERT_TRUE(map.destroy_event(1));
  EXPECT_EQ(watchers(map.switch_watchers, 3), (std::vector<std::int32_t>{2}));
  ASSERT_TRUE(map.destroy_event(2));
  ASSERT_EQ(map.switch_watchers.count(3), 1u);
  EXPECT_TRUE(map.switch_watchers.at(3).empty());
  map.need_refresh = false;
  map.on_switch_changed(3);
  map.on_variable_changed(7);
  EXPECT_FALSE(map.need_refresh);
}

TEST(MapEventWatch, RefreshAllPages) {
  ThreeEvents f;
  GameMap& map = f.world.map;
  ASSERT_EQ(map.find_event(2)->active_page, 0u);
  // Setting the switch here does not go through on_switch_changed, so the test raises need_refresh
  // by hand before each refresh.
  f.world.switches.set(3, true);

  // Off every map nothing is chosen, but the request is taken.
  map.player.map_id = 0;
  map.need_refresh = true;
  map.refresh_all_pages(f.world.refresh_context(), f.world.rng);
  EXPECT_FALSE(map.need_refresh);
  EXPECT_EQ(map.find_event(2)->active_page, 0u);

  map.player.map_id = 1;
  map.need_refresh = true;
  map.refresh_all_pages(f.world.refresh_context(), f.world.rng);
  EXPECT_FALSE(map.need_refresh);
  EXPECT_EQ(map.find_event(2)->active_page, 1u);
  EXPECT_EQ(map.find_event(5), nullptr);
}

TEST(MapEventClone, NewIdAfterTheLastEvent) {
  ThreeEvents f;
  GameMap& map = f.world.map;
  // The last event has id 7, so the copy gets 8. It also joins the watcher lists, as its pages
  // carry the same conditions as event 1.
  ASSERT_TRUE(f.clone(1, 1, 0, "Copy"));
  EXPECT_EQ(event_ids(map), (std::vector<std::int32_t>{1, 2, 7, 8}));
  EXPECT_EQ(stored_ids(map), (std::vector<std::int32_t>{1, 2, 7, 8}));
  const GameEvent& copy = map.events.back();
  EXPECT_EQ(copy.event.name, "Copy");
  EXPECT_EQ(map.loaded_map.events.back().name, "Copy");
  EXPECT_EQ(copy.character.position_x, 4);
  EXPECT_EQ(copy.character.position_y, 5);
  EXPECT_EQ(copy.character.map_id, 1);
  EXPECT_EQ(copy.character.cext_clone_map_id, 1u);
  EXPECT_EQ(copy.character.cext_clone_event_id, 1u);
  EXPECT_EQ(copy.event.pages, map.loaded_map.events[0].pages);
  EXPECT_EQ(watchers(map.switch_watchers, 3), (std::vector<std::int32_t>{1, 2, 8}));
  EXPECT_EQ(watchers(map.variable_watchers, 7), (std::vector<std::int32_t>{1, 8}));
  EXPECT_TRUE(map.need_refresh);
}

TEST(MapEventClone, GivenIdReplacesOrSlotsIn) {
  ThreeEvents f;
  GameMap& map = f.world.map;
  ASSERT_TRUE(f.clone(1, 7, 2));
  EXPECT_EQ(event_ids(map), (std::vector<std::int32_t>{1, 2, 7}));
  EXPECT_EQ(map.find_event(2)->event.name, "EV7");
  EXPECT_EQ(map.find_event(2)->character.position_x, 4);
  EXPECT_EQ(map.loaded_map.events[1].name, "EV7");
  // The replaced event no longer watches anything.
  EXPECT_EQ(watchers(map.switch_watchers, 3), (std::vector<std::int32_t>{1}));

  // Event 2 is by now a copy of 7. Id 5 is unused, so the clone goes between 2 and 7, which keeps
  // both lists sorted by id.
  ASSERT_TRUE(f.clone(1, 2, 5, "Five"));
  EXPECT_EQ(event_ids(map), (std::vector<std::int32_t>{1, 2, 5, 7}));
  EXPECT_EQ(stored_ids(map), (std::vector<std::int32_t>{1, 2, 5, 7}));
}

TEST(MapEventClone, FromAnotherMapFile) {
  ThreeEvents f;
  test::TempDir dir;
  dir.write(f.world.file_system.map_file_name(2, true),
            "<LMU><Map><events><Event id=\"3\"><name>Far</name><x>1</x><y>2</y><pages>"
            "<EventPage id=\"1\"><character_name>Distant</character_name></EventPage>"
            "</pages></Event></events></Map></LMU>");
  f.world.file_system.game_view = *f.world.file_system.root_view.open_archive_view("file://" + dir.path());

  ASSERT_TRUE(f.clone(2, 3, 0));
  const GameEvent& copy = f.world.map.events.back();
  // The new id follows the last event of the current map, 7 + 1, and not id 3 from the source map,
  // which survives only in the clone fields.
  EXPECT_EQ(copy.event_id, 8);
  EXPECT_EQ(copy.event.name, "Far");
  EXPECT_EQ(copy.character.sprite_name, "Distant");
  EXPECT_EQ(copy.character.map_id, 1);
  EXPECT_EQ(copy.character.cext_clone_map_id, 2u);
  EXPECT_EQ(copy.character.cext_clone_event_id, 3u);
}

TEST(MapEventClone, MissingSourceChangesNothing) {
  ThreeEvents f;
  const std::vector<lcf::Event> before = f.world.map.loaded_map.events;
  EXPECT_FALSE(f.clone(1, 4, 0));
  // Event 2 exists, but its replacement has no source. It must still be there afterwards, so the
  // source has to be found before the target is removed.
  EXPECT_FALSE(f.clone(1, 4, 2));
  EXPECT_FALSE(f.clone(2, 1, 0));
  EXPECT_EQ(f.world.map.loaded_map.events, before);
  EXPECT_EQ(event_ids(f.world.map), (std::vector<std::int32_t>{1, 2, 7}));
  EXPECT_FALSE(f.world.map.need_refresh);
}

TEST(MapEventClone, RefusedAtTheCapOrWithoutAFreeId) {
  ThreeEvents f;
  GameMap& map = f.world.map;
  // The next id would be one past the largest std::int32_t, so the clone is refused with a warning
  // instead of overflowing.
  map.loaded_map.events.back().id = std::numeric_limits<std::int32_t>::max();
  EXPECT_FALSE(f.clone(1, 1, 0));
  ASSERT_EQ(f.world.log.records().size(), 1u);
  EXPECT_EQ(f.world.log.records().back().level, lcf::LogLevel::Warning);

  map.loaded_map.events.clear();
  for (std::size_t id = 1; id <= limits::kMaxMapEvents; ++id) {
    map.loaded_map.events.push_back(map_event(static_cast<std::int32_t>(id), 0, 0));
  }
  EXPECT_FALSE(f.clone(1, 1, 0));
  // Id 20000 is not taken, so this would add an event just like the call before. Each refusal logs
  // one record, which makes three in all.
  EXPECT_FALSE(f.clone(1, 1, 20000));
  EXPECT_EQ(map.loaded_map.events.size(), limits::kMaxMapEvents);
  EXPECT_EQ(f.world.log.records().size(), 3u);
  // Replacing an event does not add one.
  EXPECT_TRUE(f.clone(1, 1, 9));
  EXPECT_EQ(map.loaded_map.events.size(), limits::kMaxMapEvents);
}

TEST(MapEventDestroy, TwiceStaysConsistent) {
  ThreeEvents f;
  GameMap& map = f.world.map;
  // The second round destroys an event that is already gone. It still returns true and raises
  // need_refresh, so the result does not tell whether anything was removed.
  for (int round = 0; round < 2; ++round) {
    map.need_refresh = false;
    EXPECT_TRUE(map.destroy_event(2));
    EXPECT_TRUE(map.need_refresh);
    EXPECT_EQ(event_ids(map), (std::vector<std::int32_t>{1, 7}));
    EXPECT_EQ(stored_ids(map), (std::vector<std::int32_t>{1, 7}));
    EXPECT_EQ(watchers(map.switch_watchers, 3), (std::vector<std::int32_t>{1}));
    EXPECT_EQ(map.find_event(2), nullptr);
  }
}

}  // namespace
}  // namespace corvalen::runtime
