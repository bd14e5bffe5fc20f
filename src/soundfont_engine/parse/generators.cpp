/*
 * Turns the generators of preset and instrument zones into finished regions. One constexpr table,
 * indexed by operator, drives both halves: apply_generator uses its kind to store a raw amount in
 * an SfeGenValues, and combined uses its limit class once the two levels are summed. A caller
 * starts from the defaults, applies a zone's generators in file order, tests ranges_overlap, then
 * calls combine_region. Limits and unit conversions wait for that last step.
 */
#include "soundfont_engine/parse/generators.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvalen::soundfont_engine {
namespace {

enum Kind : std::uint8_t {
  kIgnored = 0,
  kSetFloat = 1,
  kSetInt = 2,
  kAddInt = 3,
  kAddCoarse = 4,
  kKeyRange = 5,
  kVelocityRange = 6,
  kSampleModes = 7,
  kExclusiveClass = 8,
  kRootKey = 9,
};

struct GenInfo {
  Kind kind = kIgnored;
  std::uint8_t limit_class = 0;
  std::uint8_t target = 0;  // the operator whose value a coarse offset adds to
};

struct LimitClass {
  // The factor is applied before the limits, so minimum and maximum are in the converted unit: a
  // pan of 250 becomes 0.25 and is held between -0.5 and 0.5.
  double factor, minimum, maximum;
};

// Indexed by class 1..12; classes 1..5 are integers (factor 1).
constexpr std::array<LimitClass, 13> kLimits{{
    {1, 0, 0},
    {1, -12000, 12000},
    {1, 1500, 13500},
    {1, 0, 960},
    {1, -960, 960},
    {1, -16000, 4500},
    {1, -12000, 5000},
    {1, -12000, 8000},
    {1, -1200, 1200},
    {0.001, -0.5, 0.5},
    {0.01, 0, 14.4},
    {1, 0, 1000},
    {1, 0, 1440},
}};

constexpr std::array<GenInfo, kGenCount> make_table() {
  // Entries not filled in below stay kIgnored; kGenInstrument and kGenSampleId are among them, as
  // the region builder acts on those itself.
  std::array<GenInfo, kGenCount> t{};
  for (std::uint8_t op : {0, 1, 2, 3}) t[op] = {kAddInt, 0, op};
  // Coarse operators own no value: each adds to one of the operators 0 to 3, so an amount of 2 on
  // operator 4 moves value 0 by 65536.
  t[4] = {kAddCoarse, 0, 0};
  t[12] = {kAddCoarse, 0, 1};
  t[45] = {kAddCoarse, 0, 2};
  t[50] = {kAddCoarse, 0, 3};
  for (std::uint8_t op : {5, 6, 7, 10, 11}) t[op] = {kSetInt, 1, op};
  t[8] = {kSetInt, 2, 8};
  t[9] = {kSetInt, 3, 9};
  t[13] = {kSetInt, 4, 13};
  t[17] = {kSetFloat, 9, 17};
  t[21] = {kSetFloat, 6, 21};
  t[22] = {kSetInt, 5, 22};
  t[23] = {kSetFloat, 6, 23};
  t[24] = {kSetInt, 5, 24};
  constexpr std::array<std::uint8_t, 6> env_classes{6, 7, 6, 7, 11, 7};
  for (std::uint8_t i = 0; i < 6; ++i) {
    t[25 + i] = {kSetFloat, env_classes[i], static_cast<std::uint8_t>(25 + i)};
    t[33 + i] = {kSetFloat, i == 4 ? std::uint8_t{12} : env_classes[i], static_cast<std::uint8_t>(33 + i)};
  }
  for (std::uint8_t op : {31, 32, 39, 40}) t[op] = {kSetFloat, 8, op};
  t[43] = {kKeyRange, 0, 43};
  t[44] = {kVelocityRange, 0, 44};
  t[48] = {kSetFloat, 10, 48};
  for (std::uint8_t op : {51, 52, 56}) t[op] = {kSetInt, 0, op};
  t[54] = {kSampleModes, 0, 54};
  t[57] = {kExclusiveClass, 0, 57};
  t[58] = {kRootKey, 0, 58};
  return t;
}

constexpr std::array<GenInfo, kGenCount> kTable = make_table();

// Saturating, NaN to 0.
template <typename T>
T saturate(double value) {
  if (std::isnan(value)) return 0;
  // The bounds are tested before the cast because casting a double outside T's range is undefined.
  // The 64-bit maximum rounds up to 2^63 as a double, and >= catches that value too.
  if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return static_cast<T>(value);
}

// Kind 1 and 2 values: preset added, the class's factor and limits applied.
double combined(const SfeGenValues& instrument, const SfeGenValues& preset, std::uint16_t op) {
  const GenInfo& info = kTable[op];
  double value = instrument.values[op] + preset.values[op];
  if (info.limit_class == 0) return value;
  const LimitClass& limit = kLimits[info.limit_class];
  return std::clamp(value * limit.factor, limit.minimum, limit.maximum);
}

// Zero timecents is one second and each 1200 doubles it: 1200 gives 2, -1200 gives 0.5. Anything
// below -11950, which takes in the -12000 default, becomes exactly zero instead of about a
// millisecond.
float seconds(double timecents) { return timecents < -11950 ? 0.0f : static_cast<float>(std::exp2(timecents / 1200)); }

// Ops: delay, attack, hold, decay, sustain, release, key-to-hold, key-to-decay.
SfeEnvelopeParams envelope(const SfeGenValues& instrument, const SfeGenValues& preset, std::uint16_t first,
                           std::uint16_t key_first) {
  auto at = [&](std::uint16_t op) { return combined(instrument, preset, op); };
  SfeEnvelopeParams e;
  e.keynum_to_hold = static_cast<float>(at(key_first));
  e.keynum_to_decay = static_cast<float>(at(key_first + 1));
  e.delay = seconds(at(first));
  e.attack = seconds(at(first + 1));
  // With key scaling the time still depends on the key played, so a reader must test
  // keynum_to_hold before treating hold as seconds; decay works the same way.
  e.hold = e.keynum_to_hold != 0 ? static_cast<float>(at(first + 2)) : seconds(at(first + 2));
  e.decay = e.keynum_to_decay != 0 ? static_cast<float>(at(first + 3)) : seconds(at(first + 3));
  e.sustain = static_cast<float>(at(first + 4));
  e.release = seconds(at(first + 5));
  return e;
}

}  // namespace

