/*
 * Turns requests made from game records, streams and opened files into play_bgm and play_se calls,
 * and implements a simulated service that keeps only a clock. Streams and files are read whole
 * before playback is asked for, so a failed read leaves the current music as it was. The
 * record-based calls check for a name that means silence, while the stream calls use the name only
 * as given. In SimulatedAudio the transport calls set playing_ and paused_, and update reads them
 * to decide whether the clock moves.
 */
#include "audio/service/audio_service.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "audio/decoder/audio_kind.hpp"
#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::audio {
namespace {

// What the simulated service calls each kind, by AudioKind code.
constexpr std::array<std::string_view, kAudioKindCount> kSimulatedTypeNames = {
    "midi", "opus", "ogg", "wav", "aiff", "flac", "wma", "mod", "mp3", "",
};

// The whole stream, at most limits::kWholeFileBytes (explicitly capped: a
// stream may read to its end in its own way); a failure is
// Decode("{kind} stream read failed ({name}): {error}").
AudioResult<Bytes> read_whole(vfs::ReadStream& stream, std::string_view kind, std::string_view name) {
  auto bytes = vfs::read_to_end_capped(stream, limits::kWholeFileBytes);
  if (!bytes) {
    const std::string text = fmt::format("{} stream read failed ({}): {}", kind, name, bytes.error());
    return std::unexpected(AudioError::decode(text));
  }
  return std::move(*bytes);
}

}  // namespace

void AudioService::play_bgm_data(Bytes data, const lcf::Music& music) {
  if (names_nothing(music.name)) {
    stop_bgm();
    return;
  }
  play_bgm(std::move(data), music.name, music.volume, music.tempo, music.fadein, music.balance);
}

AudioResult<void> AudioService::play_bgm_stream(std::string_view name, std::unique_ptr<vfs::ReadStream> stream,
                                                std::int32_t volume, std::int32_t tempo, std::int32_t fade_in_ms,
                                                std::int32_t balance) {
  CORVALEN_ASSIGN_OR_RETURN(auto data, read_whole(*stream, "BGM", name));
  play_bgm(std::move(data), name, volume, tempo, fade_in_ms, balance);
  return {};
}

AudioResult<void> AudioService::play_bgm_file(vfs::OpenedFile file, const lcf::Music& music) {
  if (names_nothing(music.name)) {
    // Goes through the virtual call with empty data, so a silent name ends the music by the
    // service's own rule and the file is never read.
    play_bgm_data({}, music);
    return {};
  }
  CORVALEN_ASSIGN_OR_RETURN(auto data, read_whole(*file.stream, "BGM", music.name));
  play_bgm_data(std::move(data), music);
  return {};
}

void AudioService::play_se_data(Bytes data, const lcf::Sound& sound) {
  // Unlike the music case, a silent name leaves sounds already playing alone.
  if (names_nothing(sound.name)) return;
  play_se(std::move(data), sound.name, sound.volume, sound.tempo, sound.balance);
}

AudioResult<void> AudioService::play_se_stream(std::string_view name, std::unique_ptr<vfs::ReadStream> stream,
                                               std::int32_t volume, std::int32_t tempo, std::int32_t balance) {
  CORVALEN_ASSIGN_OR_RETURN(auto data, read_whole(*stream, "SE", name));
  play_se(std::move(data), name, volume, tempo, balance);
  return {};
}

AudioResult<void> AudioService::play_se_file(vfs::OpenedFile file, const lcf::Sound& sound) {
  if (names_nothing(sound.name)) return {};
  CORVALEN_ASSIGN_OR_RETURN(auto data, read_whole(*file.stream, "SE", sound.name));
  play_se_data(std::move(data), sound);
  return {};
}

void SimulatedAudio::update() {
  if (!playing_ || paused_) return;
  if (frames_ < std::numeric_limits<std::int32_t>::max()) ++frames_;
  // Comparing against the maximum less one step keeps the test itself from overflowing; near the
  // limit the position sticks at the maximum.
  samples_ = samples_ > std::numeric_limits<std::int64_t>::max() - kSamplesPerFrame
                 ? std::numeric_limits<std::int64_t>::max()
                 : samples_ + kSamplesPerFrame;
  // The comparison is strict and follows the increment, so with kPlayedOnceFrames at 300 the flag
  // is set by the 301st counted update.
  if (frames_ > kPlayedOnceFrames) played_once_ = true;
}

void SimulatedAudio::play_bgm(Bytes data, std::string_view, std::int32_t, std::int32_t, std::int32_t,
                              std::int32_t) {
  playing_ = true;
  // Both counters and the played-once flag restart together, so they describe the new music even
  // when it replaces one still playing.
  frames_ = 0;
  samples_ = 0;
  played_once_ = false;
  // The kind is used directly as an index, so the table's order must follow the AudioKind values.
  // The bytes are needed only for this detection and are not stored.
  type_name_ = kSimulatedTypeNames[static_cast<std::size_t>(detect_audio_kind(data))];
}

// The counters keep their last values, so ticks and position can still be queried until the next
// play_bgm resets them.
void SimulatedAudio::stop_bgm() {
  playing_ = false;
  paused_ = false;
  played_once_ = false;
}

void SimulatedAudio::pause_bgm() {
  // Ignored without music; otherwise the flag would stay set and hold the clock of music started
  // later, since play_bgm does not clear it.
  if (playing_) paused_ = true;
}

void SimulatedAudio::resume_bgm() {
  if (playing_) paused_ = false;
}

void SimulatedAudio::set_music_volume(std::int32_t volume) { settings_.music_volume = std::clamp(volume, 0, 100); }

void SimulatedAudio::set_sound_volume(std::int32_t volume) { settings_.sound_volume = std::clamp(volume, 0, 100); }

void SimulatedAudio::play_bgm_data(Bytes data, const lcf::Music& music) {
  if (names_nothing(music.name)) {
    // Clears the flags here instead of calling stop_bgm, which the base version does and which
    // would reset paused_ as well.
    playing_ = false;
    played_once_ = false;
    return;
  }
  AudioService::play_bgm_data(std::move(data), music);
}

}  // namespace corvalen::audio
