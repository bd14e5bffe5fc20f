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
//
// Opening a decoder (parsing, decoding, loading a SoundFont's samples)
// takes far longer than an audio block, so a host that shares the mixer
// with an audio thread opens outside its lock (open_music,
// open_sound_effect and the cache's decode need none of the mixer's
// state) and only swaps the result in under it (start_bgm, start_se);
// take_dropped hands the parked decoders out to be destroyed after the
// lock is released. What readers outside the lock need is published in
// atomics.
#pragma once

#include <array>
#include <atomic>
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

// How new music starts: it fades in from silence over fade_in_ms (at once
// when <= 0), loops and takes the tempo and balance.
struct MusicStart {
  std::int32_t volume = 100;
  std::int32_t tempo = 100;
  std::int32_t fade_in_ms = 0;
  std::int32_t balance = 50;
};

// Opens music from a whole file, set up as `start` asks and delivering
// `output`; touches no mixer. Undecodable data gives its error. `log`
// hears the decoder's warnings.
AudioResult<std::unique_ptr<Decoder>> open_music(Bytes data, const AudioSettings& settings, AudioFormat output,
                                                 const MusicStart& start, const DecoderFactory& factory,
                                                 const lcf::LogSink& log = {});

class Mixer {
 public:
  static constexpr std::size_t kSoundSlots = 32;
  static constexpr std::size_t kMusicSlots = 2;
  // The largest block the host renders; render allocates nothing up to it.
  static constexpr std::size_t kBlockFrames = 256;
  // Every decoder the mixer let go of since the last collection.
  using DroppedDecoders = std::array<std::unique_ptr<Decoder>, kSoundSlots + kMusicSlots>;

  explicit Mixer(AudioSettings settings, const DecoderFactory& factory = DecoderFactory::built_in());
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Fills `out` with interleaved stereo: an odd sample at the end is left
  // alone, and a buffer of one sample gets a zero. Sources that deliver
  // nothing more are dropped; silence is exact zeros.
  void render(std::span<float> out);

  // Starts music from a whole file, replacing the current one, as
  // open_music then start_bgm. Undecodable data leaves no music and an
  // empty music_type, and its error is returned. The name is not used.
  // Each play's `log` hears the warnings of the decoder it opens.
  AudioResult<void> play_bgm(Bytes data, std::string_view name, std::int32_t volume, std::int32_t tempo, std::int32_t fade_in_ms,
                std::int32_t balance, const lcf::LogSink& log = {});
  // Opened music replaces the current one, which is parked; none (a failed
  // open) stops the current one and empties music_type. Constant time.
  void start_bgm(std::unique_ptr<Decoder> decoder);
  // Plays a sound effect through the cache (the name is its key) in the
  // first free sound slot; none free, or undecodable data: not played
  // (only the decode error is returned).
  AudioResult<void> play_se(Bytes data, std::string_view name, std::int32_t volume, std::int32_t tempo, std::int32_t balance,
                            const lcf::LogSink& log = {});
  // Only the game thread fills sound slots, so a free slot seen here stays
  // free until start_se.
  bool has_free_sound_slot() const;
  // An opened sound effect into the first free sound slot; without one it
  // is parked unplayed. Constant time.
  void start_se(std::unique_ptr<Decoder> decoder);
  // Every sound slot done, its decoder parked.
  void stop_all_se();
  // Parks the music's decoders.
  void stop_bgm();
  void pause_bgm();
  void resume_bgm();
  // Ends a running fade.
  void set_bgm_volume(std::int32_t volume);
  // The music keeps playing silently until it is stopped or replaced.
  void fade_out_bgm(std::int32_t ms);
  // The live music's position in its decoder's tick unit; 0 without one.
  std::int32_t bgm_ticks() const;

  // Destroys the decoders render dropped or control operations parked.
  // The host calls it once per frame on the game thread; every control
  // operation does it first.
  void collect_dropped();
  // Hands the parked decoders out instead, in constant time, for a caller
  // that destroys them after releasing its lock.
  DroppedDecoders take_dropped();

  // Whether decoders wait to be collected; readable without the host's
  // lock.
  bool has_parked() const { return parked_.load(std::memory_order_relaxed); }
  // Sound slots holding a decoder and not done, as of the last render or
  // control operation; readable from any thread without the host's lock.
  std::uint32_t published_sound_effects() const { return published_sound_effects_.load(std::memory_order_relaxed); }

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
  void publish_sound_effects();
  // What one source decodes for a block of `frames` output frames, in the
  // shared byte block; empty, with the source dropped, when it delivered
  // nothing (end or failure).
  std::span<const std::uint8_t> decode_or_drop(std::unique_ptr<Decoder>& decoder, std::size_t frames);

  const DecoderFactory* factory_;
  std::vector<float> mix_buffer_;
  Bytes byte_block_;
  // Each slot drops at most one decoder before a control operation refills
  // it, and control operations empty this first.
  DroppedDecoders dropped_;
  std::size_t dropped_count_ = 0;
  std::atomic<bool> parked_{false};
  std::atomic<std::uint32_t> published_sound_effects_{0};
};

// A playback of a cached sound set up to play at `volume`, `tempo` and
// `balance` in `output`; touches no mixer.
AudioResult<std::unique_ptr<Decoder>> open_sound_effect(std::shared_ptr<const CachedSound> sound, AudioFormat output,
                                                        std::int32_t volume, std::int32_t tempo, std::int32_t balance);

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
