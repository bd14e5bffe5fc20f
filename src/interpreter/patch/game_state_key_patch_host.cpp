#include "interpreter/patch/patch_hosts.hpp"

#include "interpreter/bridge/runtime_bridge.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter {

std::optional<runtime::RawKey> key_patch_raw_key(std::int32_t) { return std::nullopt; }

const vfs::GameFileSystem& GameStateKeyPatchHost::filesystem() { return state_.file_system; }
std::int32_t GameStateKeyPatchHost::saves_script_value() { return 0; }
std::int32_t GameStateKeyPatchHost::bgm_midi_ticks() { return 0; }
bool GameStateKeyPatchHost::key_triggered(std::int32_t) { return false; }
bool GameStateKeyPatchHost::key_released(std::int32_t) { return false; }
bool GameStateKeyPatchHost::key_pressed(std::int32_t) { return false; }
bool GameStateKeyPatchHost::any_other_key_pressed(std::int32_t) { return false; }
std::pair<std::int32_t, std::int32_t> GameStateKeyPatchHost::mouse_position() { return {0, 0}; }
bool GameStateKeyPatchHost::mouse_left_pressed() { return false; }
bool GameStateKeyPatchHost::mouse_right_pressed() { return false; }
void GameStateKeyPatchHost::enable_mouse_support(bool) {}
void GameStateKeyPatchHost::exit_game() {}
void GameStateKeyPatchHost::set_mouse_as_return(bool) {}
void GameStateKeyPatchHost::set_mouse_wheel_as_keys(bool) {}
void GameStateKeyPatchHost::log_info(std::string_view) {}
void GameStateKeyPatchHost::log_warn(std::string_view) {}

const vfs::GameFileSystem& BridgeKeyPatchHost::filesystem() { return bridge_.filesystem(); }
std::int32_t BridgeKeyPatchHost::saves_script_value() { return 0; }
std::int32_t BridgeKeyPatchHost::bgm_midi_ticks() { return bridge_.bgm_midi_ticks(); }
bool BridgeKeyPatchHost::key_triggered(std::int32_t) { return false; }
bool BridgeKeyPatchHost::key_released(std::int32_t) { return false; }
bool BridgeKeyPatchHost::key_pressed(std::int32_t) { return false; }
bool BridgeKeyPatchHost::any_other_key_pressed(std::int32_t) { return false; }
std::pair<std::int32_t, std::int32_t> BridgeKeyPatchHost::mouse_position() { return {0, 0}; }
bool BridgeKeyPatchHost::mouse_left_pressed() { return false; }
bool BridgeKeyPatchHost::mouse_right_pressed() { return false; }
void BridgeKeyPatchHost::enable_mouse_support(bool) {}
void BridgeKeyPatchHost::exit_game() {}
void BridgeKeyPatchHost::set_mouse_as_return(bool) {}
void BridgeKeyPatchHost::set_mouse_wheel_as_keys(bool) {}
void BridgeKeyPatchHost::log_info(std::string_view) {}
void BridgeKeyPatchHost::log_warn(std::string_view) {}

}  // namespace corvalen::interpreter
