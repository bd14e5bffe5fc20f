/*
 * Checks what a teleport keeps, resets and replaces, and which music the map tree then selects.
 * The tests first put the player, vehicles and music into states that differ from the expected
 * result, so that a missed reset shows. Teleporting to the current map leaves its events and music
 * alone, while another map replaces the events and looks up its music through the parent nodes.
 * Aboard a vehicle that music is stored, and leaving the vehicle plays it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

// Sets the name and leaves the other fields at their defaults, since the tests tell tracks apart
// by name.
lcf::Music music(std::string name) {
  lcf::Music result;
  result.name = std::move(name);
  return result;
}

// Map 1: its own music; map 2: the parent's music from node 3 (a field
// theme); map 4: takes the parent's music up to the root; map 5: keeps
// the music that plays; maps 6 and 7: parents of each other.
struct TeleportWorld : test::MapWorld {
  // Music type 2 plays the node's own track and 1 keeps the current one; nodes left at the default
  // ask their parent. Maps 6 and 7 carry the same name, so the result does not depend on where the
  // walk round their cycle stops.
  TeleportWorld() {
    map_tree = test::map_tree({1, 2, 3, 4, 5, 6, 7});
    node(1).music_type = 2;
    node(1).music = music("Town");
    node(2).parent_map = 3;
    node(3).music_type = 2;
    node(3).music = music("Field");
    node(5).music_type = 1;
    node(5).music = music("Ignored");
    node(6).parent_map = 7;
    node(6).music = music("Loop");
    node(7).parent_map = 6;
    node(7).music = music("Loop");
  }
  // The id is used directly as the index, so the tree must hold its entries in id order, with one
  // entry ahead of map 1.
  lcf::MapInfo& node(std::int32_t id) { return map_tree.maps[static_cast<std::size_t>(id)]; }
};

TEST(Teleport, SameMapKeepsEventsAndMusicAndRecentres) {
  TeleportWorld world;
  world.load(test::MapBuilder(40, 30).event(test::map_event(1, 3, 3)).build(), 0, 0);
  ASSERT_EQ(world.map.events.size(), 1u);
  world.system.current_music = music("Town");
  // The event was placed at x = 3, so a reload of the map would undo this move and be noticed.
  world.map.events[0].character.position_x = 9;
  world.map.player.remaining_step = 128;
  world.map.player.total_encounter_rate = 50;
  world.map.player.encounter_stage = 7;
  world.map.player.menu_calling = true;
  // Forget the calls made so far, so that the check below sees what the teleport itself asks for.
  world.audio.calls.clear();

  world.teleport(1, 20, 12, test::MapBuilder(20, 15).build());

  ASSERT_EQ(world.map.events.size(), 1u);
  EXPECT_EQ(world.map.events[0].character.position_x, 9);
  EXPECT_EQ(world.map.loaded_map.width, 40);  // the map passed in is dropped
  EXPECT_TRUE(world.audio.calls.empty());
  EXPECT_EQ(world.system.current_music.name, "Town");
  EXPECT_EQ(world.map.player.position_x, 20);
  EXPECT_EQ(world.map.player.position_y, 12);
  EXPECT_EQ(world.map.player.remaining_step, 0);
  EXPECT_EQ(world.map.player.total_encounter_rate, 0);
  EXPECT_EQ(world.map.player.encounter_stage, 0);
  EXPECT_FALSE(world.map.player.menu_calling);
  // The view starts 9 cells left of the player and 7 above, in units of 256 per cell: 5120 - 2304
  // = 2816 is column 11, and 3072 - 1792 = 1280 is row 5.
  EXPECT_EQ(world.map.map_info.position_x, 20 * 256 - 2304);
  EXPECT_EQ(world.map.map_info.position_y, 12 * 256 - 1792);
}

TEST(Teleport, AnotherMapIsSetUpWithItsPanAndMusic) {
  TeleportWorld world;
  world.load(test::MapBuilder(20, 15).event(test::map_event(1, 3, 3)).build(), 0, 0);
  world.map.player.pan_current_x = world.map.player.pan_finish_x = 0;
  world.map.player.pan_speed = 2;
  world.map.player.anim_frame = 3;
  world.map.player.anim_count = 5;
  world.map.player.jumping = true;
  world.map.player.vehicle = 2;
  world.map.ship.remaining_step = 64;

  world.teleport(2, 4, 5, test::MapBuilder(30, 20).event(test::map_event(2, 1, 1)).event(test::map_event(3, 2, 2)).build(),
                 416, 240);

  EXPECT_EQ(world.map.loaded_map.width, 30);
  ASSERT_EQ(world.map.events.size(), 2u);
  EXPECT_EQ(world.map.events[0].event_id, 2);
  EXPECT_EQ(world.map.player.map_id, 2);
  // The ship the party rides comes along.
  EXPECT_EQ(world.map.ship.map_id, 2);
  EXPECT_EQ(world.map.ship.position_x, 4);
  EXPECT_EQ(world.map.ship.position_y, 5);
  EXPECT_EQ(world.map.ship.remaining_step, 0);
  // A 416-pixel screen: 13 cells to the middle.
  EXPECT_EQ(world.map.player.pan_current_x, 12 * 256);
  EXPECT_EQ(world.map.player.pan_finish_x, 12 * 256);
  // At 16 pixels a cell, 240 pixels make 15 rows, with 7 above the player: 7 * 256 = 1792. The 26
  // columns leave 12 to the left in the same way.
  EXPECT_EQ(world.map.player.pan_current_y, 1792);
  EXPECT_DOUBLE_EQ(world.map.player.pan_smooth_x, 12 * 256);
  EXPECT_EQ(world.map.player.pan_speed, 16);
  EXPECT_EQ(world.map.player.anim_frame, 1);
  EXPECT_EQ(world.map.player.anim_count, 0);
  EXPECT_FALSE(world.map.player.jumping);
  EXPECT_EQ(world.system.current_music.name, "Field");
}

// The old map differs from the default in size, chipset and events, so nothing left over from it
// could pass. The player still arrives on map 4.
TEST(Teleport, MissingMapGivesTheDefaultEmptyMap) {
  TeleportWorld world;
  world.load(test::MapBuilder(40, 30).chipset(2).event(test::map_event(1, 3, 3)).build(), 0, 0);
  world.teleport(4, 2, 2);
  EXPECT_EQ(world.map.loaded_map.width, 20);
  EXPECT_EQ(world.map.loaded_map.height, 15);
  EXPECT_EQ(world.map.loaded_map.chipset_id, 1);
  EXPECT_TRUE(world.map.events.empty());
  EXPECT_EQ(world.map.player.map_id, 4);
}

TEST(MapMusic, InheritanceAndTheNodesThatPlayNothing) {
  struct Case {
    std::int32_t map_id;
    std::string playing;
  };
  for (const Case& c : std::vector<Case>{{1, "Town"},
                                         {2, "Field"},
                                         {4, "Before"},  // all the way to the root: nothing
                                         {5, "Before"},  // no change
                                         {6, "Loop"},    // the cycle ends the walk
                                         {99, "Before"}}) {
    SCOPED_TRACE(c.map_id);
    TeleportWorld world;
    world.system.current_music = music("Before");
    // The music lookup needs just the player's map id and the tree, so no map is loaded. Id 99 has
    // no node and leaves the music alone.
    world.map.player.map_id = c.map_id;
    world.map.play_map_music(world.map_tree, world.system, {world.audio, world.file_system, world.log, world.sound_files});
    EXPECT_EQ(world.system.current_music.name, c.playing);
  }
}

TEST(MapMusic, AboardTheMapMusicWaitsForTheLanding) {
  TeleportWorld world;
  world.load(test::MapBuilder(20, 15).build(), 0, 0);
  world.system.current_music = music("Airship");
  world.map.player.aboard = true;
  world.map.player.vehicle = 3;
  world.map.player.flying = true;
  world.map.player.move_speed = 5;
  world.map.player.preboard_move_speed = 3;
  world.map.airship.flying = true;
  world.map.airship.remaining_descent = 9;
  world.map.airship.direction = world.map.airship.facing = 1;
  world.audio.calls.clear();

  // The teleport replaces the music remembered for the landing, not the one that plays, and makes
  // no audio call.
  world.teleport(2, 1, 1, test::MapBuilder(20, 15).build());
  EXPECT_EQ(world.system.current_music.name, "Airship");
  EXPECT_EQ(world.system.before_vehicle_music.name, "Field");
  EXPECT_TRUE(world.audio.calls.empty());

  world.map.leave_vehicle_now(world.system, {world.audio, world.file_system, world.log, world.sound_files});
  EXPECT_EQ(world.system.current_music.name, "Field");
  EXPECT_FALSE(world.map.player.aboard);
  EXPECT_TRUE(world.map.player.unboarding);
  EXPECT_FALSE(world.map.player.flying);
  EXPECT_EQ(world.map.player.vehicle, 0);
  EXPECT_EQ(world.map.player.move_speed, 3);
  EXPECT_FALSE(world.map.airship.flying);
  EXPECT_EQ(world.map.airship.remaining_descent, 0);
  // Leaving turns the airship from right (1) to left (3), in direction and facing alike.
  EXPECT_EQ(world.map.airship.direction, 3);
  EXPECT_EQ(world.map.airship.facing, 3);

  // Only while aboard.
  world.system.before_vehicle_music = music("Other");
  world.map.player.unboarding = false;
  // The party is no longer aboard, so this second call must change nothing: "Other" stays unplayed
  // and the unboarding flag stays off.
  world.map.leave_vehicle_now(world.system, {world.audio, world.file_system, world.log, world.sound_files});
  EXPECT_EQ(world.system.current_music.name, "Field");
  EXPECT_FALSE(world.map.player.unboarding);
}

}  // namespace
}  // namespace corvalen::runtime
