// Mixes one piece of music (playing from one of two music slots) and up to
// 32 sound effects into one stream of interleaved stereo floats. Every
// source is a Decoder that delivers the output format; the mixer applies
// gains and fades, and a soft knee when the sources' peak gains add up to
// more than unity.
//
// The host keeps the mixer under its mutex: control operations come from
// the game thread, render from the audio thread. The mixer takes no lock
// of its own. Render allocates and frees nothing for blocks of up to
// kBlockFrames frames once the sources are started: its scratch is sized
// at construction, the resamplers reserve theirs when opened, and a
// decoder render drops is parked in a fixed array and destroyed by the
// next control operation or collect_dropped.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/decoder/audio_settings.hpp"
#include "audio/decoder/decoder.hpp"
#include "audio/decoder/decoder_factory.hpp"
#include "audio/mixer/sound_cache.hpp"

namespace corvalen::audio {

// An empty slot after construction and stop_bgm is paused and stopped; a
// slot render emptied because its source ended keeps its flags.
struct MusicSlot {
  std::unique_ptr<Decoder> decoder;
  bool paused = true;
  bool stopped = true;
};

struct SoundSlot {
  std::unique_ptr<Decoder> decoder;
  bool done = true;  // reusable; a decoder left in it is dropped by the next render
};

class Mixer {
 public:
  static constexpr std::size_t kSoundSlots = 32;
  static constexpr std::size_t kMusicSlots = 2;
  // The largest block the host renders; render allocates nothing up to it.
  static constexpr std::size_t kBlockFrames = 256;

  explicit Mixer(AudioSettings settings, const DecoderFactory& factory = DecoderFactory::built_in());
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Fills `out` with interleaved stereo: an odd sample at the end is left
  // alone, and a buffer of one sample gets a zero. Sources that deliver
  // nothing more are dropped; silence is exact zeros.
  void render(std::span<float> out);

  // Starts music from a whole file, replacing the current one: it fades in
  // from silence over fade_in_ms (at once when <= 0), loops and takes the
  // tempo and balance. Undecodable data leaves no music and an empty
  // music_type, and its error is returned. The name is not used. Each
  // play's `log` hears the warnings of the decoder it opens.
  AudioResult<void> play_bgm(Bytes data, std::string_view name, std::int32_t volume, std::int32_t tempo, std::int32_t fade_in_ms,
                std::int32_t balance, const lcf::LogSink& log = {});
  // Plays a sound effect through the cache (the name is its key) in the
  // first free sound slot; none free, or undecodable data: not played
  // (only the decode error is returned).
  AudioResult<void> play_se(Bytes data, std::string_view name, std::int32_t volume, std::int32_t tempo, std::int32_t balance,
                            const lcf::LogSink& log = {});
  void stop_bgm();
  void pause_bgm();
  void resume_bgm();
  // Ends a running fade.
  void set_bgm_volume(std::int32_t volume);
  // The music keeps playing silently until it is stopped or replaced.
  void fade_out_bgm(std::int32_t ms);
  // The live music's position in its decoder's tick unit; 0 without one.
  std::int32_t bgm_ticks() const;

  // Destroys the decoders render dropped. The host calls it once per frame
  // on the game thread; every control operation does it first.
  void collect_dropped();

  // Shared with the host, which reads them and may change the settings,
  // the output rate and the sound slots (stopping all sound effects) under
  // its mutex.
  AudioSettings settings;
  std::array<SoundSlot, kSoundSlots> sound_slots;
  std::string music_type;  // type of the music started last; empty after stop or a failed start
  std::array<MusicSlot, kMusicSlots> music;
  AudioFormat output;  // 44100 Hz stereo S16 unless the host sets a rate
  SoundCache cache;
  bool music_played_once = false;  // the current music has completed a loop

 private:
  // Parks a decoder render drops (if any), so the audio thread frees
  // nothing.
  void drop(std::unique_ptr<Decoder>& decoder);
  // What one source decodes for a block of `frames` output frames, in the
  // shared byte block; empty, with the source dropped, when it delivered
  // nothing (end or failure).
  std::span<const std::uint8_t> decode_or_drop(std::unique_ptr<Decoder>& decoder, std::size_t frames);

  const DecoderFactory* factory_;
  std::vector<float> mix_buffer_;
  Bytes byte_block_;
  // Each slot drops at most one decoder before a control operation refills
  // it, and control operations empty this first.
  std::array<std::unique_ptr<Decoder>, kSoundSlots + kMusicSlots> dropped_;
  std::size_t dropped_count_ = 0;
};

// Adds a decoded block into the stereo accumulator: a mono block adds each
// sample with the left gain to the left and the right gain to the right;
// otherwise the first two channels go left and right and the rest are
// ignored. No channel counts as one. Whole frames only, and no more than
// the accumulator holds.
void mix_block(std::span<const std::uint8_t> block, SampleFormat type, std::uint16_t channels,
               std::span<float> accumulator, float gain_left, float gain_right);

// The soft knee applied when the peak gains sum above unity: magnitudes
// above 0.8 are mapped from 0.8..sum onto 0.8..1.0; every sample is then
// clamped to [-1, 1].
float apply_knee(float sample, float gain_sum);

}  // namespace corvalen::audio
