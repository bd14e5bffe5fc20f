/*
 * Holds the game thread's side of the state that all copies share. Mixer changes go through
 * with_mixer, while the music texts have a second mutex, so reading one does not wait for mixer
 * work. Closing uses atomics alone and therefore needs neither mutex.
 */
#include "ios/audio/shared_audio.hpp"

#include <algorithm>
#include <thread>

namespace corvalen::ios {

// settings is declared before state_, so it is copied before settings_in is moved. The rate is
// applied without the mutex because no other copy exists yet.
SharedAudio::SharedAudio(audio::AudioSettings settings_in, std::uint32_t output_rate,
                         const audio::DecoderFactory& factory)
    : settings(settings_in), state_(std::make_shared<State>(std::move(settings_in), factory)) {
  apply_output_rate(*state_, output_rate);
}

void SharedAudio::apply_output_rate(State& state, std::uint32_t rate) {
  // Keeps the rate as given while the mixer gets the raised one: 4000 is stored as 4000 but mixed
  // at 8000.
  state.output_rate.store(rate);
  if (rate == 0) return;
  state.mixer.output.rate = std::max(rate, kMinOutputRate);
  state.mixer.output.channels = 2;
}

void SharedAudio::set_output_rate(std::uint32_t rate) {
  with_mixer([&](audio::Mixer&) { apply_output_rate(*state_, rate); });
}

void SharedAudio::set_music_volume(std::int32_t volume) {
  with_mixer([&](audio::Mixer& mixer) { mixer.settings.music_volume = volume; });
}

void SharedAudio::set_sound_volume(std::int32_t volume) {
  with_mixer([&](audio::Mixer& mixer) { mixer.settings.sound_volume = volume; });
}

std::string SharedAudio::text(std::string State::*field) const {
  auto guard = state_->texts_mutex.lock();
  // The returned string is built before guard is destroyed, so the copy is made under the mutex.
  return state_->texts_mutex.poisoned() ? std::string() : (*state_).*field;
}

std::string SharedAudio::last_music_name() const { return text(&State::last_music_name); }
std::string SharedAudio::current_music_type() const { return text(&State::current_music_type); }
std::string SharedAudio::music_synth() const { return text(&State::music_synth); }
std::string SharedAudio::music_soundfont() const { return text(&State::music_soundfont); }

void SharedAudio::set_last_music_name(std::string_view name) {
  with_texts([&](State& state) { state.last_music_name = name; });
}

void SharedAudio::set_current_music_type(std::string_view type) {
  with_texts([&](State& state) { state.current_music_type = type; });
}

void SharedAudio::set_music_synth(std::string_view synth, std::string_view soundfont) {
  with_texts([&](State& state) {
    state.music_synth = synth;
    state.music_soundfont = soundfont;
  });
}

void SharedAudio::close_and_wait() noexcept {
  state_->paused.store(true);
  // Must precede the wait: a render that enters later sees the flag and answers silence.
  state_->closing.store(true);
  // A render is a bounded mix of at most a few blocks; yielding beats a
  // condition variable the audio thread would have to signal.
  while (state_->renders_in_flight.load() != 0) std::this_thread::yield();
}

}  // namespace corvalen::ios
