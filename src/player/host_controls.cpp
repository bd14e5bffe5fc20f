// The operations a host runs on the game it drives, so that it never
// writes the game state's fields itself.
#include <utility>

#include "audio/service/audio_service.hpp"
#include "player/player.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::player {

// Replaces the audio service and the log's sink of a running game. `audio` must not be null, as it
// is used before it is handed over. The callback refers to the log inside the game state, so the
// service must not call it after that state is gone.
void Player::use_host_services(std::unique_ptr<audio::AudioService> audio, lcf::LogSink sink) {
  runtime::GameLog& log = game_->log;
  audio->set_log_sink([&log](lcf::LogLevel level, std::string_view text) { log.log(level, text); });
  game_->audio = std::move(audio);
  log.sink = std::move(sink);
}

// Makes now the start of the next tick and drops the backlog, so that time the host spent not
// running the game is not caught up in a burst of updates.
void Player::restart_frame_clock() {
  runtime::GameState& game = *game_;
  game.clock.last_tick = game.time_source().monotonic_now();
  game.clock.backlog = runtime::FrameClock::Duration{0};
  game.clock.smoothed_fps = 0.0f;
}

void Player::advance_frame_clock(Duration real_time) { game_->clock.tick(game_->time_source(), real_time); }

// Mode 1 holds the first fast-forward button, mode 2 the second, and another value lets go of
// both. The speed given here lasts until update_speed_factor derives it again from the held
// buttons and the user settings.
void Player::set_fast_forward(std::int32_t mode, float speed) {
  game_->input.set_button_key(runtime::InputButton::FAST_FORWARD_A, mode == 1);
  game_->input.set_button_key(runtime::InputButton::FAST_FORWARD_B, mode == 2);
  game_->clock.speed = speed;
}

void Player::pause_music(bool paused) {
  if (paused) {
    game_->audio->pause_bgm();
  } else {
    game_->audio->resume_bgm();
  }
}

void Player::stop_audio() {
  game_->audio->stop_bgm();
  game_->audio->stop_all_se();
}

void Player::set_test_play(bool on) { game_->test_play = on; }

void Player::clear_caches() {
  game_->graphics.image_cache.clear();
  game_->sound_files.clear();
}

void Player::set_startup_logos(std::uint8_t choice) { game_->user_config.player.startup_logos.set(choice); }

void Player::enable_fake_resolution() { game_->game_config.fake_resolution.set(true); }

void Player::set_fast_forward_speed(std::int32_t speed) { game_->user_config.input.speed_modifier_a.set(speed); }

void Player::set_scaling_mode(std::uint8_t mode) { game_->user_config.video.scaling_mode.set(mode); }

// The limit goes to two places: the user settings, and the Ui, which keeps its own frame time.
void Player::set_frame_limit(std::int32_t limit) {
  game_->user_config.video.fps_limit.set(limit);
  ui_->set_fps_limit(limit);
}

void Player::set_music_volume(std::int32_t volume) { game_->user_config.audio.music_volume.set(volume); }

void Player::set_sound_volume(std::int32_t volume) { game_->user_config.audio.sound_volume.set(volume); }

// Slot 0 is font1 and slot 1 is font2; a higher slot is refused with nothing changed. The setting
// is stored even if the font is the same one, and the result tells only whether the font differs.
bool Player::set_font(std::size_t slot, gfx::SharedFont font, std::string setting) {
  if (slot > 1) return false;
  runtime::GameState& game = *game_;
  gfx::SharedFont& target = slot == 0 ? game.graphics.font1 : game.graphics.font2;
  runtime::StringParam& stored = slot == 0 ? game.user_config.player.font1 : game.user_config.player.font2;
  stored.set(std::move(setting));
  // Compared before the move below, which empties `font` and overwrites `target`.
  const bool changed = font != target;
  target = std::move(font);
  return changed;
}

void Player::refresh_layout() {
  if (scenes::Scene* top = scenes_.top()) top->refresh_layout(*game_);
}

void Player::set_key(runtime::RawKey key, bool down) {
  const std::size_t index = runtime::InputState::index(key);
  // A key whose index lies outside the table is ignored instead of writing past its end.
  if (index < runtime::kRawKeyCount) game_->input.host_raw[index] = down ? 1 : 0;
}

void Player::set_button(runtime::InputButton button, bool down) { game_->input.set_button_key(button, down); }

void Player::set_pointer(std::int32_t x, std::int32_t y) {
  game_->input.host_pointer_x = x;
  game_->input.host_pointer_y = y;
}

// Clears the raw keys together with the states derived from them, so that no key stays down when
// the host stops sending releases. The pointer position is kept.
void Player::release_input() {
  runtime::InputState& input = game_->input;
  input.host_raw = {};
  input.held = {};
  input.pressed = {};
  input.triggered = {};
  input.repeated = {};
  input.released = {};
  input.dir4 = 0;
  input.dir8 = 0;
}

}  // namespace corvalen::player
