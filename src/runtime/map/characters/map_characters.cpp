/*
 * Turns a CharacterRef, which may mean the player, a vehicle or an event, into the object behind
 * it, and builds the route bookkeeping on that lookup. The const lookups hold the selection logic
 * and the mutable ones go through them. A reference that matches nothing gives a null pointer,
 * which the route functions test before they write.
 */
#include "runtime/map/game_map.hpp"

#include <utility>

namespace corvalen::runtime {

GameVehicle* GameMap::vehicle_mut(VehicleKind kind) {
  // as_const selects the const overload, so the choice of vehicle is written once; the cast
  // removes only the const added here.
  return const_cast<GameVehicle*>(std::as_const(*this).vehicle(kind));
}

const GameVehicle* GameMap::vehicle(VehicleKind kind) const {
  switch (kind) {
    case VehicleKind::Boat: return &boat;
    case VehicleKind::Ship: return &ship;
    case VehicleKind::Airship: return &airship;
    default: return nullptr;
  }
}

GameCharacter* GameMap::character_mut(CharacterRef ref) {
  return const_cast<GameCharacter*>(std::as_const(*this).character(ref));
}

const GameCharacter* GameMap::character(CharacterRef ref) const {
  switch (ref.kind()) {
    case CharacterRef::Kind::Player: return &player;
    case CharacterRef::Kind::Vehicle: return vehicle(ref.vehicle_kind());
    case CharacterRef::Kind::Event:
      return ref.event_index() < events.size() ? &events[ref.event_index()].character : nullptr;
  }
  return nullptr;
}

std::int32_t GameMap::own_move_frequency(CharacterRef ref) const {
  switch (ref.kind()) {
    case CharacterRef::Kind::Player: return player.own_move_frequency;
    case CharacterRef::Kind::Vehicle:
      if (const GameVehicle* found = vehicle(ref.vehicle_kind())) return found->own_move_frequency;
      break;
    case CharacterRef::Kind::Event:
      if (ref.event_index() < events.size()) return events[ref.event_index()].page_move_frequency;
      break;
  }
  // A reference that finds nothing gets the frequency of a default character, so callers need no
  // error path.
  return GameCharacter{}.move_frequency;
}

void GameMap::set_route_index(bool forced, CharacterRef ref, std::int32_t value) {
  // A forced route keeps its position in the character, a page's own route in the event, so the
  // two do not overwrite each other.
  if (forced) {
    if (GameCharacter* found = character_mut(ref)) found->move_route_index = value;
  } else if (ref.is_event() && ref.event_index() < events.size()) {
    events[ref.event_index()].page_route_index = value;
  }
}

void GameMap::end_forced_route(CharacterRef ref) {
  // The qualified name reaches the free function; the bare name would find this member.
  if (GameCharacter* found = character_mut(ref)) runtime::end_forced_route(*found, own_move_frequency(ref));
}

void GameMap::halt_all_movement() {
  end_forced_route(CharacterRef::player());
  // A vehicle left on another map keeps its route for when the party
  // comes back.
  for (const VehicleKind kind : {VehicleKind::Boat, VehicleKind::Ship, VehicleKind::Airship}) {
    // The result needs no null test, because the switch in vehicle() handles all three kinds
    // listed.
    if (vehicle(kind)->map_id == player.map_id) end_forced_route(CharacterRef::vehicle(kind));
  }
  for (std::size_t i = 0; i < events.size(); ++i) end_forced_route(CharacterRef::event(i));
}

}  // namespace corvalen::runtime
