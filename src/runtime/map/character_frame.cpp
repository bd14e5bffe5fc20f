#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

namespace {

// The order the vehicles update in.
constexpr VehicleKind kVehicles[] = {VehicleKind::Boat, VehicleKind::Ship, VehicleKind::Airship};

}  // namespace

void GameMap::update_characters(MapUpdateContext& context) {
  const auto on_player_map = [&](VehicleKind kind) {
    const GameVehicle* record = vehicle(kind);
    return record != nullptr && record->map_id == player.map_id;
  };
  for (GameEvent& event : events) event.character.processed = false;
  player.processed = false;
  for (const VehicleKind kind : kVehicles) {
    if (on_player_map(kind)) vehicle_mut(kind)->processed = false;
  }
  // The list is read again each step: the index stays valid whatever an
  // update does.
  for (std::size_t index = 0; index < events.size(); ++index) GameEvent::update(*this, index, context);
  GamePlayer::update(*this, context);
  for (const VehicleKind kind : kVehicles) {
    if (on_player_map(kind)) GameVehicle::update(*this, kind, context);
  }
}

}  // namespace corvalen::runtime
