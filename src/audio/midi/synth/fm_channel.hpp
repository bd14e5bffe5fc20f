// One MIDI channel of the FM synthesiser: its controllers and registered
// parameters, and the voices it sounds in start order. A channel holds at
// most kFmVoicesPerChannel voices, reserved at construction, so a file
// that piles up notes under a held damper cannot grow memory or the audio
// thread's work: a note-on at the cap drops the oldest released or
// silenced voice, else the oldest.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/midi/synth/fm_voice.hpp"

namespace corvalen::audio {

inline constexpr std::size_t kFmVoicesPerChannel = 32;
inline constexpr std::int32_t kFmMelodicBank = 121 << 7;
inline constexpr std::int32_t kFmDrumBank = 120 << 7;

struct FmChannel {
  explicit FmChannel(std::int32_t home_bank);
  FmChannel(FmChannel&&) = default;
  FmChannel& operator=(FmChannel&&) = default;

  std::vector<FmVoice> voices;
  std::int32_t default_bank;
  std::int32_t program;  // bank << 7 | program number
  std::int32_t bank;
  std::int32_t panpot = 8192;
  std::int32_t volume = 12800;
  std::int32_t expression = 16383;
  std::int32_t channel_pressure = 0;
  std::int32_t pitch_bend = 8192;
  std::int32_t pitch_bend_sensitivity = 256;
  std::int32_t modulation_depth = 0;
  std::int32_t modulation_depth_range = 64;
  std::int32_t damper = 0;
  std::int32_t sostenuto = 0;
  std::int32_t freeze = 0;
  std::int32_t fine_tuning = 8192;
  std::int32_t coarse_tuning = 8192;
  std::int32_t rpn = 16383;
  std::int32_t nrpn = 16383;
  float pressure_lfo_hz = 3.0f;
  float modulation_lfo_hz = 3.0f;
  float pitch_factor = 0.0f;
  float master_pitch = 1.0f;
  bool mono = false;
  std::uint8_t system_mode = 0;  // 0 none, 1 GM, 2 GM2, 3 GS, 4 XG

  // Whether the bank MSB of the program is 120.
  bool is_drum() const { return (program >> 14) == 120; }
  // The voice depth of the modulation wheel, in 1/64 semitones.
  std::int32_t voice_modulation() const;
  void update_pitch();
  void update_modulation();
  void reset_controllers();
  // Room for one more voice, dropping one at the cap.
  FmVoice& add_voice();
};

}  // namespace corvalen::audio
