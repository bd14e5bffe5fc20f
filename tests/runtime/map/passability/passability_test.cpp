// The step test between two cells: the cell left, the characters in the
// way, the cell entered, jumps, and the static form of the path search.
#include <gtest/gtest.h>

#include "runtime/map/passability/tile_passability.hpp"
#include "support/map/chipset_builder.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

// A 5 x 5 map: the mover (event 1) on (1, 2), event 2 on the target (2, 2),
// the player in the corner.
struct StepWorld {
  test::MapWorld world;

  // Takes the builder by value, so the events are added to a copy of the caller's. A caller may
  // set tiles but must add no events of its own, or mover() and other() would read the wrong ones.
  explicit StepWorld(test::MapBuilder builder = test::MapBuilder(5, 5)) {
    world.load(builder.event(test::map_event(1, 1, 2)).event(test::map_event(2, 2, 2)).build(), 4, 4);
  }

  GameCharacter& mover() { return world.map.events.at(0).character; }
  GameCharacter& other() { return world.map.events.at(1).character; }

  // The cells are passed in and not read from the character; a test that needs it to stand on the
  // start cell must put it there first.
  bool step(CharacterRef ref, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    MapUpdateContext context = world.context();
    return world.map.is_passable(ref, x0, y0, x1, y1, context);
  }
  bool step_right() { return step(CharacterRef::event(0), 1, 2, 2, 2); }
};

struct CollisionCase {
  const char* what;
  void (*change)(GameCharacter& mover, GameCharacter& other);
  bool passes;
};

// The first case changes nothing and is blocked, which gives the passing cases their meaning: each
// opens the way by its own change.
TEST(Passability, EventsInTheWay) {
  const CollisionCase cases[] = {
      {"same layer blocks", [](GameCharacter&, GameCharacter&) {}, false},
      {"another layer passes", [](GameCharacter&, GameCharacter& o) { o.layer = 2; }, true},
      {"overlap forbidden blocks across layers",
       [](GameCharacter&, GameCharacter& o) {
         // On another layer event 2 would let the mover by, so the block comes from the flag.
         o.layer = 0;
         o.overlap_forbidden = true;
       },
       false},
      {"the mover's overlap flag counts too",
       [](GameCharacter& m, GameCharacter& o) {
         o.layer = 2;
         m.overlap_forbidden = true;
       },
       false},
      {"a through event passes", [](GameCharacter&, GameCharacter& o) { o.through = true; }, true},
      {"an inactive event passes", [](GameCharacter&, GameCharacter& o) { o.active = false; }, true},
      {"an inactive mover passes", [](GameCharacter& m, GameCharacter&) { m.active = false; }, true},
      {"a flying mover passes", [](GameCharacter& m, GameCharacter&) { m.flying = true; }, true},
      {"a flying event passes", [](GameCharacter&, GameCharacter& o) { o.flying = true; }, true},
      {"a through mover passes", [](GameCharacter& m, GameCharacter&) { m.through = true; }, true},
  };
  for (const CollisionCase& c : cases) {
    SCOPED_TRACE(c.what);
    StepWorld w;
    c.change(w.mover(), w.other());
    EXPECT_EQ(w.step_right(), c.passes);
  }
}

TEST(Passability, ThePlayerIsNeverStoppedByTheOverlapFlag) {
  StepWorld w;
  // With these two settings event 2 stops a moving event but lets the player through; on layer 1
  // further down it is the shared layer that blocks.
  w.other().layer = 0;
  w.other().overlap_forbidden = true;
  w.world.map.player.position_x = 1;
  w.world.map.player.position_y = 2;
  EXPECT_TRUE(w.step(CharacterRef::player(), 1, 2, 2, 2));
  w.other().layer = 1;
  EXPECT_FALSE(w.step(CharacterRef::player(), 1, 2, 2, 2));
}

