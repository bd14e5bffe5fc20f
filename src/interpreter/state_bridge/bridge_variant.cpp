// Bridge operations: engine variant, settings, services, logging and random numbers.
// Placeholder bodies until this family is written.
#include "interpreter/state_bridge/game_state_bridge.hpp"

#include "lcf/map/event_command.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter {

bool GameStateBridge::is_rpg2k() { return {}; }
bool GameStateBridge::is_rpg2k_legacy() { return {}; }
bool GameStateBridge::is_rpg2k_english() { return {}; }
bool GameStateBridge::is_rpg2k3() { return {}; }
bool GameStateBridge::is_rpg2k3_legacy() { return {}; }
bool GameStateBridge::is_rpg2k3_english() { return {}; }
bool GameStateBridge::is_english() { return {}; }
bool GameStateBridge::is_major_updated() { return {}; }
bool GameStateBridge::has_rpg2k3_commands() { return {}; }
bool GameStateBridge::has_rpg2k3e_commands() { return {}; }
bool GameStateBridge::is_cext_enabled() { return {}; }
bool GameStateBridge::is_formation_enabled() { return {}; }
bool GameStateBridge::is_maniac_enabled() { return {}; }
std::int32_t GameStateBridge::maniac_setting() { return {}; }
bool GameStateBridge::dynrpg_setting() { return {}; }
bool GameStateBridge::destiny_setting() { return {}; }
bool GameStateBridge::key_patch_setting() { return {}; }
bool GameStateBridge::common_this_setting() { return {}; }
bool GameStateBridge::pic_unlock_setting() { return {}; }
std::int32_t GameStateBridge::direct_menu_variable() { return {}; }
bool GameStateBridge::test_play_flag() { return {}; }
void GameStateBridge::set_test_play_flag(bool) {}
std::string GameStateBridge::encoding_name() { return {}; }
std::int32_t GameStateBridge::screen_width() { return {}; }
std::int32_t GameStateBridge::screen_height() { return {}; }
bool GameStateBridge::is_fullscreen() { return {}; }
void GameStateBridge::toggle_fullscreen() {}
void GameStateBridge::set_pause_when_focus_lost(bool) {}
void GameStateBridge::set_fps_limit(std::int32_t) {}
void GameStateBridge::set_game_speed(std::int32_t) {}
bool GameStateBridge::has_language_menu() { return {}; }
const lcf::Database& GameStateBridge::database() { return state_.database; }
lcf::Database& GameStateBridge::database_mut() { return state_.database; }
const vfs::GameFileSystem& GameStateBridge::filesystem() { return state_.file_system; }
gfx::Bitmap GameStateBridge::screen_snapshot() { return {}; }
std::int32_t GameStateBridge::random_range(std::int32_t, std::int32_t) { return {}; }
std::int32_t GameStateBridge::random_variance(std::int32_t, std::int32_t) { return {}; }
void GameStateBridge::log_debug(std::string_view) {}
void GameStateBridge::log_info(std::string_view) {}
void GameStateBridge::log_warn(std::string_view) {}
void GameStateBridge::log_error(std::string_view) {}

}  // namespace corvalen::interpreter
