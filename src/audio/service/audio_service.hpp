// The one way game code plays and queries music and sound effects. The
// game state holds a service for the whole game: SimulatedAudio until a
// host attaches its mixer-backed service. Volumes, balances and tempos are
// percentages as the game data stores them, times milliseconds. Audio never
// fails outward during play: only the stream and file operations report
// errors, read failures and the data a service could not decode, so the
// sound front end can stop asking for a file that never plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "audio/decoder/audio_error.hpp"
#include "audio/decoder/audio_format.hpp"
#include "audio/decoder/audio_settings.hpp"
#include "lcf/log_sink.hpp"
#include "lcf/map/music.hpp"
#include "vfs/fs/opened.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::audio {

class AudioService {
 public:
  explicit AudioService(AudioSettings settings) : settings_(std::move(settings)) {}
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;
  virtual ~AudioService() = default;

  // Once per game frame.
  virtual void update() = 0;
  // Starts music from the whole file, replacing any music. Data that does
  // not decode is not played and its error returned (a service that does
  // not decode answers success).
  virtual AudioResult<void> play_bgm(Bytes data, std::string_view name, std::int32_t volume, std::int32_t tempo,
                        std::int32_t fade_in_ms, std::int32_t balance) = 0;
  virtual void stop_bgm() = 0;
  // Keeps the position.
  virtual void pause_bgm() = 0;
  virtual void resume_bgm() = 0;
  virtual void fade_out_bgm(std::int32_t ms) = 0;
  // Ends a fade.
  virtual void set_bgm_volume(std::int32_t volume) = 0;
  virtual void set_bgm_tempo(std::int32_t tempo) = 0;
  virtual void set_bgm_balance(std::int32_t balance) = 0;
  virtual bool is_bgm_playing() const = 0;
  // The music has completed at least one loop.
  virtual bool bgm_played_once() const = 0;
  // In the music decoder's tick unit (MIDI ticks for MIDI).
  virtual std::int32_t bgm_ticks() const = 0;
  // "midi", "ogg", ... of the music started last.
  virtual std::string_view bgm_type_name() const = 0;
  // Data that does not decode: as play_bgm.
  virtual AudioResult<void> play_se(Bytes data, std::string_view name, std::int32_t volume, std::int32_t tempo,
                                    std::int32_t balance) = 0;
  virtual void stop_all_se() = 0;
  virtual const AudioSettings& settings() const { return settings_; }
  // The settings, first brought up to date from where the service keeps
  // them.
  virtual const AudioSettings& refresh_settings() = 0;
  // In the music decoder's own unit.
  virtual std::int64_t bgm_stream_position() const = 0;
  virtual bool is_bgm_paused() const = 0;
  virtual std::int32_t music_volume() const = 0;
  // Clamped to 0..100.
  virtual void set_music_volume(std::int32_t volume) = 0;
  virtual std::int32_t sound_volume() const = 0;
  virtual void set_sound_volume(std::int32_t volume) = 0;
  // With the record's values; an empty or "(OFF)" name stops the music.
  virtual void play_bgm_data(Bytes data, const lcf::Music& music);
  // Reads the stream to its end, then plays it; a read failure is
  // Decode("BGM stream read failed ({name}): {error}") and plays nothing,
  // a decode failure play_bgm's error.
  virtual AudioResult<void> play_bgm_stream(std::string_view name, std::unique_ptr<vfs::ReadStream> stream,
                                            std::int32_t volume, std::int32_t tempo, std::int32_t fade_in_ms,
                                            std::int32_t balance);
  // As play_bgm_data, reading the file first (not for an "(OFF)" name);
  // failures as play_bgm_stream's, named by the record.
  virtual AudioResult<void> play_bgm_file(vfs::OpenedFile file, const lcf::Music& music);
  // With the record's values; an empty or "(OFF)" name plays nothing.
  virtual void play_se_data(Bytes data, const lcf::Sound& sound);
  // Read failures are Decode("SE stream read failed ({name}): {error}");
  // a decode failure is play_se's error.
  virtual AudioResult<void> play_se_stream(std::string_view name, std::unique_ptr<vfs::ReadStream> stream,
                                           std::int32_t volume, std::int32_t tempo, std::int32_t balance);
  virtual AudioResult<void> play_se_file(vfs::OpenedFile file, const lcf::Sound& sound);

  // Where the service reports what its decoders play in a lesser form than
  // the file asks (an Opus stream heard as silence); none by default.
  const lcf::LogSink& log_sink() const { return log_sink_; }
  void set_log_sink(lcf::LogSink sink) { log_sink_ = std::move(sink); }

 protected:
  // Empty or exactly "(OFF)": no music or sound.
  static bool names_nothing(std::string_view name) { return name.empty() || name == "(OFF)"; }

  AudioSettings settings_;

 private:
  lcf::LogSink log_sink_;
};

// Keeps only a music clock that advances one frame (735 samples at 44100
// Hz and 60 frames per second) per update while music plays; volumes,
// tempos, balances, fades and sound effects change nothing it reports.
// Music types are named by sniffing the data.
class SimulatedAudio final : public AudioService {
 public:
  // Frames after which the music counts as played once.
  static constexpr std::int32_t kPlayedOnceFrames = 300;
  static constexpr std::int64_t kSamplesPerFrame = 735;

  explicit SimulatedAudio(AudioSettings settings = {}) : AudioService(std::move(settings)) {}

  void update() override;
  AudioResult<void> play_bgm(Bytes data, std::string_view name, std::int32_t volume, std::int32_t tempo,
                             std::int32_t fade_in_ms, std::int32_t balance) override;
  void stop_bgm() override;
  void pause_bgm() override;
  void resume_bgm() override;
  void fade_out_bgm(std::int32_t) override {}
  void set_bgm_volume(std::int32_t) override {}
  void set_bgm_tempo(std::int32_t) override {}
  void set_bgm_balance(std::int32_t) override {}
  bool is_bgm_playing() const override { return playing_; }
  bool bgm_played_once() const override { return played_once_; }
  std::int32_t bgm_ticks() const override { return frames_; }
  std::string_view bgm_type_name() const override { return type_name_; }
  AudioResult<void> play_se(Bytes, std::string_view, std::int32_t, std::int32_t, std::int32_t) override { return {}; }
  void stop_all_se() override {}
  const AudioSettings& refresh_settings() override { return settings_; }
  std::int64_t bgm_stream_position() const override { return samples_; }
  bool is_bgm_paused() const override { return paused_; }
  std::int32_t music_volume() const override { return settings_.music_volume; }
  void set_music_volume(std::int32_t volume) override;
  std::int32_t sound_volume() const override { return settings_.sound_volume; }
  void set_sound_volume(std::int32_t volume) override;
  // An empty or "(OFF)" name ends the music but keeps the paused flag.
  void play_bgm_data(Bytes data, const lcf::Music& music) override;

 private:
  std::string type_name_;
  std::int64_t samples_ = 0;
  std::int32_t frames_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  bool played_once_ = false;
};

}  // namespace corvalen::audio
