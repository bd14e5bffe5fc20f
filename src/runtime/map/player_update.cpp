#include "lcf/database/database.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

void GamePlayer::update(GameMap&, MapUpdateContext&) {}
void GamePlayer::advance_step(GameMap&, std::int32_t, MapUpdateContext&) {}
void GamePlayer::encounter_step(GameMap&, MapUpdateContext&) {}
void GamePlayer::follow_scroll(GameMap&, std::int32_t, bool, MapUpdateContext&) {}
void GamePlayer::update_pan(GameMap&, MapUpdateContext&) {}
bool GameMap::trigger_events_at(const std::vector<std::int32_t>&, std::int32_t, std::int32_t, bool, bool) {
  return false;
}
bool GameMap::trigger_events_here(const std::vector<std::int32_t>&, bool, bool) { return false; }
bool GameMap::check_action_events() { return false; }
bool GameMap::is_event_starting(const lcf::Database&, const GameSwitches&) const { return false; }
bool GameMap::setup_encounter(BattleRequest&, MapUpdateContext&) { return false; }
std::vector<std::int32_t> GameMap::encounter_troops(std::int32_t, std::int32_t, const lcf::Database&,
                                                    const lcf::TreeMap&) const {
  return {};
}
void GameVehicle::update(GameMap&, VehicleKind, MapUpdateContext&) {}
bool GameMap::enter_exit_vehicle(MapUpdateContext&) { return false; }

}  // namespace corvalen::runtime
