// Bridge operations: map, events, characters, player, vehicles and input.
// Placeholder bodies until this family is written.
#include "interpreter/state_bridge/game_state_bridge.hpp"

#include "lcf/map/event_command.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter {

std::int32_t GameStateBridge::current_map_id() { return {}; }
std::string GameStateBridge::map_name(std::int32_t) { return {}; }
std::int32_t GameStateBridge::map_width() { return {}; }
std::int32_t GameStateBridge::map_height() { return {}; }
std::int32_t GameStateBridge::map_pan_x() { return {}; }
std::int32_t GameStateBridge::map_pan_y() { return {}; }
std::int32_t GameStateBridge::tileset_id() { return {}; }
void GameStateBridge::change_tileset(std::int32_t) {}
void GameStateBridge::set_encounter_steps(std::int32_t) {}
void GameStateBridge::set_parallax(PanoramaRequest) {}
void GameStateBridge::substitute_tiles(bool, std::uint8_t, std::uint8_t) {}
void GameStateBridge::set_tile(bool, std::int32_t, std::int32_t, std::int16_t) {}
std::vector<std::int16_t> GameStateBridge::tiles_at(CellRect, std::int32_t) { return {}; }
std::int32_t GameStateBridge::terrain_id_at(std::int32_t, std::int32_t) { return {}; }
std::int32_t GameStateBridge::event_id_at(std::int32_t, std::int32_t) { return {}; }
std::optional<std::string> GameStateBridge::event_name(std::int32_t) { return {}; }
void GameStateBridge::set_map_refresh_needed(bool) {}
void GameStateBridge::notify_variable_changed(std::uint32_t) {}
void GameStateBridge::notify_switch_changed(std::uint32_t) {}
void GameStateBridge::refresh_map_events() {}
bool GameStateBridge::is_move_route_running() { return {}; }
void GameStateBridge::halt_all_movement() {}
void GameStateBridge::encounter_setup(runtime::BattleRequest&) {}
void GameStateBridge::clear_player_start_flags() {}
bool GameStateBridge::is_player_locked() { return {}; }
bool GameStateBridge::is_vehicle_ascending_or_descending() { return {}; }
void GameStateBridge::cancel_player_move_route() {}
void GameStateBridge::refresh_player_graphic() {}
void GameStateBridge::request_teleport(std::int32_t, std::int32_t, std::int32_t, std::int16_t, bool) {}
void GameStateBridge::enter_exit_vehicle() {}
bool GameStateBridge::trigger_event_at(std::int32_t, std::int32_t, std::int32_t, std::uint32_t) { return {}; }
void GameStateBridge::lock_pan() {}
void GameStateBridge::unlock_pan() {}
void GameStateBridge::pan_screen(std::int32_t, std::int32_t, std::uint32_t) {}
void GameStateBridge::reset_pan(std::uint32_t) {}
void GameStateBridge::pan_screen_to(std::array<std::int32_t, 6>) {}
std::int32_t GameStateBridge::pan_wait_frames() { return {}; }
void GameStateBridge::set_player_state_flag(bool) {}
std::int32_t GameStateBridge::current_vehicle() { return {}; }
void GameStateBridge::set_player_location(std::int32_t, std::int32_t, std::int32_t) {}
Point GameStateBridge::player_position() { return {}; }
bool GameStateBridge::is_riding_vehicle(std::uint32_t) { return {}; }
void GameStateBridge::set_vehicle_graphic(std::uint32_t, std::string, std::int32_t) {}
void GameStateBridge::set_vehicle_location(std::uint32_t, std::int32_t, std::int32_t, std::int32_t) {}
bool GameStateBridge::character_exists(std::uint32_t) { return {}; }
std::int32_t GameStateBridge::character_attribute(std::uint32_t, std::int32_t, std::int32_t) { return {}; }
std::optional<std::int32_t> GameStateBridge::character_direction(std::uint32_t) { return {}; }
std::optional<CharacterLocation> GameStateBridge::character_location(std::uint32_t) { return {}; }
void GameStateBridge::set_character_location(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::flash_character(std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::set_move_route(std::uint32_t, lcf::MoveRoute, std::int32_t) {}
bool GameStateBridge::character_move_info(std::uint32_t) { return {}; }
std::optional<MoveRouteState> GameStateBridge::move_route_status(std::uint32_t) { return {}; }
void GameStateBridge::cancel_move_route(std::uint32_t) {}
std::optional<GraphicRef> GameStateBridge::character_sprite_name(std::uint32_t) { return {}; }
void GameStateBridge::find_path(std::uint32_t, runtime::PathRequest) {}
void GameStateBridge::set_event_active(std::int32_t, bool) {}
void GameStateBridge::release_event(std::int32_t) {}
std::optional<PageCommands> GameStateBridge::event_page_commands(std::int32_t, std::int32_t) { return {}; }
std::optional<std::vector<lcf::EventCommand>> GameStateBridge::common_event_commands(std::int32_t) { return {}; }
bool GameStateBridge::button_state(std::uint8_t, std::uint8_t) { return {}; }
bool GameStateBridge::is_button_held(std::uint8_t, std::uint8_t) { return {}; }
bool GameStateBridge::abort_event_key_state() { return {}; }
void GameStateBridge::clear_key_states() {}
Point GameStateBridge::mouse_position() { return {}; }
KeySnapshot GameStateBridge::key_states_snapshot() { return {}; }
bool GameStateBridge::raw_key_state(std::int32_t) { return {}; }
const runtime::GameState* GameStateBridge::runtime_state() { return &state_; }
runtime::GameState* GameStateBridge::runtime_state_mut() { return &state_; }

}  // namespace corvalen::interpreter
