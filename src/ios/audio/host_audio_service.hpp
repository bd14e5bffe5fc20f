// The AudioService of a started runtime: game code's music and sound calls
// drive the runtime's one mixer, waiting for its mutex, which they hold
// only to look at the mixer or to swap decoders in and out: decoders are
// opened before it is taken (the old music plays on meanwhile) and those
// the mixer let go of are destroyed after it is released. Under a poisoned
// mixer mutex every operation does nothing and answers its neutral value
// (false, 0, or the service's cached copy). What a play's decoders warn
// reaches the service's log sink, never under the mutex.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "audio/service/audio_service.hpp"
#include "ios/audio/shared_audio.hpp"

namespace corvalen::ios {

class HostAudioService final : public audio::AudioService {
 public:

  explicit HostAudioService(SharedAudio shared);

  // Also destroys the decoders the audio thread dropped, so the render
  // never frees. Takes the mixer's mutex only when the mixer changed or
  // holds dropped decoders since the last update. While the music plays
  // through a streaming SoundFont, decodes its next samples; once the
  // song's samples are all loaded, warns once when the budget refused some.
  void update() override;
  // Under a poisoned mixer mutex nothing plays and nothing failed.
  audio::AudioResult<void> play_bgm(audio::Bytes data, std::string_view name, std::int32_t volume,
                                    std::int32_t tempo, std::int32_t fade_in_ms, std::int32_t balance) override;
  void stop_bgm() override;
  void pause_bgm() override;
  void resume_bgm() override;
  void fade_out_bgm(std::int32_t ms) override;
  void set_bgm_volume(std::int32_t volume) override;
  void set_bgm_tempo(std::int32_t tempo) override;
  void set_bgm_balance(std::int32_t balance) override;
  bool is_bgm_playing() const override;
  // The music completed a loop: the mixer's flag, or a live music slot's
  // decoder looped. A stopped slot still holding the old music's decoder
  // does not count.
  bool bgm_played_once() const override;
  std::int32_t bgm_ticks() const override;
  std::string_view bgm_type_name() const override { return shared_.music_type; }
  audio::AudioResult<void> play_se(audio::Bytes data, std::string_view name, std::int32_t volume,
                                   std::int32_t tempo, std::int32_t balance) override;
  void stop_all_se() override;
  const audio::AudioSettings& refresh_settings() override;
  std::int64_t bgm_stream_position() const override;
  bool is_bgm_paused() const override;
  std::int32_t music_volume() const override;
  void set_music_volume(std::int32_t volume) override;
  std::int32_t sound_volume() const override;
  void set_sound_volume(std::int32_t volume) override;

 private:
  // Publishes the cached music type as the shared current one.
  void publish_music_type();
  // Runs fn(mixer) under the mixer's mutex; the decoders the mixer parked
  // before and during it are destroyed once the mutex is released. False
  // when the mutex is poisoned.
  template <typename Fn>
  bool collecting(Fn&& fn);
  void load_streaming_samples();

  // The music started last when it plays through a streaming SoundFont.
  struct StreamingSong {
    std::string name;
    std::uint64_t refusals_before = 0;  // the font's refusals before it opened
    bool reported = false;
  };
  std::optional<StreamingSong> streaming_;

  // Const queries lock the mutex too.
  mutable SharedAudio shared_;
  // The mixer's change count when update last looked (none yet: every
  // count differs from it at first).
  std::uint64_t seen_changes_ = UINT64_MAX;
};

}  // namespace corvalen::ios
