// The parsed font: presets sorted by bank and number, each with a flat list
// of playable regions whose preset and instrument generators are already
// combined and converted to the units the synthesiser uses.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace corvalen::soundfont_engine {

// Delay, attack, hold, decay, release in seconds (hold and decay stay in
// timecents while their key-number scaling is non-zero), the sustain as a
// level, and the two key-number scalings.
struct SfeEnvelopeParams {
  float delay = 0, attack = 0, hold = 0, decay = 0, sustain = 0, release = 0;
  float keynum_to_hold = 0, keynum_to_decay = 0;
};

enum SfeLoopMode : std::int32_t { kLoopNone = 0, kLoopContinuous = 1, kLoopUntilRelease = 2 };

struct SfeRegion {
  std::int32_t loop_mode = kLoopNone;
  std::uint32_t sample_rate = 0;
  std::uint8_t key_low = 0, key_high = 127, velocity_low = 0, velocity_high = 127;
  std::uint32_t exclusive_class = 0;
  std::uint32_t offset = 0;  // first frame
  std::uint32_t end = 0;  // where playing stops
  std::uint32_t loop_start = 0, loop_end = 0;
  std::int32_t transpose = 0;  // semitones
  std::int32_t tune = 0;  // cents
  std::int32_t pitch_key_centre = 60;
  std::int32_t pitch_key_track = 100;  // cents a key
  float attenuation = 0;  // centibels x 0.01
  float pan = 0;  // -0.5 .. 0.5
  SfeEnvelopeParams amp_env, mod_env;
  std::int32_t filter_q = 0;  // centibels
  std::int32_t filter_cutoff = 13500;  // absolute cents
  std::int32_t mod_env_to_pitch = 0, mod_env_to_cutoff = 0;
  std::int32_t mod_lfo_to_cutoff = 0, mod_lfo_to_volume = 0;
  float mod_lfo_delay = 0;  // seconds
  std::int32_t mod_lfo_freq = 0, mod_lfo_to_pitch = 0;
  float vib_lfo_delay = 0;
  std::int32_t vib_lfo_freq = 0, vib_lfo_to_pitch = 0;
};

struct SfePreset {
  std::array<char, 20> name{};
  std::uint16_t number = 0;
  std::uint16_t bank = 0;
  std::vector<SfeRegion> regions;
};

// Shared read-only by every synthesiser of its font; freed with the font,
// which each synthesiser keeps alive through its reference.
struct SfeFontModel {
  std::vector<SfePreset> presets;
  const std::int16_t* samples = nullptr;  // frame_count frames, one more readable
  std::uint32_t frame_count = 0;
  std::vector<std::int16_t> private_copy;  // when the data could not be used in place
  std::uint64_t private_bytes = 0;
  std::int32_t output_rate = 44100;
};

}  // namespace corvalen::soundfont_engine
