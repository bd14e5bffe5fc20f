/*
 * Covers the state a map takes from its chipset, its file and the map tree. The tests fill a small
 * database or tree, run the map's setup and read the fields and lookups that result. Terrain
 * lookups go from tile id to chipset index to terrain table, with fixed answers outside the map or
 * past a table. The tree tests follow parent links for permissions and battle backgrounds, which
 * must end even when the links form a cycle.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "lcf/limits.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::MapBuilder;
using test::MapWorld;

// One value fills both passability tables, so a single entry reveals which chipset a map took it
// from.
lcf::Chipset chipset_with(std::int32_t id, std::uint8_t pass, std::int32_t animation_type) {
  lcf::Chipset chipset;
  chipset.id = id;
  chipset.passable_data_lower = lcf::Bytes(lcf::Chipset::kLowerTiles, pass);
  chipset.passable_data_upper = lcf::Bytes(lcf::Chipset::kUpperTiles, pass);
  chipset.animation_type = animation_type;
  chipset.animation_speed = 1;
  // Each terrain entry equals its own index, so a terrain lookup gives back the chipset index it
  // used.
  for (std::size_t i = 0; i < chipset.terrain_data.size(); ++i) chipset.terrain_data[i] = static_cast<std::int16_t>(i);
  return chipset;
}

// The tests place nodes so that a node's position in the list equals its id, which lets them reach
// map n as maps[n].
lcf::MapInfo node(std::int32_t id, std::int32_t parent) {
  lcf::MapInfo info;
  info.id = id;
  info.parent_map = parent;
  return info;
}

TEST(MapTileset, ChangeTakesTheChipsetAndZeroTheMapsOwn) {
  MapWorld world;
  world.database.chipsets = {chipset_with(1, 1, 0), chipset_with(2, 2, 1)};
  world.load(MapBuilder(20, 15).chipset(1).build());
  GameMap& map = world.map;
  ASSERT_EQ(map.current_chipset, 1);

  map.change_tileset(2, world.database);
  EXPECT_EQ(map.current_chipset, 2);
  EXPECT_EQ(map.map_info.chipset_id, 2);
  EXPECT_EQ(map.lower_passability, std::vector<std::uint8_t>(162, 2));
  EXPECT_EQ(map.chipset_animation_type, 1);
  EXPECT_TRUE(map.chipset_animation_fast);

  // Passing 0 asks for the map's own chipset. The field then holds the resolved id, 1, and not the
  // 0 that was passed.
  map.change_tileset(0, world.database);
  EXPECT_EQ(map.current_chipset, 1);
  EXPECT_EQ(map.map_info.chipset_id, 1);
  EXPECT_EQ(map.upper_passability, std::vector<std::uint8_t>(144, 1));
}

TEST(MapTileset, IdPastTheTableKeepsTablesAndAnswersTerrainOne) {
  MapWorld world;
  world.database.chipsets = {chipset_with(1, 3, 0)};
  world.load(MapBuilder(20, 15).build());
  GameMap& map = world.map;
  // A plain map is filled with tile 5000, whose chipset index is 18.
  ASSERT_EQ(map.terrain_id_at(0, 0, world.database), 18);

  // The list holds one chipset, so id 5 finds nothing. The requested id is still recorded, but
  // current_chipset becomes 0, passability keeps its former values and terrain answers 1.
  map.change_tileset(5, world.database);
  EXPECT_EQ(map.current_chipset, 0);
  EXPECT_EQ(map.map_info.chipset_id, 5);
  EXPECT_EQ(map.lower_passability, std::vector<std::uint8_t>(162, 3));
  EXPECT_EQ(map.terrain_id_at(0, 0, world.database), 1);
}

TEST(MapTileset, ShortPassabilityTablesPassOnMissingTiles) {
  MapWorld world;
  // 100 of 162 lower entries and 10 of 144 upper ones are given. The rest is padded with 15, so
  // the checks sit on the last given entry and the first padded one.
  world.database.chipsets[0].passable_data_lower = lcf::Bytes(100, 3);
  world.database.chipsets[0].passable_data_upper = lcf::Bytes(10, 4);
  world.load(MapBuilder(20, 15).build());
  const GameMap& map = world.map;
  ASSERT_EQ(map.lower_passability.size(), 162u);
  ASSERT_EQ(map.upper_passability.size(), 144u);
  EXPECT_EQ(map.lower_passability[99], 3);
  EXPECT_EQ(map.lower_passability[100], 15);
  EXPECT_EQ(map.upper_passability[9], 4);
  EXPECT_EQ(map.upper_passability[10], 15);
}

TEST(MapTerrain, LoopingAxesWrapAndOutsideReadsIndexZero) {
  MapWorld world;
  world.database.chipsets = {chipset_with(1, 15, 0)};
  // Scroll type 2 loops the horizontal axis. x = -1 wraps to column 19, where tile 5001 gives
  // index 18 + 1 = 19; x = 20 wraps to column 0, where 5002 gives 20.
  const lcf::Map looping = MapBuilder(20, 15).scroll_type(2).lower(19, 0, 5001).lower(0, 3, 5002).build();
  world.load(looping);
  const lcf::Database& db = world.database;
  EXPECT_EQ(world.map.terrain_id_at(-1, 0, db), 19);
  EXPECT_EQ(world.map.terrain_id_at(20, 3, db), 20);
  // The vertical axis does not loop: outside reads chipset index 0.
  EXPECT_EQ(world.map.terrain_id_at(0, -1, db), 0);

  // The same tile without looping: x = -1 is now outside and reads index 0, while column 19 itself
  // still gives 19.
  world.load(MapBuilder(20, 15).lower(19, 0, 5001).build());
  EXPECT_EQ(world.map.terrain_id_at(-1, 0, db), 0);
  EXPECT_EQ(world.map.terrain_id_at(19, 0, db), 19);
}

TEST(MapTerrain, LowerSubstitutionAndTileKinds) {
  MapWorld world;
  world.database.chipsets = {chipset_with(1, 15, 0)};
  world.load(MapBuilder(4, 1).lower(0, 0, 5001).lower(1, 0, 2500).lower(2, 0, 4120).lower(3, 0, 3100).build());
  GameMap& map = world.map;
  // Set after the load, because setting up a map puts the identity table back. Entry 1 is the one
  // used by tile 5001.
  map.map_info.lower_tiles[1] = 40;
  const lcf::Database& db = world.database;
  EXPECT_EQ(map.terrain_id_at(0, 0, db), 58);  // index 19 replaced by 40, plus 18
  EXPECT_EQ(map.terrain_id_at(1, 0, db), 2);   // animated tiles ignore the table
  EXPECT_EQ(map.terrain_id_at(2, 0, db), 8);   // 6 + 120 / 50
  EXPECT_EQ(map.terrain_id_at(3, 0, db), 5);   // 3 + 100 / 50

  // A terrain table shorter than the index answers 1.
  world.database.chipsets[0].terrain_data.resize(20);
  // The substituted index is 58, well past the 20 entries left.
  EXPECT_EQ(map.terrain_id_at(0, 0, db), 1);
}

TEST(MapTiles, RectangleReadsRowByRowWithZeroOutside) {
  MapWorld world;
  world.load(MapBuilder(3, 2).lower(1, 0, 5001).upper(2, 1, 10005).build());
  const GameMap& map = world.map;
  EXPECT_EQ(map.tile_ids_in_rect(0, 0, 3, 1, 0), (std::vector<std::int32_t>{5000, 5001, 5000}));
  // Upper tiles are reported 162 below their stored id, so 10005 reads as 9843. The rectangle
  // starts on the map's last cell, which leaves its other three cells outside as 0.
  EXPECT_EQ(map.tile_ids_in_rect(2, 1, 2, 2, 1), (std::vector<std::int32_t>{10005 - 162, 0, 0, 0}));
  // Starting at (-1, -1), just the fourth cell falls on the map, at (0, 0).
  EXPECT_EQ(map.tile_ids_in_rect(-1, -1, 2, 2, 0), (std::vector<std::int32_t>{0, 0, 0, 5000}));
  EXPECT_TRUE(map.tile_ids_in_rect(0, 0, 0, 5, 0).empty());
  EXPECT_TRUE(map.tile_ids_in_rect(0, 0, 5, -1, 0).empty());
}

TEST(MapTiles, HugeRectangleStopsAtTheVariableCap) {
  MapWorld world;
  world.load(MapBuilder(3, 2).build());
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // The right edge would be near twice the 32-bit maximum, and the cell count far beyond that. The
  // result must stop at the cap without the arithmetic overflowing or the loop running through the
  // full area.
  const auto tiles = world.map.tile_ids_in_rect(kMax - 1, 0, kMax, kMax, 0);
  EXPECT_EQ(tiles.size(), static_cast<std::size_t>(limits::kMaxVariableId));
}

TEST(MapSetup, EncounterRateFromTheNodeElse25) {
  MapWorld world;
  world.map_tree.maps[1].encounter_steps = 40;
  world.load(MapBuilder(20, 15).build());
  EXPECT_EQ(world.map.map_info.encounter_steps, 40);
  EXPECT_EQ(world.map.default_encounter_rate(world.map_tree), 40);

  // The new tree is made for map 2, so the loaded map finds no node and gets 25.
  world.map_tree = test::map_tree({2});
  world.load(MapBuilder(20, 15).build());
  EXPECT_EQ(world.map.map_info.encounter_steps, 25);
}

TEST(MapSetup, SaveCountersFollowTheEngine) {
  struct Case {
    std::int32_t flags;
    std::int32_t count_2k;
    std::int32_t count_2k3;
    std::int32_t expected;
  };
  // The 2003 engine takes the second counter, 9, unless it is 0, and then falls back to the first,
  // 4. The 2000 engine takes the first even when the second is set.
  for (const Case& c : {Case{engine_flags::kRpg2003, 4, 9, 9}, Case{engine_flags::kRpg2003, 4, 0, 4},
                        Case{engine_flags::kRpg2000, 4, 9, 4}}) {
    MapWorld world;
    world.engine_flags = c.flags;
    world.database.system.save_count = 12;
    world.load(MapBuilder(20, 15).save_counts(c.count_2k, c.count_2k3).build());
    EXPECT_EQ(world.map.player.map_save_count, c.expected) << c.flags << " " << c.count_2k3;
    EXPECT_EQ(world.map.player.database_save_count, 12);
  }
}

TEST(MapSetup, SetUpDropsOverridesAndSetsTheFollowFlags) {
  MapWorld world;
  // Leftovers from an earlier map: values that setup has to clear, and a pending flag set to false
  // so that setup must raise it.
  world.map.map_info.parallax_name = "Old";
  world.map.map_info.parallax_horz_speed = 3;
  world.map.map_info.lower_tiles[0] = 9;
  world.map.panorama_reset_pending = false;
  world.load(MapBuilder(20, 15).scroll_type(1).build());
  EXPECT_TRUE(world.map.map_info.parallax_name.empty());
  EXPECT_EQ(world.map.map_info.parallax_horz_speed, 0);
  EXPECT_EQ(world.map.map_info.lower_tiles, lcf::identity_tile_table());
  EXPECT_TRUE(world.map.panorama_reset_pending);
  EXPECT_TRUE(world.map.panorama_follows_x);
  EXPECT_FALSE(world.map.panorama_follows_y);
}

// Teleport, escape and save settings: 0 as the parent, 1 allowed, 2 forbidden.
void set_permissions(lcf::MapInfo& info, std::int32_t teleport, std::int32_t escape, std::int32_t save) {
  info.teleport = teleport;
  info.escape = escape;
  info.save = save;
}

// Teleport, escape and save allowed after a map is set up on `map_id`.
std::array<bool, 3> permissions_on(MapWorld& world, std::int32_t map_id) {
  // The id comes before setup, which looks up the permissions in the tree by the player's map. The
  // refresh context is kept in a local so that it outlives the setup call that uses it.
  world.map.player.map_id = map_id;
  const auto refresh = world.refresh_context();
  world.map.setup(MapBuilder(20, 15).build(), world.setup_context(refresh));
  return {world.system.teleport_allowed, world.system.escape_allowed, world.system.save_allowed};
}

TEST(MapTreeWalk, PermissionsInheritUpTheTree) {
  MapWorld world;
  world.map_tree.maps = {node(0, 0), node(1, 0), node(2, 1), node(3, 2)};
  set_permissions(world.map_tree.maps[1], 2, 1, 1);
  set_permissions(world.map_tree.maps[2], 0, 1, 0);
  set_permissions(world.map_tree.maps[3], 0, 0, 2);
  // From map 3, teleport passes 0 on maps 3 and 2 and meets 2 on map 1: forbidden. Escape stops at
  // the 1 on map 2: allowed. Save is settled by the 2 on map 3 itself.
  EXPECT_EQ(permissions_on(world, 3), (std::array{false, true, false}));
  // A map without a node allows all three.
  EXPECT_EQ(permissions_on(world, 9), (std::array{true, true, true}));
}

TEST(MapTreeWalk, CyclesEndEveryWalk) {
  MapWorld world;
  // Maps 1 and 2 are each other's parent; map 3 is its own.
  world.map_tree.maps = {node(0, 0), node(1, 2), node(2, 1), node(3, 3)};
  set_permissions(world.map_tree.maps[1], 0, 2, 0);
  set_permissions(world.map_tree.maps[2], 2, 0, 0);
  // Teleport is 0 on map 1 and forbidden by map 2; escape is forbidden on map 1 itself. Save is 0
  // on both, so the walk comes back to its start and falls back to allowed.
  EXPECT_EQ(permissions_on(world, 1), (std::array{false, false, true}));

  BattleRequest request{.background_name = "Kept"};
  world.map.fill_battle_setup(request, world.database, world.map_tree);
  // Neither map in the cycle names a background, so the walk ends with the request's name
  // untouched.
  EXPECT_EQ(request.background_name, "Kept");
  EXPECT_EQ(request.terrain_id, 1);

  // Type 2 makes a node supply its own name. Map 1 has type 0 and reaches this one through its
  // parent link.
  world.map_tree.maps[2].background_type = 2;
  world.map_tree.maps[2].background_name = "Desert";
  world.map.fill_battle_setup(request, world.database, world.map_tree);
  EXPECT_EQ(request.background_name, "Desert");

  // Map 3 is its own parent, so the walk ends there and cannot reach the name set on map 2.
  world.map.player.map_id = 3;
  request.background_name = "Kept";
  world.map.fill_battle_setup(request, world.database, world.map_tree);
  EXPECT_EQ(request.background_name, "Kept");
}

TEST(MapTreeWalk, TerrainBackgroundStopsTheWalk) {
  MapWorld world;
  world.map_tree.maps = {node(0, 0), node(1, 0), node(2, 1)};
  world.map_tree.maps[1].background_type = 2;
  world.map_tree.maps[1].background_name = "Forest";
  // Type 1 ends the search without a name, so the parent's Forest is not used until this node
  // changes to 0, which passes the question up.
  world.map_tree.maps[2].background_type = 1;
  world.map.player.map_id = 2;
  BattleRequest request{.background_name = "Kept"};
  world.map.fill_battle_setup(request, world.database, world.map_tree);
  EXPECT_EQ(request.background_name, "Kept");
  world.map_tree.maps[2].background_type = 0;
  world.map.fill_battle_setup(request, world.database, world.map_tree);
  EXPECT_EQ(request.background_name, "Forest");
}

}  // namespace
}  // namespace corvalen::runtime