SfeGenValues preset_defaults() { return {}; }

SfeGenValues instrument_defaults() {
  SfeGenValues v;
  for (std::uint16_t op : {21, 23, 25, 26, 27, 28, 30, 33, 34, 35, 36, 38}) v.values[op] = -12000;
  v.values[8] = 13500;
  v.values[56] = 100;
  v.values[58] = -1;
  return v;
}

void apply_generator(SfeGenValues& v, std::uint16_t op, std::uint16_t amount) {
  if (op >= kGenCount) return;
  const GenInfo& info = kTable[op];
  const double signed_amount = static_cast<std::int16_t>(amount);
  switch (info.kind) {
    case kIgnored:
      return;
    case kSetFloat:
    case kSetInt:
      v.values[op] = signed_amount;
      return;
    case kAddInt:
      // Address offsets add up, so what a global zone gave is kept, and fine and coarse amounts
      // may come in either order; the set kinds overwrite instead.
      v.values[op] += signed_amount;
      return;
    case kAddCoarse:
      v.values[info.target] += signed_amount * 32768;
      return;
    case kKeyRange:
      // The low byte is the low key: 0x7F24 gives keys 36 to 127.
      v.key_low = static_cast<std::uint8_t>(amount);
      v.key_high = static_cast<std::uint8_t>(amount >> 8);
      return;
    case kVelocityRange:
      v.velocity_low = static_cast<std::uint8_t>(amount);
      v.velocity_high = static_cast<std::uint8_t>(amount >> 8);
      return;
    case kSampleModes: {
      const std::uint16_t mode = amount & 3;
      v.values[op] = mode == 1 ? kLoopContinuous : mode == 3 ? kLoopUntilRelease : kLoopNone;
      return;
    }
    case kExclusiveClass:
      v.values[op] = amount;
      return;
    case kRootKey:
      v.values[op] = signed_amount;
      return;
  }
}

