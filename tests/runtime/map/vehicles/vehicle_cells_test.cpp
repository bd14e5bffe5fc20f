// Where the player may step off a boat or ship, and where the airship may
// come down.
#include <gtest/gtest.h>

#include "runtime/map/passability/tile_passability.hpp"
#include "support/map/chipset_builder.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

// The cell (2, 2) of a 5 x 5 map has lower chipset index 19 and upper
// index 1; event 1 stands on it.
constexpr std::int32_t kCell = 2;
constexpr std::size_t kCellLower = 19;
constexpr std::size_t kCellUpper = 1;

struct CellWorld {
  test::MapWorld world;

  // The two hooks of a case act at different times: prepare edits the database before the map is
  // loaded from it, while a case's change edits the loaded map. The player starts at (1, 2),
  // directly left of the cell under test.
  explicit CellWorld(void (*prepare)(lcf::Database&)) {
    prepare(world.database);
    world.load(test::MapBuilder(5, 5)
                   .lower(kCell, kCell, test::plain_tile(1))
                   .upper(kCell, kCell, test::upper_tile(1))
                   .event(test::map_event(1, kCell, kCell))
                   .build(),
               1, kCell);
  }

  GameCharacter& event() { return world.map.events.at(0).character; }
};

void plain(lcf::Database&) {}

struct LandingCase {
  const char* what;
  void (*prepare)(lcf::Database&);
  void (*change)(CellWorld&);
  bool lands;
};

TEST(VehicleCells, AirshipLanding) {
  // The fixture's event alone is enough to refuse a landing, so the cases about something else
  // switch it off first. Otherwise they would fail to land for the wrong reason.
  const auto no_event = [](CellWorld& w) { w.event().active = false; };
  const LandingCase cases[] = {
      {"open ground", plain, no_event, true},
      {"an event stands there", plain, [](CellWorld&) {}, false},
      {"terrain without landing", [](lcf::Database& db) { test::terrain_record(db, 1).airship_land = false; }, no_event,
       false},
      {"terrain outside the table", [](lcf::Database& db) { test::set_tile_terrain(db, kCellLower, 7); }, no_event,
       false},
      {"the boat stands there", plain,
       [](CellWorld& w) {
         // With the event gone, the boat is the only thing left on the cell that can refuse the
         // landing.
         w.event().active = false;
         GameVehicle& boat = *w.world.map.vehicle_mut(VehicleKind::Boat);
         boat.map_id = w.world.map.player.map_id;
         boat.position_x = kCell;
         boat.position_y = kCell;
       },
       false},
      {"the ship stands there on another map", plain,
       [](CellWorld& w) {
         w.event().active = false;
         GameVehicle& ship = *w.world.map.vehicle_mut(VehicleKind::Ship);
         // Same cell but a different map id: a vehicle blocks the landing only on the player's own
         // map.
         ship.map_id = w.world.map.player.map_id + 1;
         ship.position_x = kCell;
         ship.position_y = kCell;
       },
       true},
      {"a closed lower tile", [](lcf::Database& db) { test::set_lower_passage(db, kCellLower, 0x00); }, no_event,
       false},
      {"a closed upper tile", [](lcf::Database& db) { test::set_upper_passage(db, kCellUpper, passage::kStar); },
       no_event, false},
      {"one side of each is enough",
       [](lcf::Database& db) {
         // The two layers are open on different sides. Landing asks that each layer have some open
         // side, not that they share one, so up on the lower tile and left on the upper tile are
         // enough.
         test::set_lower_passage(db, kCellLower, passage::kUp);
         test::set_upper_passage(db, kCellUpper, passage::kLeft);
       },
       no_event, true},
  };
  for (const LandingCase& c : cases) {
    SCOPED_TRACE(c.what);
    CellWorld w(c.prepare);
    c.change(w);
    EXPECT_EQ(w.world.map.can_airship_land(kCell, kCell, w.world.database), c.lands);
  }
}

TEST(VehicleCells, AirshipLandsOnWalkableWallPieces) {
  test::MapWorld world;
  // Both cells use the same chipset entry, 6, with the wall flag; only the autotile's second
  // number differs. Piece 20 can be landed on and piece 0 cannot. The last check asks for x 5, one
  // past the final column of a 5-wide map.
  test::set_lower_passage(world.database, 6, passage::kWall);
  world.load(test::MapBuilder(5, 5).lower(1, 1, test::autotile(0, 20)).lower(2, 1, test::autotile(0, 0)).build(), 0, 0);
  EXPECT_TRUE(world.map.can_airship_land(1, 1, world.database));
  EXPECT_FALSE(world.map.can_airship_land(2, 1, world.database));
  EXPECT_FALSE(world.map.can_airship_land(5, 1, world.database));
}

struct FreeCase {
  const char* what;
  std::int32_t player_x;
  std::uint8_t upper;
  std::int32_t event_layer;
  bool free;
};

TEST(VehicleCells, CellFreeForThePlayer) {
  // The player's column decides which side of cell x 2 is tested: from x 1 it is entered by its
  // left side, from x 3 by its right. The event stays active in every case, but on layer 0 it does
  // not stand in the player's way.
  const FreeCase cases[] = {
      {"open", 1, passage::kSides, 0, true},
      {"an event on the player's layer", 1, passage::kSides, 1, false},
      {"entered from the left side", 1, passage::kLeft, 0, true},
      {"not from the right side", 1, passage::kRight, 0, false},
      {"from the right side", 3, passage::kRight, 0, true},
  };
  for (const FreeCase& c : cases) {
    SCOPED_TRACE(c.what);
    CellWorld w(plain);
    // Overwrites the loaded map's own passability entry, so the database keeps its original value.
    // This has to follow the load done in the CellWorld constructor.
    w.world.map.upper_passability.at(kCellUpper) = c.upper;
    w.world.map.player.position_x = c.player_x;
    w.event().layer = c.event_layer;
    EXPECT_EQ(w.world.map.is_cell_free_for_player(kCell, kCell, w.world.database), c.free);
  }
}

TEST(VehicleCells, FreeCellAcrossTheEdgeOfALoopingMap) {
  // From x 0 the cell x 4 lies one step to the left: it is entered by its
  // right side.
  for (const auto& [upper, free] : {std::pair{passage::kRight, true}, std::pair{passage::kLeft, false}}) {
    SCOPED_TRACE(int{upper});
    test::MapWorld world;
    test::set_upper_passage(world.database, 1, upper);
    // The player is loaded at x 0 and the passage is set beforehand, so the map takes it over on
    // loading. Without the horizontal loop the two cells would be four apart instead of
    // neighbours.
    world.load(test::MapBuilder(5, 5).scroll_type(2).upper(4, 2, test::upper_tile(1)).build(), 0, 2);
    EXPECT_EQ(world.map.is_cell_free_for_player(4, 2, world.database), free);
  }
}

TEST(VehicleCells, NoCellOutsideTheMapIsFree) {
  // Valid cells run from 0 to 4 on both axes, so the checks take one column before the first and
  // one row after the last.
  CellWorld w(plain);
  EXPECT_FALSE(w.world.map.is_cell_free_for_player(-1, 0, w.world.database));
  EXPECT_FALSE(w.world.map.is_cell_free_for_player(0, 5, w.world.database));
}

}  // namespace
}  // namespace corvalen::runtime
