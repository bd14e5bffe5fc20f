#include "ios/audio/host_audio_service.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace corvalen::ios {
namespace {

using audio::Mixer;

// The music slots' decoders that are live: held and not stopped.
template <typename Fn>
void for_each_live_music(const Mixer& mixer, Fn&& fn) {
  for (const audio::MusicSlot& slot : mixer.music) {
    if (slot.decoder && !slot.stopped) fn(slot);
  }
}

// What the decoders a play opens report while the mixer's mutex is held,
// logged once it is released: a log sink may call back into the host.
class HeldLog {
 public:
  lcf::LogSink sink() {
    return [this](lcf::LogLevel level, std::string_view text) { records_.emplace_back(level, text); };
  }
  void release_to(const lcf::LogSink& sink) const {
    for (const auto& [level, text] : records_) lcf::log(sink, level, text);
  }

 private:
  std::vector<std::pair<lcf::LogLevel, std::string>> records_;
};

}  // namespace

HostAudioService::HostAudioService(SharedAudio shared)
    : AudioService(shared.settings), shared_(std::move(shared)) {}

void HostAudioService::publish_music_type() { shared_.set_current_music_type(shared_.music_type); }

void HostAudioService::update() {
  const bool ran = shared_.with_mixer([&](Mixer& mixer) {
    mixer.collect_dropped();
    mixer.cache.advance_clock();
    settings_ = mixer.settings;
    shared_.music_type = mixer.music_type;
  });
  if (ran) publish_music_type();
}

audio::AudioResult<void> HostAudioService::play_bgm(audio::Bytes data, std::string_view name, std::int32_t volume,
                                                    std::int32_t tempo, std::int32_t fade_in_ms,
                                                    std::int32_t balance) {
  shared_.set_last_music_name(name);
  audio::AudioResult<void> played;
  HeldLog held;
  const bool ran = shared_.with_mixer([&](Mixer& mixer) {
    played = mixer.play_bgm(std::move(data), name, volume, tempo, fade_in_ms, balance, held.sink());
    shared_.music_type = mixer.music_type;
  });
  held.release_to(log_sink());
  if (ran) publish_music_type();
  return played;
}

void HostAudioService::stop_bgm() {
  shared_.set_last_music_name({});
  if (!shared_.with_mixer([](Mixer& mixer) { mixer.stop_bgm(); })) return;
  shared_.music_type.clear();
  publish_music_type();
}

void HostAudioService::pause_bgm() {
  shared_.with_mixer([](Mixer& mixer) { mixer.pause_bgm(); });
}

void HostAudioService::resume_bgm() {
  shared_.with_mixer([](Mixer& mixer) { mixer.resume_bgm(); });
}

void HostAudioService::fade_out_bgm(std::int32_t ms) {
  shared_.with_mixer([&](Mixer& mixer) { mixer.fade_out_bgm(ms); });
}

void HostAudioService::set_bgm_volume(std::int32_t volume) {
  shared_.with_mixer([&](Mixer& mixer) { mixer.set_bgm_volume(volume); });
}

void HostAudioService::set_bgm_tempo(std::int32_t tempo) {
  shared_.with_mixer([&](Mixer& mixer) {
    for (audio::MusicSlot& slot : mixer.music) {
      if (slot.decoder) slot.decoder->set_pitch(tempo);
    }
  });
}

void HostAudioService::set_bgm_balance(std::int32_t balance) {
  shared_.with_mixer([&](Mixer& mixer) {
    for (audio::MusicSlot& slot : mixer.music) {
      if (slot.decoder) slot.decoder->set_pan(balance);
    }
  });
}

bool HostAudioService::is_bgm_playing() const {
  bool playing = false;
  shared_.with_mixer([&](const Mixer& mixer) { for_each_live_music(mixer, [&](const auto&) { playing = true; }); });
  return playing;
}

bool HostAudioService::bgm_played_once() const {
  bool once = false;
  shared_.with_mixer([&](const Mixer& mixer) {
    once = mixer.music_played_once;
    for_each_live_music(mixer, [&](const audio::MusicSlot& slot) { once = once || slot.decoder->loop_count() > 0; });
  });
  return once;
}

std::int32_t HostAudioService::bgm_ticks() const {
  std::int32_t ticks = 0;
  shared_.with_mixer([&](const Mixer& mixer) { ticks = mixer.bgm_ticks(); });
  return ticks;
}

audio::AudioResult<void> HostAudioService::play_se(audio::Bytes data, std::string_view name, std::int32_t volume,
                                                   std::int32_t tempo, std::int32_t balance) {
  audio::AudioResult<void> played;
  HeldLog held;
  shared_.with_mixer(
      [&](Mixer& mixer) { played = mixer.play_se(std::move(data), name, volume, tempo, balance, held.sink()); });
  held.release_to(log_sink());
  return played;
}

void HostAudioService::stop_all_se() {
  shared_.with_mixer([](Mixer& mixer) {
    for (audio::SoundSlot& slot : mixer.sound_slots) {
      slot.done = true;
      slot.decoder.reset();
    }
  });
}

const audio::AudioSettings& HostAudioService::refresh_settings() {
  shared_.with_mixer([&](const Mixer& mixer) { settings_ = mixer.settings; });
  return settings_;
}

std::int64_t HostAudioService::bgm_stream_position() const {
  std::int64_t position = 0;
  shared_.with_mixer([&](const Mixer& mixer) {
    const audio::MusicSlot& first = mixer.music[0];
    if (!first.stopped && first.decoder && first.decoder->tell() >= 0) {
      position = first.decoder->tell();
      return;
    }
    const audio::MusicSlot& second = mixer.music[1];
    if (!second.stopped && second.decoder) position = std::max<std::int64_t>(second.decoder->tell(), 0);
  });
  return position;
}

bool HostAudioService::is_bgm_paused() const {
  bool paused = false;
  shared_.with_mixer([&](const Mixer& mixer) {
    for_each_live_music(mixer, [&](const audio::MusicSlot& slot) { paused = paused || slot.paused; });
  });
  return paused;
}

std::int32_t HostAudioService::music_volume() const {
  std::int32_t volume = settings_.music_volume;
  shared_.with_mixer([&](const Mixer& mixer) { volume = mixer.settings.music_volume; });
  return volume;
}

void HostAudioService::set_music_volume(std::int32_t volume) {
  settings_.music_volume = std::clamp(volume, 0, 100);
  shared_.set_music_volume(settings_.music_volume);
}

std::int32_t HostAudioService::sound_volume() const {
  std::int32_t volume = settings_.sound_volume;
  shared_.with_mixer([&](const Mixer& mixer) { volume = mixer.settings.sound_volume; });
  return volume;
}

void HostAudioService::set_sound_volume(std::int32_t volume) {
  settings_.sound_volume = std::clamp(volume, 0, 100);
  shared_.set_sound_volume(settings_.sound_volume);
}

}  // namespace corvalen::ios
