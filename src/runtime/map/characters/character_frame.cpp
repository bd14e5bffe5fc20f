#include "runtime/map/characters/character_frame.hpp"

#include <cstddef>

#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {
namespace {

// The order the vehicles update in.
constexpr VehicleKind kVehicles[] = {VehicleKind::Boat, VehicleKind::Ship, VehicleKind::Airship};

// The player's map id is read again at each call: the player's update may
// have taken the party elsewhere.
bool on_player_map(const GameMap& map, VehicleKind kind) {
  const GameVehicle* vehicle = map.vehicle(kind);
  return vehicle != nullptr && vehicle->map_id == map.player.map_id;
}

}  // namespace

void update_characters(GameMap& map, MapUpdateContext& context) {
  for (GameEvent& event : map.events) event.character.processed = false;
  map.player.processed = false;
  for (const VehicleKind kind : kVehicles) {
    if (on_player_map(map, kind)) map.vehicle_mut(kind)->processed = false;
  }
  // The list is read again each step: the index stays valid whatever an
  // update does.
  for (std::size_t index = 0; index < map.events.size(); ++index) GameEvent::update(map, index, context);
  GamePlayer::update(map, context);
  for (const VehicleKind kind : kVehicles) {
    if (on_player_map(map, kind)) GameVehicle::update(map, kind, context);
  }
}

}  // namespace corvalen::runtime
