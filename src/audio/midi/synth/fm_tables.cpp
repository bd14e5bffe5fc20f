/*
 * Fills the FM synthesiser's lookup tables from formulas and short threshold lists, then hands out
 * one shared read-only copy. The first call to fm_tables() runs build_fm_tables(), and later calls
 * return the same object. Inside the builder the amplitude table comes first, because both rate
 * tables are derived from it. Floating-point results are limited to the range of their target
 * before they become integers.
 */
#include "audio/midi/synth/fm_tables.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <numbers>
#include <span>
#include <utility>

#include "lcf/arith.hpp"

namespace corvalen::audio {
namespace {

// 4096 / log10(32767): the level table's steps.
constexpr double kLevelStep = 907.1104943419011;
// 96 dB in the log domain: 4.8 x 2^28 / log10(32767).
constexpr double kDecaySpan = 285352288.11451596;

template <typename T>
T clamp_truncate(double value, double low, double high) {
  // A NaN would pass through std::clamp unchanged, and converting it to an integer is undefined,
  // so it becomes 0 here.
  if (std::isnan(value)) return 0;
  return static_cast<T>(std::clamp(value, low, high));
}

// 2^32 - 1 is exact in a double, so a value clamped to it still fits the cast.
constexpr double kU32Max = std::numeric_limits<std::uint32_t>::max();

// The keys at which a key-scaling row steps up by 1.
constexpr std::array<std::initializer_list<int>, 4> kKeyScaleSteps = {{
    {36, 60, 84},
    {24, 36, 48, 60, 72, 84, 96},
    {21, 24, 33, 36, 45, 48, 57, 60, 69, 72, 81, 84, 93, 96, 105},
    {19, 21, 23, 24, 31, 33, 35, 36, 43, 45, 47, 48, 55, 57, 59, 60,
     67, 69, 71, 72, 79, 81, 83, 84, 91, 93, 95, 96, 103, 105, 107},
}};

// The keys from which a detune row takes a new value.
using DetuneStep = std::pair<int, float>;
// Keys must ascend within a row, because the builder keeps the last entry that the key reaches.
const std::array<std::initializer_list<DetuneStep>, 4> kDetuneSteps = {{
    {},
    {{24, 0.053f}, {48, 0.106f}, {67, 0.159f}, {72, 0.212f}, {83, 0.264f}, {91, 0.317f}, {95, 0.37f}, {96, 0.423f}},
    {{13, 0.053f}, {24, 0.106f}, {45, 0.159f}, {48, 0.212f}, {59, 0.264f}, {67, 0.317f}, {71, 0.37f}, {72, 0.423f},
     {81, 0.476f}, {83, 0.529f}, {84, 0.582f}, {91, 0.635f}, {93, 0.688f}, {95, 0.741f}, {96, 0.846f}},
    {{13, 0.106f}, {31, 0.159f}, {36, 0.212f}, {47, 0.264f}, {55, 0.317f}, {59, 0.37f}, {60, 0.423f},
     {69, 0.476f}, {71, 0.529f}, {72, 0.582f}, {79, 0.635f}, {81, 0.688f}, {83, 0.741f}, {84, 0.846f},
     {91, 0.899f}, {93, 1.005f}, {95, 1.058f}, {96, 1.164f}},
}};

std::unique_ptr<FmTables> build_fm_tables() {
  auto t = std::make_unique<FmTables>();
  for (std::size_t k = 0; k < 128; ++k) {
    // Amplitude falls by a factor of 1000 every 40 levels: level 0 gives 32767, level 40 gives 32.
    // From level 61 on the truncated value is 0 and is raised to 1, which keeps the rates below
    // above zero.
    const auto att = clamp_truncate<std::uint32_t>(32767.0 * std::pow(10.0, -0.075 * k), 0, kU32Max);
    t->att[k] = att < 2 ? 1 : att;
  }
  for (std::size_t i = 0; i < 64; ++i)
    for (std::size_t k = 0; k < 128; ++k) {
      const double scale = std::pow(10.0, -0.075 * static_cast<double>(i));
      // The scale shrinks as the row grows, so higher rows run faster: row 40 is 1000 times row 0.
      t->attack_rate[i][k] = t->att[k] / (15.3262 * scale);
      t->decay_rate[i][k] = t->att[k] * kDecaySpan / 32767.0 / (211.84 * scale);
    }
  for (std::size_t k = 0; k < t->pitch.size(); ++k) {
    // Entry 8960 lies 768 steps above the centre, which is 12 semitones: the ratio is 2 and the
    // entry 65536.
    const double ratio = std::pow(2.0, (static_cast<double>(k) / 16384.0 - 0.5) * 256.0 / 12.0);
    t->pitch[k] = lcf::saturating_cast<std::int32_t>((ratio - 1.0) * 65536.0);
  }
  for (std::size_t k = 0; k < t->sine.size(); ++k)
    t->sine[k] = clamp_truncate<std::int16_t>(std::sin(2.0 * std::numbers::pi * static_cast<double>(k) / 4096.0) * 32767.0,
                                              -32768, 32767);
  for (std::size_t k = 0; k < t->level.size(); ++k)
    t->level[k] = clamp_truncate<std::uint16_t>(std::pow(10.0, static_cast<double>(k) / kLevelStep), 0, 65535);
  for (std::size_t s = 0; s < 16; ++s)
    for (std::size_t k = 0; k < 128; ++k) {
      const double c = 32767.0 * std::pow(10.0, -0.075 * static_cast<double>(k)) * std::pow(10.0, -0.3 * static_cast<double>(s));
      // Amplitudes of 1 or less would give a logarithm of zero or below, so they are stored as 0.
      t->log_level[s][k] = c > 1.0 ? clamp_truncate<std::uint32_t>(std::log10(c) * kFmLogScale, 0, kU32Max) : 0;
    }
  t->ams_depth = {0, 36, 95, 119};
  for (std::size_t row = 0; row < 4; ++row) {
    for (int key = 0; key < 128; ++key) {
      std::int32_t steps = 0;
      // Counts the thresholds the key has reached: key 60 in row 0 passes 36 and 60 and gives 2.
      for (const int at : kKeyScaleSteps[row]) steps += key >= at ? 1 : 0;
      t->key_scale[row][static_cast<std::size_t>(key)] = steps;
      float hz = 0.0f;
      for (const auto& [at, value] : kDetuneSteps[row])
        if (key >= at) hz = value;
      t->detune[row][static_cast<std::size_t>(key)] = hz;
    }
  }
  t->feedback_shift = {31, 6, 5, 4, 3, 2, 1, 0};
  t->am_lfo_hz = {3.98f, 5.56f, 6.02f, 6.37f, 6.88f, 9.63f, 48.1f, 72.2f};
  return t;
}

}  // namespace

const FmTables& fm_tables() {
  // A function-local static is initialised once even when several threads make the first call, and
  // the tables stay valid until the program exits.
  static const std::unique_ptr<FmTables> tables = build_fm_tables();
  return *tables;
}

std::uint32_t fm_log_of(std::uint32_t amplitude) {
  // An amplitude of 0 gives minus infinity, which the clamp turns into 0, the same result as for
  // amplitude 1.
  return clamp_truncate<std::uint32_t>(std::log10(static_cast<double>(amplitude)) * kFmLogScale, 0, kU32Max);
}

}  // namespace corvalen::audio