// Bounds are inclusive, so keys 0 to 60 and 60 to 127 overlap at 60; both the key and the velocity
// ranges must meet.
bool ranges_overlap(const SfeGenValues& a, const SfeGenValues& b) {
  return a.key_low <= b.key_high && b.key_low <= a.key_high && a.velocity_low <= b.velocity_high &&
         b.velocity_low <= a.velocity_high;
}

SfeRegion combine_region(const SfeGenValues& inst, const SfeGenValues& preset, const SfeSampleHeader& header,
                         std::uint32_t frame_count) {
  auto at = [&](std::uint16_t op) { return combined(inst, preset, op); };
  auto int_at = [&](std::uint16_t op) { return saturate<std::int32_t>(at(op)); };
  SfeRegion r;
  r.key_low = std::max(inst.key_low, preset.key_low);
  r.key_high = std::min(inst.key_high, preset.key_high);
  r.velocity_low = std::max(inst.velocity_low, preset.velocity_low);
  r.velocity_high = std::min(inst.velocity_high, preset.velocity_high);
  // Loop mode, exclusive class and, further down, the root key come from the instrument alone; a
  // preset's amounts for them are not read.
  r.loop_mode = static_cast<std::int32_t>(inst.values[54]);
  r.exclusive_class = static_cast<std::uint32_t>(inst.values[57]);
  r.transpose = int_at(51);
  r.tune = int_at(52);
  r.pitch_key_track = int_at(56);
  r.attenuation = static_cast<float>(at(48));
  r.pan = static_cast<float>(at(17));
  r.amp_env = envelope(inst, preset, 33, 39);
  r.mod_env = envelope(inst, preset, 25, 31);
  const double amp_sustain = r.amp_env.sustain;
  // envelope left the sustain in centibels; here it becomes a gain, so 200 gives 0.1, and 1000 or
  // more gives silence.
  r.amp_env.sustain = amp_sustain / 10 < 100 ? static_cast<float>(std::pow(10.0, -amp_sustain / 200)) : 0.0f;
  r.mod_env.sustain = std::max(0.0f, 1.0f - r.mod_env.sustain / 1000);
  r.filter_q = int_at(9);
  r.filter_cutoff = int_at(8);
  r.mod_env_to_pitch = int_at(7);
  r.mod_env_to_cutoff = int_at(11);
  r.mod_lfo_to_cutoff = int_at(10);
  r.mod_lfo_to_volume = int_at(13);
  r.mod_lfo_delay = seconds(at(21));
  r.mod_lfo_freq = int_at(22);
  r.mod_lfo_to_pitch = int_at(5);
  r.vib_lfo_delay = seconds(at(23));
  r.vib_lfo_freq = int_at(24);
  r.vib_lfo_to_pitch = int_at(6);

  // Addresses wrap as the file's 32-bit fields do.
  auto address = [&](std::uint16_t op, std::uint32_t base) {
    // The sum is cut to 32 bits: a base of 100 with an offset of -200 gives 4294967196.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(saturate<std::int64_t>(at(op))) + base);
  };
  r.offset = address(0, header.start);
  r.loop_start = address(2, header.loop_start);
  // A voice reads the frame after the one it plays, so neither its end nor
  // its loop's end may be the last frame of the data: a damaged font whose
  // region ran to the data's end read one frame past it.
  const std::uint32_t last_frame = frame_count == 0 ? 0 : frame_count - 1;
  // The base is the frame before the header's loop end, 4999 for 5000; a zero stays zero, since
  // subtracting would wrap to the largest address.
  r.loop_end = std::min(address(3, header.loop_end == 0 ? 0 : header.loop_end - 1), last_frame);
  const std::uint32_t end = address(1, header.end);
  // An end of 0, or one at or past last_frame, becomes last_frame; otherwise one is added, 5000
  // giving 5001, and the strict comparison keeps that sum within last_frame.
  r.end = end != 0 && end < last_frame ? end + 1 : last_frame;
  const double root = inst.values[58];
  r.pitch_key_centre = root >= 0 ? static_cast<std::int32_t>(root) : header.original_pitch;
  // Added in 64 bits because r.tune may already sit at an int32 limit.
  r.tune = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(std::int64_t{r.tune} + header.pitch_correction, INT32_MIN, INT32_MAX));
  r.sample_rate = header.sample_rate;
  return r;
}

}  // namespace corvalen::soundfont_engine
