// Forcing a move route onto a character (event commands, patches).
#include <cstdint>
#include <utility>

#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {
namespace {

// A stop count this high makes the route's first command run on the next
// update.
constexpr std::int32_t kStopCountRunNow = 65535;

// Where the frequency a forced route returns to is kept.
std::int32_t* own_frequency_slot(GameMap& map, CharacterRef ref) {
  switch (ref.kind()) {
    case CharacterRef::Kind::Player: return &map.player.own_move_frequency;
    case CharacterRef::Kind::Vehicle: {
      GameVehicle* vehicle = map.vehicle_mut(ref.vehicle_kind());
      return vehicle == nullptr ? nullptr : &vehicle->own_move_frequency;
    }
    case CharacterRef::Kind::Event:
      return ref.event_index() < map.events.size() ? &map.events[ref.event_index()].page_move_frequency : nullptr;
  }
  return nullptr;
}

}  // namespace

void GameMap::force_move_route(CharacterRef ref, lcf::MoveRoute route, std::int32_t frequency) {
  GameCharacter* character = character_mut(ref);
  std::int32_t* own = own_frequency_slot(*this, ref);
  if (character == nullptr || own == nullptr) return;
  if (!character->move_route_overwrite) *own = character->move_frequency;
  character->pause = false;
  character->stop_count = kStopCountRunNow;
  character->move_route_index = 0;
  character->move_frequency = frequency;
  character->move_route_overwrite = true;
  character->move_route_finished = false;
  character->move_route = std::move(route);
  character->cext_move_failure_count = 0;
  if (frequency != *own) character->max_stop_count = base_stop_time(frequency);
  if (character->move_route.move_commands.empty()) runtime::end_forced_route(*character, *own);
}

}  // namespace corvalen::runtime
