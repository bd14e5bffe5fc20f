// The constant data of the FM synthesiser: lookup tables computed once per
// process and shared read-only by every synthesiser, so that rendering
// needs only integer arithmetic and table lookups per sample.
//
// Operator levels live in a log domain in which 2^28 stands for full scale
// (amplitude 32767): `level` turns the top 12 bits of a log value back into
// an amplitude and `log_level` gives the log value of an attenuation.
#pragma once

#include <array>
#include <cstdint>

namespace corvalen::audio {

// 2^28 / log10(32767): log10(amplitude) x this is the log value.
inline constexpr double kFmLogScale = 59448393.35719083;

struct FmTables {
  // Per second; row = effective rate 0..63, column = total level 0..127.
  std::array<std::array<double, 128>, 64> attack_rate;
  std::array<std::array<double, 128>, 64> decay_rate;
  // (frequency ratio - 1) in 16.16 for -128..+128 semitones in 1/64 steps;
  // entry 8192 is no change.
  std::array<std::int32_t, 16384> pitch;
  std::array<std::int16_t, 4096> sine;  // one cycle
  std::array<std::uint16_t, 4096> level;  // log value >> 16 to amplitude
  // Row = sustain level (3 dB a step), column = total level (0.75 dB).
  std::array<std::array<std::uint32_t, 128>, 16> log_level;
  std::array<std::uint32_t, 128> att;  // amplitude of a total level, at least 1
  std::array<std::int32_t, 4> ams_depth;
  // How much higher keys speed up the rates, by key scale 0..3.
  std::array<std::array<std::int32_t, 128>, 4> key_scale;
  // Detune in hertz by detune 0..3 (4..7 are these negated).
  std::array<std::array<float, 128>, 4> detune;
  std::array<std::int32_t, 8> feedback_shift;  // 31 = no feedback
  std::array<float, 8> am_lfo_hz;
};

// The process-wide tables, built on first use.
const FmTables& fm_tables();

// The log value of a linear amplitude, clamped to the u32 range.
std::uint32_t fm_log_of(std::uint32_t amplitude);

}  // namespace corvalen::audio
