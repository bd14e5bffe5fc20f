/*
 * Gives the event updates, event movements, route, jump and facing functions bodies that do
 * nothing: the map, the event and the context stay as they were. The two jump functions return
 * false, so a caller that tests the result sees no jump begun.
 */
#include "lcf/database/database.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

void GameEvent::update(GameMap&, std::size_t, MapUpdateContext&) {}
void GameEvent::move_random(GameMap&, std::size_t, MapUpdateContext&) {}
void GameEvent::move_back_and_forth(GameMap&, std::size_t, bool, MapUpdateContext&) {}
void GameEvent::move_toward_player(GameMap&, std::size_t, bool, MapUpdateContext&) {}
void GameEvent::check_event_touch(GameMap&, std::size_t, MapUpdateContext&) {}

void GameMap::run_move_route(CharacterRef, bool, MapUpdateContext&) {}
bool GameMap::begin_jump(CharacterRef, std::size_t, const std::vector<lcf::MoveCommand>&, MapUpdateContext&) {
  return false;
}
bool GameMap::jump_to(CharacterRef, std::int32_t, std::int32_t, MapUpdateContext&) { return false; }
void GameMap::face_player(CharacterRef) {}
void GameMap::face_away_from_player(CharacterRef) {}
void GameMap::turn(CharacterRef, std::int32_t, GameRng&) {}
void GameMap::set_graphic(CharacterRef, std::string_view, std::int32_t) {}
void GameMap::set_wait(CharacterRef) {}

}  // namespace corvalen::runtime
