// The records of the FM sound set: an operator's envelope, level and
// frequency settings, a four-operator patch with its connection
// (algorithm), feedback and amplitude-LFO rate, and a drum patch with the
// key it sounds at, its pan and its exclusive group.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace corvalen::audio {

struct FmOperatorPatch {
  std::int32_t attack_rate = 0;  // 0..31
  std::int32_t decay_rate = 0;  // 0..31: fall to the sustain level
  std::int32_t sustain_rate = 0;  // 0..31: fall while held
  std::int32_t release_rate = 0;  // 0..15: fall after key-off
  std::int32_t sustain_level = 0;  // 0..15, 3 dB a step below the total level
  std::int32_t total_level = 0;  // 0..127, 0.75 dB of attenuation a step
  std::int32_t key_scale = 0;  // 0..3: how much higher keys speed the rates
  std::int32_t multiple = 0;  // 0..15 times the note; 0 is one half
  std::int32_t detune = 0;  // 0..7 (4..7 lower the pitch)
  std::int32_t ams = 0;  // 0..3 amplitude-LFO sensitivity
};

struct FmPatch {
  std::array<FmOperatorPatch, 4> operators;  // operators 1 to 4
  std::int32_t algorithm = 0;  // 0..7
  std::int32_t feedback = 0;  // 0..7 on operator 1
  std::int32_t lfo = 0;  // 0..7: amplitude-LFO rate

  // Every field inside its range.
  bool is_valid() const;
};

struct FmDrumPatch {
  FmPatch patch;
  std::int32_t key = 0;  // 0..127: the note the drum sounds at
  std::int32_t panpot = 8192;  // 0..16383
  std::int32_t assign = 0;  // drums with the same non-zero value cut each other off
};

struct FmMelodicRecord {
  std::int32_t program;
  FmPatch patch;
};

struct FmDrumRecord {
  std::int32_t key;  // -1 for the default drum
  FmDrumPatch drum;
};

// The built-in sound set: programs 0..127 in order, and the default drum
// (-1), drums 35..52, 80 and 81.
std::span<const FmMelodicRecord> fm_melodic_patches();
std::span<const FmDrumRecord> fm_drum_patches();

}  // namespace corvalen::audio
