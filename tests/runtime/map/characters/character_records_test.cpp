/*
 * Checks character records and the arithmetic on them against numbers worked out by hand. A cell
 * is 256 sub-steps or 16 pixels wide. A step changes the cell first and then counts remaining_step
 * down to 0, so the drawn place trails the cell until end_step finishes the countdown. Finishing a
 * step is also the moment a forced route may end, which gives the character its own move frequency
 * back. The last tests reach the same operations through GameMap, where a CharacterRef is resolved
 * to the player, a vehicle or an event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "runtime/map/characters/game_character.hpp"
#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

TEST(CharacterTables, SpeedColumnsAndTheirEnds) {
  struct Case {
    std::int32_t speed, walk, jump, spin, walk_frames, stand_frames;
  };
  // Speeds are held to 1 to 6: -3 and 0 read the row of 1, and 7 reads the row of 6. The walk
  // column is 2 << speed, so a step of 256 sub-steps takes 256 / 4 = 64 frames at speed 1 and 256
  // / 128 = 2 at speed 6.
  for (const Case& c : std::vector<Case>{{-3, 4, 8, 24, 12, 16},
                                         {0, 4, 8, 24, 12, 16},
                                         {1, 4, 8, 24, 12, 16},
                                         {2, 8, 12, 16, 10, 12},
                                         {3, 16, 16, 12, 8, 10},
                                         {4, 32, 24, 8, 6, 8},
                                         {5, 64, 32, 6, 5, 7},
                                         {6, 128, 64, 4, 4, 6},
                                         {7, 128, 64, 4, 4, 6}}) {
    SCOPED_TRACE(c.speed);
    EXPECT_EQ(walk_step(c.speed), c.walk);
    EXPECT_EQ(jump_step(c.speed), c.jump);
    EXPECT_EQ(spin_period(c.speed), c.spin);
    EXPECT_EQ(walk_frame_period(c.speed), c.walk_frames);
    EXPECT_EQ(stand_frame_period(c.speed), c.stand_frames);
  }
}

TEST(CharacterTables, BaseStopTimeSaturatesForFrequenciesFromASave) {
  // The time is 2 to the power of (9 - frequency): 2^8 = 256 at 1 and 2^2 = 4 at 7. Frequency 8
  // breaks the pattern with 0 instead of 2, so such a character does not wait at all.
  EXPECT_EQ(base_stop_time(1), 256);
  EXPECT_EQ(base_stop_time(7), 4);
  EXPECT_EQ(base_stop_time(8), 0);
  EXPECT_EQ(base_stop_time(0), 512);
  // 9 + 21 = 30 is the last exponent that fits in 32 bits. One lower frequency would need 2^31, so
  // from there on the largest value is returned.
  EXPECT_EQ(base_stop_time(-21), 1 << 30);
  EXPECT_EQ(base_stop_time(-22), 2147483647);
  EXPECT_EQ(base_stop_time(-2147483647 - 1), 2147483647);
}

TEST(CharacterTables, DirectionOffsets) {
  // Directions 0 to 3 are up, right, down and left, with y growing downwards; 4 to 7 are the
  // diagonals, clockwise from up-right.
  const std::vector<std::pair<std::int32_t, std::int32_t>> expected{{0, -1}, {1, 0},  {0, 1},  {-1, 0},
                                                                    {1, -1}, {1, 1},  {-1, 1}, {-1, -1}};
  for (std::int32_t d = 0; d < 8; ++d) {
    EXPECT_EQ(direction_offset(d).dx, expected[d].first) << d;
    EXPECT_EQ(direction_offset(d).dy, expected[d].second) << d;
  }
  // A direction outside 0 to 7 yields no movement instead of reading past the table.
  EXPECT_EQ(direction_offset(8).dx, 0);
  EXPECT_EQ(direction_offset(-1).dy, 0);
}

TEST(ForVehicle, TakesGraphicAndStartCellOfEachKind) {
  lcf::Database db;
  db.system.boat_name = "Boat";
  db.system.boat_index = 1;
  db.system.ship_name = "Ship";
  db.system.ship_index = 2;
  db.system.airship_name = "Air";
  db.system.airship_index = 3;
  lcf::TreeMap tree;
  tree.start.boat_map_id = 4;
  tree.start.boat_x = 5;
  tree.start.boat_y = 6;
  // The ship gets a map but no cell, as the checks below look only at its name and map.
  tree.start.ship_map_id = 7;
  tree.start.airship_map_id = 9;
  tree.start.airship_x = 10;
  tree.start.airship_y = 11;

  const GameVehicle boat = for_vehicle(VehicleKind::Boat, db, tree);
  EXPECT_EQ(boat.sprite_name, "Boat");
  EXPECT_EQ(boat.sprite_id, 1);
  EXPECT_EQ(boat.map_id, 4);
  EXPECT_EQ(boat.position_x, 5);
  EXPECT_EQ(boat.position_y, 6);
  EXPECT_EQ(boat.move_speed, 4);
  EXPECT_EQ(boat.kind(), VehicleKind::Boat);
  EXPECT_EQ(boat.direction, 3);
  EXPECT_EQ(boat.facing, 3);
  EXPECT_EQ(boat.move_frequency, 2);
  // The own frequency starts equal to the current one. It is the value that comes back once a
  // forced route has replaced move_frequency.
  EXPECT_EQ(boat.own_move_frequency, 2);
  EXPECT_EQ(boat.anim_frame, 1);
  EXPECT_TRUE(boat.active);
  EXPECT_TRUE(boat.move_route.repeat);

  EXPECT_EQ(for_vehicle(VehicleKind::Ship, db, tree).sprite_name, "Ship");
  EXPECT_EQ(for_vehicle(VehicleKind::Ship, db, tree).map_id, 7);
  const GameVehicle airship = for_vehicle(VehicleKind::Airship, db, tree);
  EXPECT_EQ(airship.sprite_id, 3);
  EXPECT_EQ(airship.position_y, 11);
  EXPECT_EQ(airship.move_speed, 5);

  // With no kind to look up, the result is a default record that merely faces left, with nothing
  // taken from the database or the tree.
  GameVehicle none;
  none.direction = 3;
  none.facing = 3;
  EXPECT_EQ(for_vehicle(VehicleKind::None, db, tree), none);
}

// Builds a vehicle whose row alone is set; each case then adds the state it is about.
GameVehicle vehicle_at(std::int32_t y) {
  GameVehicle vehicle;
  vehicle.position_y = y;
  return vehicle;
}

TEST(ScreenY, StepsJumpsLoopAndAltitude) {
  GameVehicle still = vehicle_at(10);
  // Row 10 gives 10 * 256 / 16 + 16 = 176, the lower edge of the cell. A scroll of 32 sub-steps
  // takes off 32 / 16 = 2 pixels.
  EXPECT_EQ(screen_y(still, 0, false, 15), 176);
  EXPECT_EQ(screen_y(still, 32, false, 15), 174);

  GameVehicle down = vehicle_at(10);
  down.direction = 2;
  // Half a step is 8 pixels. Moving down it is still above its cell, 176 - 8 = 168; the up-left
  // diagonal puts it below, at 184; moving right leaves the row alone.
  down.remaining_step = 128;
  EXPECT_EQ(screen_y(down, 0, false, 15), 168);
  GameVehicle up = down;
  up.direction = 7;
  EXPECT_EQ(screen_y(up, 0, false, 15), 184);
  GameVehicle sideways = down;
  sideways.direction = 1;
  EXPECT_EQ(screen_y(sideways, 0, false, 15), 176);

  // Half way from cell 10 to cell 12: at the top of the arc.
  GameVehicle jumping = vehicle_at(12);
  jumping.jumping = true;
  jumping.begin_jump_y = 10;
  jumping.remaining_step = 128;
  // The path gives (3072 - 2 * 128) / 16 + 16 = 192, and the top of the arc lifts that by 16
  // pixels. The arc is symmetric: with 200 left, the distance to the nearer end is 256 - 200 = 56.
  EXPECT_EQ(screen_y(jumping, 0, false, 15), 176);
  jumping.remaining_step = 200;  // arc 56 / 8 + 4 = 11
  EXPECT_EQ(screen_y(jumping, 0, false, 15), 172);  // (3072 - 400) / 16 + 16 - 11
  jumping.remaining_step = 20;  // arc (20 / 8) * 2 = 4
  EXPECT_EQ(screen_y(jumping, 0, false, 15), 201);  // (3072 - 40) / 16 + 16 - 4

  // -8 on a looping 15-cell map.
  EXPECT_EQ(screen_y(vehicle_at(0), 24 * 16, true, 15), 232);
  EXPECT_EQ(screen_y(vehicle_at(0), 24 * 16, false, 15), -8);

  GameVehicle flying = vehicle_at(10);
  flying.flying = true;
  // Full altitude is 16 pixels. With 64 still to climb the height is (256 - 64) / 16 = 12, and
  // with 40 still to sink it is 40 / 16 = 2, rounded down.
  EXPECT_EQ(screen_y(flying, 0, false, 15), 160);
  flying.remaining_ascent = 64;
  EXPECT_EQ(screen_y(flying, 0, false, 15), 176 - 12);
  flying.remaining_ascent = 0;
  flying.remaining_descent = 40;
  EXPECT_EQ(screen_y(flying, 0, false, 15), 176 - 2);

  // Values no editor writes saturate.
  GameVehicle far = vehicle_at(2147483647);
  EXPECT_EQ(screen_y(far, -2147483647 - 1, false, 15), 2147483647);
  far.jumping = true;
  far.begin_jump_y = -2147483647 - 1;
  // The jump spans 2^32 - 1 rows; times 2^31 sub-steps that is 2^63 - 2^31, so adding the cell's
  // own term would overflow even 64 bits. The sign of the distance decides which end the result
  // sticks to.
  far.remaining_step = -2147483647 - 1;
  EXPECT_EQ(screen_y(far, 0, false, 15), 2147483647);
  far.remaining_step = 2147483647;
  EXPECT_EQ(screen_y(far, 0, false, 15), -2147483647 - 1);
}

lcf::MoveRoute route_of(std::size_t commands, bool repeat) {
  lcf::MoveRoute route;
  route.move_commands.resize(commands);
  route.repeat = repeat;
  return route;
}

// An index equal to the number of commands means the route has run out. Frequency 8 differs from
// the own frequencies passed by the tests, and the stop count of 9 lets them see it cleared.
GameCharacter forced_character(std::size_t commands, bool repeat, std::int32_t index) {
  GameCharacter character;
  character.move_route = route_of(commands, repeat);
  character.move_route_overwrite = true;
  character.move_route_index = index;
  character.move_frequency = 8;
  character.remaining_step = 256;
  character.stop_count = 9;
  return character;
}

// Mid-step at cell (10, 10), 64 sub-steps to go, in each direction: the
// drawn place lags behind the cell on the axes the direction moves along.
TEST(DrawnPosition, LagsBehindTheCellAlongTheStepAndFollowsTheJumpPath) {
  struct Case {
    std::int32_t direction;
    std::int64_t x;
    std::int64_t y;
  };
  // The cell alone is 10 * 256 = 2560. After a step up, the character is still 64 below it, at y
  // 2624. Direction 8 names no step, so nothing lags.
  for (const Case c : {Case{0, 2560, 2624}, Case{1, 2496, 2560}, Case{2, 2560, 2496}, Case{3, 2624, 2560},
                       Case{4, 2496, 2624}, Case{5, 2496, 2496}, Case{6, 2624, 2496}, Case{7, 2624, 2624},
                       Case{8, 2560, 2560}}) {
    GameCharacter character;
    character.position_x = 10;
    character.position_y = 10;
    character.direction = c.direction;
    character.remaining_step = 64;
    EXPECT_EQ(drawn_x(character), c.x) << "direction " << c.direction;
    EXPECT_EQ(drawn_y(character), c.y) << "direction " << c.direction;
  }
  // A jump from (8, 13) to (10, 10) with 64 sub-steps left, whatever the direction.
  GameCharacter jumping;
  jumping.position_x = 10;
  jumping.position_y = 10;
  jumping.begin_jump_x = 8;
  jumping.begin_jump_y = 13;
  jumping.jumping = true;
  jumping.remaining_step = 64;
  // A direction that disagrees with the jump shows that it plays no part: the lag comes from the
  // begin cell, 2 columns and -3 rows, each times 64.
  jumping.direction = 1;
  EXPECT_EQ(drawn_x(jumping), 2560 - 2 * 64);
  EXPECT_EQ(drawn_y(jumping), 2560 + 3 * 64);
}

TEST(EndStep, MidStepOnlyClearsTheStopCount) {
  GameCharacter character = forced_character(2, false, 2);
  character.jumping = true;
  // 256 - 100 leaves 156. The route is already at its end, index 2 of 2, but it must not be closed
  // before the step itself is over.
  end_step(character, 100, 3);
  EXPECT_EQ(character.remaining_step, 156);
  EXPECT_EQ(character.stop_count, 0);
  EXPECT_TRUE(character.jumping);
  EXPECT_TRUE(character.move_route_overwrite);
  EXPECT_EQ(character.move_route_index, 2);
}

TEST(EndStep, EndOfStepWithAFinishedRoute) {
  // A route that does not repeat ends with the own frequency restored.
  GameCharacter once = forced_character(2, false, 2);
  once.jumping = true;
  // The distance of 300 exceeds the 256 left, and the remainder stops at 0 instead of going
  // negative. The last argument is the own frequency to restore.
  end_step(once, 300, 3);
  EXPECT_EQ(once.remaining_step, 0);
  EXPECT_FALSE(once.jumping);
  EXPECT_EQ(once.move_route_index, 0);
  EXPECT_FALSE(once.move_route_overwrite);
  EXPECT_FALSE(once.move_route_finished);
  EXPECT_EQ(once.move_frequency, 3);
  // The stop time is worked out again from the restored frequency: 2^(9 - 3) = 64.
  EXPECT_EQ(once.max_stop_count, 64);
  EXPECT_EQ(once.stop_count, 0);

  // A repeating one is marked finished and starts over.
  GameCharacter repeating = forced_character(2, true, 2);
  end_step(repeating, 256, 3);
  EXPECT_TRUE(repeating.move_route_overwrite);
  EXPECT_TRUE(repeating.move_route_finished);
  EXPECT_EQ(repeating.move_route_index, 0);
  // The route still holds the character, so its frequency of 8 stays in force.
  EXPECT_EQ(repeating.move_frequency, 8);

  // A route with commands left, or no forced route, is left alone.
  GameCharacter running = forced_character(2, false, 1);
  end_step(running, 256, 3);
  EXPECT_TRUE(running.move_route_overwrite);
  EXPECT_EQ(running.move_route_index, 1);
  // Index 0 of 0 commands would count as run out, so the cleared overwrite flag is what keeps this
  // record untouched.
  GameCharacter free = forced_character(0, false, 0);
  free.move_route_overwrite = false;
  end_step(free, 256, 3);
  EXPECT_FALSE(free.move_route_finished);
  EXPECT_EQ(free.move_frequency, 8);

  // A distance from a save cannot overflow the step.
  GameCharacter far = forced_character(1, true, 0);
  // The smallest value minus the largest does not fit in 32 bits; the step has to come out as
  // finished, at 0.
  far.remaining_step = -2147483647 - 1;
  end_step(far, 2147483647, 3);
  EXPECT_EQ(far.remaining_step, 0);
}

TEST(EndForcedRoute, RestoresFrequencyOnlyWhenARouteRuns) {
  GameCharacter forced = forced_character(1, true, 0);
  forced.move_route_finished = true;
  end_forced_route(forced, 5);
  EXPECT_EQ(forced.move_frequency, 5);
  // Frequency 5 gives 2^(9 - 5) = 16.
  EXPECT_EQ(forced.max_stop_count, 16);
  EXPECT_FALSE(forced.move_route_overwrite);
  EXPECT_FALSE(forced.move_route_finished);

  GameCharacter idle;
  idle.move_frequency = 7;
  idle.max_stop_count = 99;
  // The finished mark is cleared even without a running route, while the frequency and stop time
  // are left alone.
  idle.move_route_finished = true;
  end_forced_route(idle, 5);
  EXPECT_EQ(idle.move_frequency, 7);
  EXPECT_EQ(idle.max_stop_count, 99);
  EXPECT_FALSE(idle.move_route_finished);
}

// A map with two events, the player on map 1 and the boat on map 1, the
// ship elsewhere.
struct CharacterMap {
  GameMap map;

  CharacterMap() {
    map.player.map_id = 1;
    map.player.own_move_frequency = 4;
    map.events.resize(2);
    // An event takes its own frequency from its page, while the player and the vehicles carry
    // theirs in the record. Each value set here differs, so a mix-up would show.
    map.events[0].page_move_frequency = 6;
    map.events[1].page_move_frequency = 7;
    map.boat.map_id = 1;
    map.boat.own_move_frequency = 3;
    map.ship.map_id = 2;
    map.airship.map_id = 1;
    // Every character starts under a finished forced route at frequency 8, which none of them has
    // as its own, so a restored frequency can be told apart.
    for (const CharacterRef ref : all()) {
      GameCharacter& character = *map.character_mut(ref);
      character.move_route_overwrite = true;
      character.move_route_finished = true;
      character.move_frequency = 8;
    }
  }

  static std::vector<CharacterRef> all() {
    return {CharacterRef::player(), CharacterRef::vehicle(VehicleKind::Boat), CharacterRef::vehicle(VehicleKind::Ship),
            CharacterRef::vehicle(VehicleKind::Airship), CharacterRef::event(0), CharacterRef::event(1)};
  }
};

TEST(MapCharacters, ReferencesNameTheirRecordOrNothing) {
  CharacterMap world;
  GameMap& map = world.map;
  // Comparing addresses proves that a reference leads to the stored record itself and not to a
  // copy, so changes made through it last.
  EXPECT_EQ(map.character_mut(CharacterRef::player()), &map.player);
  EXPECT_EQ(map.character_mut(CharacterRef::vehicle(VehicleKind::Ship)), &map.ship);
  EXPECT_EQ(map.character(CharacterRef::event(1)), &map.events[1].character);
  EXPECT_EQ(map.character(CharacterRef::event(2)), nullptr);
  EXPECT_EQ(map.character_mut(CharacterRef::vehicle(VehicleKind::None)), nullptr);
  EXPECT_EQ(map.vehicle(VehicleKind::Airship), &map.airship);
  // A number outside the named kinds must give null, just like None.
  EXPECT_EQ(map.vehicle_mut(static_cast<VehicleKind>(4)), nullptr);

  EXPECT_EQ(map.own_move_frequency(CharacterRef::player()), 4);
  EXPECT_EQ(map.own_move_frequency(CharacterRef::vehicle(VehicleKind::Boat)), 3);
  EXPECT_EQ(map.own_move_frequency(CharacterRef::event(1)), 7);

  // The flag chooses which index is written: true for the forced route, false for the route of the
  // event's page. The 5 and 6 land in separate fields.
  map.set_route_index(true, CharacterRef::event(1), 5);
  map.set_route_index(false, CharacterRef::event(1), 6);
  map.set_route_index(true, CharacterRef::vehicle(VehicleKind::Ship), 7);
  map.set_route_index(false, CharacterRef::player(), 8);  // players have no page route
  map.set_route_index(true, CharacterRef::event(9), 9);   // names nothing
  EXPECT_EQ(map.events[1].character.move_route_index, 5);
  EXPECT_EQ(map.events[1].page_route_index, 6);
  EXPECT_EQ(map.ship.move_route_index, 7);
  EXPECT_EQ(map.player.move_route_index, 0);
}

TEST(MapCharacters, HaltAllMovementKeepsRoutesOfVehiclesOnOtherMaps) {
  CharacterMap world;
  GameMap& map = world.map;
  map.halt_all_movement();
  for (const CharacterRef ref : CharacterMap::all()) {
    const GameCharacter& character = *map.character(ref);
    // The ship is on map 2 while the player is on map 1, so halting must pass it over.
    const bool elsewhere = ref == CharacterRef::vehicle(VehicleKind::Ship);
    EXPECT_EQ(character.move_route_overwrite, elsewhere);
    EXPECT_EQ(character.move_route_finished, elsewhere);
    EXPECT_EQ(character.move_frequency, elsewhere ? 8 : map.own_move_frequency(ref));
  }
  // The stop times follow the restored frequencies: 2^(9 - 4) = 32 for the player and 2^(9 - 7) =
  // 4 for the second event.
  EXPECT_EQ(map.player.max_stop_count, 32);
  EXPECT_EQ(map.events[1].character.max_stop_count, 4);

  // Naming the ship directly ends its route although it is on another map. The 2 expected below is
  // the frequency a vehicle starts with, as the fixture sets none for it.
  map.end_forced_route(CharacterRef::vehicle(VehicleKind::Ship));
  EXPECT_FALSE(map.ship.move_route_overwrite);
  EXPECT_EQ(map.ship.move_frequency, 2);
}

}  // namespace
}  // namespace corvalen::runtime
