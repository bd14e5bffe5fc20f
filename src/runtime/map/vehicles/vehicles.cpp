// The boat, the ship and the airship: their update while nobody rides
// them, boarding and leaving, the airship's take-off and landing, and the
// ridden vehicle.
#include <algorithm>
#include <cstdint>

#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/map/characters/character_motion.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/passability/tile_passability.hpp"
#include "runtime/map/vehicles/vehicle_ride.hpp"
#include "runtime/sound/sound_front.hpp"

namespace corvalen::runtime {

namespace {

// Sub-steps of a take-off or landing, and how many pass each frame.
constexpr std::int32_t kAltitudeSteps = 256;
constexpr std::int32_t kAltitudePerFrame = 8;
// Frames per walking frame of a vehicle: moving, and standing.
constexpr std::int32_t kMovingPeriod = 12;
constexpr std::int32_t kStandingPeriod = 16;

constexpr std::int32_t kind_number(VehicleKind kind) { return static_cast<std::int32_t>(kind); }

bool is_standing(const GameCharacter& character) { return !character.jumping && character.remaining_step == 0; }

bool on_player_map(const GameVehicle& vehicle, const GamePlayer& player) { return vehicle.map_id == player.map_id; }

// The standing frame, held (a fixed graphic keeps its own).
void hold_standing_frame(GameCharacter& character) {
  character.anim_count = 0;
  if (character.animation_type != page_animation::kFixedGraphic) character.anim_frame = 1;
}

// Vehicles walk their animation whether they move or not.
void step_animation(GameCharacter& character, std::int32_t period) {
  count_up(character.anim_count);
  if (character.anim_count >= period) {
    character.anim_frame = (character.anim_frame + 1) % 4;
    character.anim_count = 0;
  }
}

// The music of a vehicle kind: the game's own setting, else the database's.
const lcf::Music& vehicle_music(VehicleKind kind, const lcf::SaveSystem& system, const lcf::System& db) {
  switch (kind) {
    case VehicleKind::Boat: return system.boat_music.name.empty() ? db.boat_music : system.boat_music;
    case VehicleKind::Ship: return system.ship_music.name.empty() ? db.ship_music : system.ship_music;
    default: return system.airship_music.name.empty() ? db.airship_music : system.airship_music;
  }
}

void play_vehicle_music(VehicleKind kind, MapUpdateContext& context) {
  context.system.before_vehicle_music = context.system.current_music;
  play_bgm(context.system, vehicle_music(kind, context.system, context.database.system), context.sound());
}

void play_music_before_boarding(MapUpdateContext& context) {
  play_bgm(context.system, context.system.before_vehicle_music, context.sound());
}

// The player's step on or off a vehicle passes whatever stands there.
void step_through(GameMap& map, std::int32_t direction, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  player.through = true;
  map.move_character(CharacterRef::player(), direction, context);
  player.through = player.move_route_through;
}

bool leave_boat_or_ship(GameMap& map, GameVehicle& vehicle, std::int32_t front_x, std::int32_t front_y,
                        MapUpdateContext& context) {
  GamePlayer& player = map.player;
  if (!map.is_cell_free_for_player(front_x, front_y, context.database)) return false;
  vehicle.direction = 3;
  vehicle.facing = 3;
  player.aboard = false;
  player.unboarding = true;
  player.move_speed = player.preboard_move_speed;
  step_through(map, player.direction, context);
  player.vehicle = kind_number(VehicleKind::None);
  play_music_before_boarding(context);
  return true;
}

bool ask_airship_to_land(GameMap& map) {
  GameVehicle& airship = map.airship;
  if (airship.remaining_ascent > 0 || airship.remaining_descent > 0) return false;
  map.player.facing = 3;
  if (airship.flying) {
    airship.facing = 3;
    airship.remaining_descent = kAltitudeSteps;
  }
  return true;
}

void board_airship(GameMap& map, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  GameVehicle& airship = map.airship;
  player.vehicle = kind_number(VehicleKind::Airship);
  player.aboard = true;
  player.facing = 3;
  player.preboard_move_speed = player.move_speed;
  player.move_speed = airship.move_speed;
  if (!airship.flying) {
    airship.remaining_ascent = kAltitudeSteps;
    airship.flying = true;
  }
  player.flying = true;
  play_vehicle_music(VehicleKind::Airship, context);
}

// The ship, else the boat, standing on (x, y) of the player's map; None
// when neither does.
VehicleKind vessel_at(GameMap& map, std::int32_t x, std::int32_t y) {
  for (const VehicleKind kind : {VehicleKind::Ship, VehicleKind::Boat}) {
    const GameVehicle* vessel = map.vehicle(kind);
    if (vessel != nullptr && on_player_map(*vessel, map.player) && vessel->position_x == x &&
        vessel->position_y == y) {
      return kind;
    }
  }
  return VehicleKind::None;
}

bool board_boat_or_ship(GameMap& map, VehicleKind kind, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  const CellOffset step = direction_offset(player.direction);
  if (!map.is_tile_passable(CharacterRef::player(), exit_mask(step.dx, step.dy), player.position_x,
                            player.position_y, true, true, context.database)) {
    return false;
  }
  step_through(map, player.direction, context);
  player.vehicle = kind_number(kind);
  player.preboard_move_speed = player.move_speed;
  player.boarding = true;
  play_vehicle_music(kind, context);
  return true;
}

void land_airship(GameMap& map, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  GameVehicle& airship = map.airship;
  airship.direction = 3;
  airship.facing = 3;
  player.flying = false;
  player.aboard = false;
  player.facing = 2;
  player.vehicle = kind_number(VehicleKind::None);
  player.move_speed = player.preboard_move_speed;
  play_music_before_boarding(context);
}

}  // namespace

void GameVehicle::update(GameMap& map, VehicleKind kind, MapUpdateContext& context) {
  GameVehicle* vehicle = map.vehicle_mut(kind);
  if (kind == VehicleKind::None || vehicle == nullptr || !vehicle->active || vehicle->processed) return;
  vehicle->processed = true;
  if (is_standing(*vehicle)) map.run_move_route(CharacterRef::vehicle(kind), true, context);
  decay_flash(*vehicle);

  std::int32_t period = kMovingPeriod;
  if (vehicle->jumping) {
    end_step(*vehicle, jump_step(vehicle->move_speed), vehicle->own_move_frequency);
    if (vehicle->remaining_step > 0) {
      hold_standing_frame(*vehicle);
      return;
    }
  } else if (vehicle->remaining_step > 0) {
    end_step(*vehicle, walk_step(vehicle->move_speed), vehicle->own_move_frequency);
  } else {
    count_standing_frame(*vehicle, page_movement_frozen(context));
    period = kStandingPeriod;
  }

  if (kind == VehicleKind::Airship && !vehicle->flying) {
    hold_standing_frame(*vehicle);
  } else {
    step_animation(*vehicle, period);
  }
}

bool GameMap::enter_exit_vehicle(MapUpdateContext& context) {
  if (player.direction < 0 || player.direction > 3) player.direction = player.facing;
  const CellOffset step = direction_offset(player.direction);
  const std::int32_t front_x = wrap_x(player.position_x + step.dx);
  const std::int32_t front_y = wrap_y(player.position_y + step.dy);

  switch (static_cast<VehicleKind>(player.vehicle)) {
    case VehicleKind::Boat:
    case VehicleKind::Ship: {
      GameVehicle* vehicle = vehicle_mut(static_cast<VehicleKind>(player.vehicle));
      return vehicle != nullptr && leave_boat_or_ship(*this, *vehicle, front_x, front_y, context);
    }
    case VehicleKind::Airship: return ask_airship_to_land(*this);
    case VehicleKind::None: break;
    default: return false;
  }

  if (on_player_map(airship, player) && airship.position_x == player.position_x &&
      airship.position_y == player.position_y && is_standing(player) && is_standing(airship)) {
    board_airship(*this, context);
    return true;
  }
  const VehicleKind vessel = vessel_at(*this, front_x, front_y);
  return vessel != VehicleKind::None && board_boat_or_ship(*this, vessel, context);
}

bool update_airship_flight(GameMap& map, MapUpdateContext& context) {
  GameVehicle& airship = map.airship;
  if (map.player.vehicle != kind_number(VehicleKind::Airship) || !airship.flying ||
      (airship.remaining_ascent <= 0 && airship.remaining_descent <= 0)) {
    return false;
  }
  const bool can_land = map.can_airship_land(airship.position_x, airship.position_y, context.database);
  if (airship.remaining_ascent > 0) {
    airship.remaining_ascent = std::max(airship.remaining_ascent - kAltitudePerFrame, 0);
    return true;
  }
  airship.remaining_descent = std::max(airship.remaining_descent - kAltitudePerFrame, 0);
  if (airship.remaining_descent > 0) return true;
  airship.flying = false;
  if (can_land) {
    land_airship(map, context);
  } else {
    airship.remaining_ascent = kAltitudeSteps;
    airship.flying = true;
  }
  return true;
}

void ride_vehicle(GameMap& map) {
  const GamePlayer& player = map.player;
  const auto kind = static_cast<VehicleKind>(player.vehicle);
  GameVehicle* vehicle = map.vehicle_mut(kind);
  if (vehicle == nullptr) return;
  vehicle->processed = true;
  vehicle->map_id = player.map_id;
  vehicle->position_x = player.position_x;
  vehicle->position_y = player.position_y;
  vehicle->direction = player.direction;
  vehicle->facing = player.facing;
  vehicle->remaining_step = player.remaining_step;
  if (vehicle->jumping || (kind == VehicleKind::Airship && !vehicle->flying)) {
    hold_standing_frame(*vehicle);
  } else {
    step_animation(*vehicle, vehicle->stop_count != 0 ? kStandingPeriod : kMovingPeriod);
  }
  map.end_forced_route(CharacterRef::vehicle(kind));
}

}  // namespace corvalen::runtime
