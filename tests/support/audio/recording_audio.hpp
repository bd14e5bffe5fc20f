// An audio service that records every call with its arguments, one line
// each, so tests can compare what game code asked the service to do.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "audio/service/audio_service.hpp"

namespace corvalen::test {

// Each command appends one line to `calls`, in the order the calls arrive, and does nothing else:
// no sound is decoded or played. Lines start with the method's name, followed by the arguments
// separated by spaces; sound data appears only as its byte count. Tests compare these strings
// whole, so changing a format string changes what they must expect. Queries leave no line and
// their answers do not follow the commands, so code under test sees the same idle service
// throughout.
class RecordingAudio final : public audio::AudioService {
 public:
  RecordingAudio() : AudioService(audio::AudioSettings{}) {}

  // Public and never emptied here, so a test can clear it between steps to look at the later calls
  // alone.
  std::vector<std::string> calls;
  // The file operations report a decode failure after recording the call.
  bool fail_files = false;

  // Updates are recorded too, so a test that drives the service every frame finds these lines
  // between the others.
  void update() override { record("update"); }
  audio::AudioResult<void> play_bgm(audio::Bytes data, std::string_view name, std::int32_t volume,
                                    std::int32_t tempo, std::int32_t fade_in_ms, std::int32_t balance) override {
    // The fade-in comes after volume and tempo here, but before them in the lines of play_bgm_data
    // and play_bgm_file.
    record(fmt::format("play_bgm {} {} bytes {} {} {} {}", name, data.size(), volume, tempo, fade_in_ms, balance));
    return {};
  }
  void stop_bgm() override { record("stop_bgm"); }
  void pause_bgm() override { record("pause_bgm"); }
  void resume_bgm() override { record("resume_bgm"); }
  void fade_out_bgm(std::int32_t ms) override { record(fmt::format("fade_out_bgm {}", ms)); }
  void set_bgm_volume(std::int32_t volume) override { record(fmt::format("set_bgm_volume {}", volume)); }
  void set_bgm_tempo(std::int32_t tempo) override { record(fmt::format("set_bgm_tempo {}", tempo)); }
  void set_bgm_balance(std::int32_t balance) override { record(fmt::format("set_bgm_balance {}", balance)); }
  // Stays false even after a successful play_bgm, so code that waits for the music to start will
  // not see it happen.
  bool is_bgm_playing() const override { return false; }
  bool bgm_played_once() const override { return false; }
  std::int32_t bgm_ticks() const override { return 0; }
  std::string_view bgm_type_name() const override { return {}; }
  audio::AudioResult<void> play_se(audio::Bytes data, std::string_view name, std::int32_t volume,
                                   std::int32_t tempo, std::int32_t balance) override {
    record(fmt::format("play_se {} {} bytes {} {} {}", name, data.size(), volume, tempo, balance));
    return {};
  }
  void stop_all_se() override { record("stop_all_se"); }
  const audio::AudioSettings& refresh_settings() override { return settings_; }
  std::int64_t bgm_stream_position() const override { return 0; }
  bool is_bgm_paused() const override { return false; }
  std::int32_t music_volume() const override { return settings_.music_volume; }
  // Leaves settings_ as it is, so music_volume() does not return the new value afterwards; the
  // sound volume works the same way.
  void set_music_volume(std::int32_t volume) override { record(fmt::format("set_music_volume {}", volume)); }
  std::int32_t sound_volume() const override { return settings_.sound_volume; }
  void set_sound_volume(std::int32_t volume) override { record(fmt::format("set_sound_volume {}", volume)); }
  void play_bgm_data(audio::Bytes data, const lcf::Music& music) override {
    record(fmt::format("play_bgm_data {} {} bytes {} {} {} {}", music.name, data.size(), music.fadein, music.volume,
                       music.tempo, music.balance));
  }
  audio::AudioResult<void> play_bgm_file(vfs::OpenedFile file, const lcf::Music& music) override {
    // Only the file's path is used. Its contents are not read, even when a failure is to be
    // reported.
    record(fmt::format("play_bgm_file {} {} {} {} {} {}", file_name(file), music.name, music.fadein, music.volume,
                       music.tempo, music.balance));
    return file_result();
  }
  void play_se_data(audio::Bytes data, const lcf::Sound& sound) override {
    record(fmt::format("play_se_data {} {} bytes {} {} {}", sound.name, data.size(), sound.volume, sound.tempo,
                       sound.balance));
  }
  audio::AudioResult<void> play_se_file(vfs::OpenedFile file, const lcf::Sound& sound) override {
    record(fmt::format("play_se_file {} {} {} {} {}", file_name(file), sound.name, sound.volume, sound.tempo,
                       sound.balance));
    return file_result();
  }

 private:
  // Shared by the two file operations, which record first, so a failed call still shows up in
  // `calls`. The data variants ignore `fail_files`.
  audio::AudioResult<void> file_result() const {
    if (fail_files) return std::unexpected(audio::AudioError::decode("read failed"));
    return {};
  }
  void record(std::string call) { calls.push_back(std::move(call)); }
  // The file's name without its folders.
  static std::string_view file_name(const vfs::OpenedFile& file) {
    const std::string_view path = file.path;
    const auto slash = path.find_last_of('/');
    // "Music/town.ogg" gives "town.ogg", and a path without a slash is returned whole. The result
    // is a view of the path's characters, so it must be used while the file object lives.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
  }
};

}  // namespace corvalen::test
