// Boarding and leaving, the airship's take-off and landing, and the
// vehicles' own update.
#include <gtest/gtest.h>

#include <cstdint>

#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t kBoat = static_cast<std::int32_t>(VehicleKind::Boat);
constexpr std::int32_t kShip = static_cast<std::int32_t>(VehicleKind::Ship);
constexpr std::int32_t kAirship = static_cast<std::int32_t>(VehicleKind::Airship);

// A 10 x 5 map with the player at (2, 2) facing right; upper tile 10001
// is open on every side but the right.
struct VehicleWorld : test::MapWorld {
  explicit VehicleWorld(const test::MapBuilder& builder = test::MapBuilder(10, 5)) {
    // Clearing bit 0x04 from 0x0F leaves 0x0B, which closes the right side. Entry 1 belongs to
    // tile 10001, and the edit must come before load().
    database.chipsets[0].passable_data_upper[1] = 0x0F & ~0x04;
    database.system.boat_music.name = "Boat";
    database.system.airship_music.name = "Airship";
    load(builder.build(), 2, 2);
    map.player.direction = 1;
    map.player.facing = 1;
    // Gives the tests a known tune to find again once the player has left the vehicle.
    system.current_music.name = "Field";
  }

  // The default map id 1 is the player's map, so a vehicle counts as present unless a test passes
  // another id.
  static void place(GameVehicle& vehicle, std::int32_t x, std::int32_t y, std::int32_t map_id = 1) {
    vehicle.map_id = map_id;
    vehicle.position_x = x;
    vehicle.position_y = y;
  }
  // Stands for a press of the decision key and tells whether the player started to board, leave,
  // take off or land.
  bool decide() {
    MapUpdateContext frame = context();
    return map.enter_exit_vehicle(frame);
  }
  void frames(std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) update_characters();
  }
};

