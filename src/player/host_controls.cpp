// The operations a host runs on the game it drives, so that it never
// writes the game state's fields itself.
#include <utility>

#include "audio/service/audio_service.hpp"
#include "player/player.hpp"

namespace corvalen::player {

void Player::use_host_services(std::unique_ptr<audio::AudioService> audio, lcf::LogSink sink) {
  game_->audio = std::move(audio);
  game_->log.sink = std::move(sink);
}

void Player::restart_frame_clock() {
  runtime::GameState& game = *game_;
  game.clock.last_tick = game.time_source().monotonic_now();
  game.clock.backlog = runtime::FrameClock::Duration{0};
  game.clock.smoothed_fps = 0.0f;
}

void Player::advance_frame_clock(Duration real_time) { game_->clock.tick(game_->time_source(), real_time); }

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
  game_->failed_sounds.clear();
}

}  // namespace corvalen::player
