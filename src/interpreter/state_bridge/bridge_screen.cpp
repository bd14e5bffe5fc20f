// Bridge operations: messages, system music and sounds, access flags, screen and pictures.
// Placeholder bodies until this family is written.
#include "interpreter/state_bridge/game_state_bridge.hpp"

#include "lcf/map/event_command.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter {

void GameStateBridge::clear_face_graphic() {}
void GameStateBridge::set_message_options(bool, std::int32_t, bool, bool) {}
void GameStateBridge::set_face_graphic(std::string, std::int32_t, bool, bool) {}
GraphicRef GameStateBridge::face_graphic() { return {}; }
void GameStateBridge::set_system_bgm(std::uint32_t, lcf::Music) {}
void GameStateBridge::set_system_se(std::uint32_t, lcf::Sound) {}
void GameStateBridge::set_system_graphic(std::string, std::uint32_t, std::int32_t) {}
void GameStateBridge::set_screen_transition(std::uint32_t, std::int32_t) {}
std::int32_t GameStateBridge::screen_transition(std::uint32_t) { return {}; }
void GameStateBridge::play_bgm(lcf::Music) {}
void GameStateBridge::fade_out_bgm(std::int32_t) {}
void GameStateBridge::memorize_bgm() {}
void GameStateBridge::play_memorized_bgm() {}
bool GameStateBridge::bgm_played_once() { return {}; }
lcf::Music GameStateBridge::current_bgm() { return {}; }
std::int32_t GameStateBridge::bgm_midi_ticks() { return {}; }
void GameStateBridge::play_sound(lcf::Sound) {}
void GameStateBridge::play_enemy_defeated_se() {}
void GameStateBridge::play_escape_se() {}
void GameStateBridge::set_teleport_allowed(bool) {}
void GameStateBridge::set_escape_allowed(bool) {}
void GameStateBridge::set_save_allowed(bool) {}
void GameStateBridge::set_menu_allowed(bool) {}
std::int32_t GameStateBridge::atb_mode() { return {}; }
std::int32_t GameStateBridge::toggle_atb_mode() { return {}; }
std::int32_t GameStateBridge::save_count() { return {}; }
std::int32_t GameStateBridge::frame_count() { return {}; }
bool GameStateBridge::was_just_loaded() { return {}; }
void GameStateBridge::set_game_option_1_flag(bool) {}
void GameStateBridge::set_game_option_4_flag(bool) {}
void GameStateBridge::set_game_option_5_value(std::int32_t) {}
void GameStateBridge::set_game_option_7_values(std::int32_t, std::int32_t) {}
void GameStateBridge::upsert_keyed_entry(std::int32_t, std::int32_t, std::int32_t, bool, std::int32_t) {}
void GameStateBridge::remove_keyed_entry(std::int32_t) {}
void GameStateBridge::set_five_values(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::tint_screen(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::flash_screen(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::flash_screen_repeat(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::stop_flash() {}
void GameStateBridge::shake_screen(std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::shake_screen_repeat(std::int32_t, std::int32_t) {}
void GameStateBridge::stop_shake() {}
Point GameStateBridge::shake_offset() { return {}; }
void GameStateBridge::set_weather(std::uint32_t, std::int32_t) {}
std::int32_t GameStateBridge::show_battle_animation(std::uint32_t, std::int32_t, bool) { return {}; }
void GameStateBridge::play_movie(std::string_view, std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
bool GameStateBridge::show_picture(std::int32_t, runtime::ShowPictureParams) { return {}; }
bool GameStateBridge::move_picture(std::int32_t, runtime::MovePictureParams) { return {}; }
void GameStateBridge::erase_picture(std::int32_t) {}
void GameStateBridge::erase_all_pictures() {}
void GameStateBridge::change_picture_id(std::int32_t, std::int32_t) {}
void GameStateBridge::swap_pictures(std::int32_t, std::int32_t) {}
PictureInfo GameStateBridge::picture_info(std::int32_t) { return {}; }
bool GameStateBridge::store_picture_info(std::int32_t, CellRect, std::int32_t, bool, bool) { return {}; }
bool GameStateBridge::edit_picture(std::int32_t, CellRect, std::int32_t, bool, bool) { return {}; }
bool GameStateBridge::write_picture_to_file(std::int32_t, std::string_view, bool, bool) { return {}; }
bool GameStateBridge::show_string_picture(std::int32_t, StringPictureRequest) { return {}; }
bool GameStateBridge::is_message_active() { return {}; }
bool GameStateBridge::has_pending_message() { return {}; }
bool GameStateBridge::can_start_message(bool) { return {}; }
void GameStateBridge::close_message() {}
void GameStateBridge::clear_message() {}
void GameStateBridge::start_message(MessageRequest) {}
std::optional<std::int32_t> GameStateBridge::take_message_result() { return {}; }
bool GameStateBridge::has_scene_request() { return {}; }
runtime::SceneType GameStateBridge::pending_scene_type() { return {}; }
void GameStateBridge::request_scene(runtime::SceneRequest) {}
bool GameStateBridge::any_save_exists() { return {}; }
std::string GameStateBridge::save_file_name(std::int32_t) { return {}; }

}  // namespace corvalen::interpreter
