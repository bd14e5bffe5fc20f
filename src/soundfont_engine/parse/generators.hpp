// The generator table: how each generator of a zone sets or adds to the
// values of a region, and how the preset level and the instrument level
// combine into one region in the synthesiser's units.
#pragma once

#include <array>
#include <cstdint>

#include "soundfont_engine/parse/font_model.hpp"

namespace corvalen::soundfont_engine {

inline constexpr std::uint16_t kGenCount = 59;
inline constexpr std::uint16_t kGenInstrument = 41;
inline constexpr std::uint16_t kGenKeyRange = 43;
inline constexpr std::uint16_t kGenVelocityRange = 44;
inline constexpr std::uint16_t kGenSampleId = 53;

// The values of one zone as its generators left them, before conversion.
// Sums are kept in doubles: exact for any run of 16-bit amounts a file can
// hold, and saturated when they become region fields.
struct SfeGenValues {
  std::array<double, kGenCount> values{};
  std::uint8_t key_low = 0, key_high = 127, velocity_low = 0, velocity_high = 127;
};

// Zeros with full ranges: the starting values of the preset level.
SfeGenValues preset_defaults();
// The starting values of the instrument level: times -12000 timecents,
// cut-off 13500, scale tuning 100, no root key override.
SfeGenValues instrument_defaults();
// One generator; operators outside the table are ignored.
void apply_generator(SfeGenValues& values, std::uint16_t op, std::uint16_t amount);
bool ranges_overlap(const SfeGenValues& a, const SfeGenValues& b);

// Bits of a sample header's type.
inline constexpr std::uint16_t kSampleTypeCompressed = 0x10;
inline constexpr std::uint16_t kSampleTypeRom = 0x8000;

// The 46-byte sample header.
struct SfeSampleHeader {
  std::array<char, 20> name{};
  std::uint32_t start = 0, end = 0, loop_start = 0, loop_end = 0, sample_rate = 0;
  std::uint8_t original_pitch = 0;
  std::int8_t pitch_correction = 0;
  std::uint16_t sample_link = 0, sample_type = 0;
};

// The region of an instrument zone under a preset zone: ranges
// intersected, values combined, clamped and converted, the sample header
// applied against the sample data's `frame_count`.
SfeRegion combine_region(const SfeGenValues& instrument, const SfeGenValues& preset, const SfeSampleHeader& header,
                         std::uint32_t frame_count);

}  // namespace corvalen::soundfont_engine