TEST(Passability, ThePlayerAndTheVehiclesInTheWay) {
  StepWorld w;
  GameMap& map = w.world.map;
  w.other().position_x = 0;  // the target is free of events
  map.player.position_x = 2;
  map.player.position_y = 2;
  EXPECT_FALSE(w.step_right()) << "the player blocks";
  map.player.vehicle = static_cast<std::int32_t>(VehicleKind::Boat);
  EXPECT_TRUE(w.step_right()) << "a player in a vehicle does not";
  map.player.vehicle = 0;
  map.player.position_x = 4;

  for (const VehicleKind kind : {VehicleKind::Boat, VehicleKind::Ship, VehicleKind::Airship}) {
    SCOPED_TRACE(static_cast<int>(kind));
    GameVehicle& vehicle = *map.vehicle_mut(kind);
    // Compared with the player's map: the vehicle blocks while the two ids match, and the last
    // check passes with the vehicle still on the same cell.
    vehicle.map_id = map.player.map_id;
    vehicle.position_x = 2;
    vehicle.position_y = 2;
    vehicle.layer = 1;
    EXPECT_FALSE(w.step_right()) << "a vehicle on the player's map blocks";
    map.player.position_x = 1;
    map.player.position_y = 2;
    // The event mover above is stopped by all three kinds, so this exception belongs to the
    // player.
    EXPECT_EQ(w.step(CharacterRef::player(), 1, 2, 2, 2), kind == VehicleKind::Airship)
        << "the player on foot walks under the airship only";
    map.player.position_x = 4;
    map.player.position_y = 4;
    // The vehicle keeps its cell but not its map, so it is out of the way when the loop goes on to
    // the next kind.
    vehicle.map_id = map.player.map_id + 1;
    EXPECT_TRUE(w.step_right()) << "a vehicle on another map does not";
  }
}

TEST(Passability, TheAirshipIsNotStoppedByEvents) {
  StepWorld w;
  GameVehicle& airship = *w.world.map.vehicle_mut(VehicleKind::Airship);
  airship.map_id = w.world.map.player.map_id;
  airship.position_x = 1;
  airship.position_y = 2;
  airship.layer = 1;
  // Event 2 is still on the target, on the layer where it stops a moving event.
  EXPECT_TRUE(w.step(CharacterRef::vehicle(VehicleKind::Airship), 1, 2, 2, 2));
}

TEST(Passability, ThePlayerAboardStepsAsTheVehicle) {
  StepWorld w;
  GameMap& map = w.world.map;
  w.other().position_x = 0;
  map.player.position_x = 1;
  map.player.position_y = 2;
  // On foot the step works, so the refusal below comes from being aboard the boat.
  ASSERT_TRUE(w.step(CharacterRef::player(), 1, 2, 2, 2));
  GameVehicle& boat = *map.vehicle_mut(VehicleKind::Boat);
  boat.map_id = map.player.map_id;
  boat.position_x = 1;
  boat.position_y = 2;
  map.player.vehicle = static_cast<std::int32_t>(VehicleKind::Boat);
  map.player.aboard = true;
  // The ground of the test chipset is no water.
  EXPECT_FALSE(w.step(CharacterRef::player(), 1, 2, 2, 2));
  // Set on the boat and not on the player: while aboard, the vehicle's own flag decides the step.
  boat.through = true;
  EXPECT_TRUE(w.step(CharacterRef::player(), 1, 2, 2, 2));
}

TEST(Passability, CellLeftAndCellEntered) {
  // The cell left has upper index 1, the cell entered upper index 2.
  struct SideCase {
    const char* what;
    std::uint8_t left_cell;
    std::uint8_t right_cell;
    bool passes;
  };
  // Leaving to the right asks the start cell for kRight and the target for kLeft, the side it is
  // entered by.
  const SideCase cases[] = {
      {"leaving right and entering from the left", passage::kRight, passage::kLeft, true},
      {"the cell left must open to the right", passage::kLeft, passage::kLeft, false},
      {"the cell entered must open to the left", passage::kRight, passage::kRight, false},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::MapBuilder builder(5, 5);
    builder.upper(1, 2, test::upper_tile(1)).upper(2, 2, test::upper_tile(2));
    StepWorld w(builder);
    // The bytes go into the loaded map's own table, so this comes after the world is built;
    // indices 1 and 2 match the upper_tile numbers above.
    w.world.map.upper_passability.at(1) = c.left_cell;
    w.world.map.upper_passability.at(2) = c.right_cell;
    w.other().position_x = 0;
    EXPECT_EQ(w.step_right(), c.passes);
  }
}

