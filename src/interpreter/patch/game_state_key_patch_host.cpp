#include "interpreter/patch/patch_hosts.hpp"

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

}  // namespace corvalen::interpreter