TEST(Vehicles, BoardingTheVesselInFront) {
  struct Case {
    const char* name;
    bool boat;
    bool ship;
    std::int32_t vessel_map;
    bool blocked_exit;
    std::int32_t boarded;
  };
  // With both vessels on (3, 2) the ship wins. In the last case the boat is within reach, but the
  // player's own tile is closed to the right, so the step toward it is refused.
  const Case cases[] = {
      {"the boat", true, false, 1, false, kBoat},
      {"the ship before the boat", true, true, 1, false, kShip},
      {"a boat on another map", true, false, 2, false, 0},
      {"an exit the tile refuses", true, false, 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::MapBuilder builder(10, 5);
    if (c.blocked_exit) builder.upper(2, 2, 10001);
    VehicleWorld world(builder);
    if (c.boat) VehicleWorld::place(world.map.boat, 3, 2, c.vessel_map);
    if (c.ship) VehicleWorld::place(world.map.ship, 3, 2, c.vessel_map);
    EXPECT_EQ(world.decide(), c.boarded != 0);
    EXPECT_EQ(world.map.player.vehicle, c.boarded);
    EXPECT_EQ(world.map.player.boarding, c.boarded != 0);
    // A cell is 256 units and the default speed 4 covers 32 a frame, so 8 frames complete the step
    // onto the vessel. The player counts as boarding during it and as aboard only after it.
    world.frames(8);
    EXPECT_EQ(world.map.player.position_x, c.boarded != 0 ? 3 : 2);
    EXPECT_EQ(world.map.player.aboard, c.boarded != 0);
    if (c.boarded == 0) continue;
    EXPECT_FALSE(world.map.player.boarding);
    EXPECT_EQ(world.map.player.facing, 3);
    EXPECT_EQ(world.map.player.move_speed, world.map.vehicle(static_cast<VehicleKind>(c.boarded))->move_speed);
  }
}

TEST(Vehicles, RidingAndLeavingTheBoat) {
  VehicleWorld world;
  VehicleWorld::place(world.map.boat, 3, 2);
  // Differs from the default speed, so the check after leaving shows that the walking speed from
  // before the ride comes back.
  world.map.player.move_speed = 3;
  ASSERT_TRUE(world.decide());
  // The music changes with the decision itself, before the step onto the boat has begun, and the
  // old tune is set aside for the return.
  EXPECT_EQ(world.system.current_music.name, "Boat");
  EXPECT_EQ(world.system.before_vehicle_music.name, "Field");
  world.frames(16);
  ASSERT_TRUE(world.map.player.aboard);

  // The boat follows the player and is updated with it.
  world.map.player.direction = 1;
  world.update_characters();
  EXPECT_EQ(world.map.boat.position_x, 3);
  EXPECT_TRUE(world.map.boat.processed);

  // Points the player at (4, 2), the cell to step off onto; the boat stays behind at x 3.
  world.map.player.direction = 1;
  ASSERT_TRUE(world.decide());
  EXPECT_EQ(world.map.player.vehicle, 0);
  EXPECT_FALSE(world.map.player.aboard);
  EXPECT_TRUE(world.map.player.unboarding);
  EXPECT_EQ(world.map.player.move_speed, 3);
  EXPECT_EQ(world.map.boat.facing, 3);
  EXPECT_EQ(world.system.current_music.name, "Field");
  world.frames(16);
  EXPECT_EQ(world.map.player.position_x, 4);
  EXPECT_EQ(world.map.boat.position_x, 3);
  EXPECT_FALSE(world.map.player.unboarding);
}

TEST(Vehicles, AirshipTakesOffInThirtyTwoFrames) {
  VehicleWorld world;
  // The airship is boarded from the player's own cell, unlike the boat and the ship, which lie in
  // front.
  VehicleWorld::place(world.map.airship, 2, 2);
  ASSERT_TRUE(world.decide());
  EXPECT_EQ(world.map.player.vehicle, kAirship);
  EXPECT_TRUE(world.map.player.flying);
  EXPECT_TRUE(world.map.airship.flying);
  EXPECT_EQ(world.system.current_music.name, "Airship");

  // The direction is held through the whole take-off. It must have no effect until the ascent is
  // over, and then move the player on the very next frame.
  world.input.dir4 = 6;
  for (std::int32_t frame = 1; frame <= 32; ++frame) {
    world.update_characters();
    // The height left falls by 8 a frame: 248 after the first frame, 0 after the 32nd.
    EXPECT_EQ(world.map.airship.remaining_ascent, 256 - 8 * frame);
    // The key is not tried on frame 32, because by then the ascent is done and a press would start
    // the landing.
    if (frame < 32) {
      EXPECT_FALSE(world.decide()) << "the decision key waits during the take-off";
    }
  }
  EXPECT_EQ(world.map.player.position_x, 2);
  world.update_characters();
  EXPECT_EQ(world.map.player.position_x, 3);
}

TEST(Vehicles, AirshipLandsWhereTheTerrainAllows) {
  for (const bool landing_allowed : {true, false}) {
    SCOPED_TRACE(landing_allowed);
    VehicleWorld world;
    world.database.terrains[0].airship_land = landing_allowed;
    VehicleWorld::place(world.map.airship, 2, 2);
    world.map.player.move_speed = 2;
    ASSERT_TRUE(world.decide());
    // The take-off has to finish first, since a decision during it is refused.
    world.frames(32);
    ASSERT_TRUE(world.decide());
    // The descent begins over any terrain; whether the airship may land is settled only when it
    // reaches the ground.
    EXPECT_EQ(world.map.airship.remaining_descent, 256);
    // After 31 of the 32 frames it is still in the air in both cases, and the next update decides.
    world.frames(31);
    EXPECT_TRUE(world.map.airship.flying);
    world.update_characters();
    EXPECT_EQ(world.map.airship.flying, !landing_allowed);
    EXPECT_EQ(world.map.player.flying, !landing_allowed);
    EXPECT_EQ(world.map.player.aboard, !landing_allowed);
    if (landing_allowed) {
      EXPECT_EQ(world.map.player.vehicle, 0);
      EXPECT_EQ(world.map.player.facing, 2);
      EXPECT_EQ(world.map.player.move_speed, 2);
      EXPECT_EQ(world.map.airship.facing, 3);
      EXPECT_EQ(world.system.current_music.name, "Field");
    } else {
      // A refused landing turns into a complete new ascent, with the player still aboard.
      EXPECT_EQ(world.map.airship.remaining_ascent, 256);
      EXPECT_EQ(world.map.player.vehicle, kAirship);
    }
  }
}

TEST(Vehicles, AnimationOfVehiclesNobodyRides) {
  VehicleWorld world;
  VehicleWorld::place(world.map.boat, 5, 1);
  VehicleWorld::place(world.map.airship, 7, 1);
  VehicleWorld::place(world.map.ship, 5, 3, 2);
  world.map.boat.anim_frame = 1;
  world.map.ship.anim_frame = 1;
  // Stops one frame short of the turn, so the update that follows is the 16th and has to be the
  // one that changes the frame.
  world.frames(15);
  EXPECT_EQ(world.map.boat.anim_frame, 1);
  world.update_characters();
  EXPECT_EQ(world.map.boat.anim_frame, 2) << "a standing boat turns its frame every 16 frames";
  world.frames(16);
  EXPECT_EQ(world.map.boat.anim_frame, 3);
  EXPECT_EQ(world.map.airship.anim_frame, 1) << "the grounded airship shows its standing frame";
  EXPECT_EQ(world.map.ship.anim_frame, 1) << "a ship on another map is not updated";
}

}  // namespace
}  // namespace corvalen::runtime