// The jump goes from (1, 2) over event 2 to (3, 2). A landing cell that opens only below is
// enough, although the jump comes from its left: one open side will do even if it does not face
// the start, and none at all refuses.
TEST(Passability, JumpsTestOnlyTheLandingCell) {
  // The start is closed on every side; the landing cell behind event 2
  // opens only below (or not at all).
  for (const std::uint8_t landing : {passage::kDown, std::uint8_t{0x00}}) {
    SCOPED_TRACE(int{landing});
    test::MapBuilder builder(5, 5);
    builder.upper(1, 2, test::upper_tile(1)).upper(3, 2, test::upper_tile(2));
    StepWorld w(builder);
    w.world.map.upper_passability.at(1) = 0x00;
    w.world.map.upper_passability.at(2) = landing;
    MapUpdateContext context = w.world.context();
    EXPECT_FALSE(w.world.map.move_character(CharacterRef::event(0), 1, context));
    const bool lands = landing != 0;
    EXPECT_EQ(w.world.map.jump_to(CharacterRef::event(0), 3, 2, context), lands);
    EXPECT_EQ(w.mover().position_x, lands ? 3 : 1);
    EXPECT_EQ(w.mover().jumping, lands);
  }
}

TEST(Passability, TargetsOutsideTheMapFailEvenPassingThrough) {
  StepWorld w;
  w.mover().position_x = 0;
  // Passing through gets a mover past events, but not past the map's edge: x = -1 fails while (0,
  // 1) inside passes.
  w.mover().through = true;
  EXPECT_FALSE(w.step(CharacterRef::event(0), 0, 2, -1, 2));
  EXPECT_TRUE(w.step(CharacterRef::event(0), 0, 2, 0, 1));
}

TEST(Passability, TileEventsInSelfConflictCollideWithThePlayersLayer) {
  // A below-layer tile event that opens only its top side, between two
  // same-layer events.
  test::MapWorld world;
  // Set before load, which fills the passage table the map reads.
  test::set_upper_passage(world.database, 3, passage::kUp);
  world.load(test::MapBuilder(5, 5)
                 .event(test::map_event(1, 2, 2))
                 .event(test::map_event(2, 2, 1))
                 .event(test::map_event(3, 2, 3))
                 .build(),
             4, 4);
  GameCharacter& tile = world.map.events.at(0).character;
  // Layer 0, no sprite name and tile 3 make it a below-layer tile graphic that reads upper index
  // 3, which opens up alone. Going up matches that side, so the event above does not matter; going
  // down does not match, so the tile collides with event 3 on the player's layer.
  tile.layer = 0;
  tile.sprite_name.clear();
  tile.sprite_id = 3;
  MapUpdateContext context = world.context();
  EXPECT_TRUE(world.map.is_passable(CharacterRef::event(0), 2, 2, 2, 1, context)) << "up leaves by the open side";
  EXPECT_FALSE(world.map.is_passable(CharacterRef::event(0), 2, 2, 2, 3, context)) << "down is in self conflict";
  tile.jumping = true;
  EXPECT_TRUE(world.map.is_passable(CharacterRef::event(0), 2, 2, 2, 3, context)) << "a jump is never";
  // Undone so that the next check depends on the sprite name alone.
  tile.jumping = false;
  tile.sprite_name = "Chest";
  EXPECT_TRUE(world.map.is_passable(CharacterRef::event(0), 2, 2, 2, 3, context)) << "a charset is never";
}

TEST(Passability, StaticTestUpdatesNobodyAndIgnoresListedEvents) {
  StepWorld w;
  const GameMap& map = w.world.map;
  const CharacterRef mover = CharacterRef::event(0);
  const GameCharacter before = w.other();
  EXPECT_FALSE(map.is_passable_static(mover, 1, 2, 2, 2, true, {}, w.world.database));
  // The list holds event ids, not indices: 2 is the event at index 1.
  EXPECT_TRUE(map.is_passable_static(mover, 1, 2, 2, 2, true, {2}, w.world.database));
  EXPECT_TRUE(map.is_passable_static(mover, 1, 2, 2, 2, false, {}, w.world.database));
  EXPECT_EQ(w.other(), before);
}

TEST(Passability, StaticTestLooksAtTileEventsOnTheTargetOnlyWithCharacters) {
  StepWorld w;
  GameCharacter& tile = w.other();
  // Layer 0 keeps event 2 from colliding as a character, so the refusal below comes from its tile,
  // which reads the closed upper index 3. With characters left out, tile events are not looked at
  // and the map's own tiles decide.
  tile.layer = 0;
  tile.sprite_name.clear();
  tile.sprite_id = 3;
  w.world.map.upper_passability.at(3) = 0x00;
  const GameMap& map = w.world.map;
  EXPECT_FALSE(map.is_passable_static(CharacterRef::event(0), 1, 2, 2, 2, true, {}, w.world.database));
  EXPECT_TRUE(map.is_passable_static(CharacterRef::event(0), 1, 2, 2, 2, false, {}, w.world.database));
}

}  // namespace
}  // namespace corvalen::runtime
