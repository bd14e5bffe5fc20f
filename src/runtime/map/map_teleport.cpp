#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::runtime {

void GameMap::teleport(std::int32_t, std::int32_t, std::int32_t, std::optional<lcf::Map>, const MapSetupContext&) {}
void GameMap::play_map_music(const lcf::TreeMap&, lcf::SaveSystem&, const SoundContext&) const {}
void GameMap::leave_vehicle_now(lcf::SaveSystem&, const SoundContext&) {}
void GameMap::scroll_by(std::int32_t, std::int32_t, GameScreen&, GamePictures&, bool, std::int32_t, std::int32_t,
                        std::int32_t) {}
void GameMap::pan_panorama_x(std::int32_t, bool, std::int32_t, std::int32_t) {}
void GameMap::pan_panorama_y(std::int32_t, bool, std::int32_t) {}
void GameMap::update_panorama_x(bool, std::int32_t, std::int32_t) {}
void GameMap::update_panorama_y(bool, std::int32_t) {}
void GameMap::set_parallax_size(std::int32_t, std::int32_t, bool, std::int32_t, std::int32_t, std::int32_t) {}
void GameMap::update_panorama_scroll() {}

std::int32_t walk_step(std::int32_t) { return 32; }
std::int32_t jump_step(std::int32_t) { return 24; }
std::int32_t spin_period(std::int32_t) { return 8; }
std::int32_t walk_frame_period(std::int32_t) { return 6; }
std::int32_t stand_frame_period(std::int32_t) { return 8; }
std::int32_t base_stop_time(std::int32_t) { return 0; }
CellOffset direction_offset(std::int32_t) { return {}; }
GameVehicle for_vehicle(VehicleKind, const lcf::Database&, const lcf::TreeMap&) { return {}; }
std::int32_t screen_y(const GameVehicle&, std::int32_t, bool, std::int32_t) { return 0; }
void end_step(GameCharacter&, std::int32_t, std::int32_t) {}
void end_forced_route(GameCharacter&, std::int32_t) {}
GameCharacter* GameMap::character_mut(CharacterRef) { return nullptr; }
const GameCharacter* GameMap::character(CharacterRef) const { return nullptr; }
GameVehicle* GameMap::vehicle_mut(VehicleKind) { return nullptr; }
const GameVehicle* GameMap::vehicle(VehicleKind) const { return nullptr; }
std::int32_t GameMap::own_move_frequency(CharacterRef) const { return 2; }
void GameMap::set_route_index(bool, CharacterRef, std::int32_t) {}
void GameMap::halt_all_movement() {}
void GameMap::end_forced_route(CharacterRef) {}
bool MapUpdateContext::rpg2003_rules() const { return false; }
bool MapUpdateContext::small_map() const { return false; }
EventRefreshContext MapUpdateContext::refresh_context() const {
  return EventRefreshContext{switches, variables, party, actors, engine_flags, rpg2003_rules()};
}

}  // namespace corvalen::runtime
