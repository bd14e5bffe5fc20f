// The one song model every tracker format loads into: samples as floats,
// instruments with a volume envelope and a key map, and patterns of
// five-byte cells whose effects already carry the MOD/XM numbers the
// player knows. The player never learns which format a song came from.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace corvalen::audio {

enum class TrackerLoop : std::uint8_t { None, Forward, PingPong };

struct TrackerSample {
  std::vector<float> data;  // one channel, -1..1
  double base_rate = 8363.0;  // Hz of note 49 before fine tuning
  std::uint64_t loop_start = 0;  // frames
  std::uint64_t loop_end = 0;  // frames, exclusive; not clamped to the data
  float default_volume = 1.0f;  // 0..1
  float default_pan = 0.5f;  // 0 left .. 1 right
  TrackerLoop loop = TrackerLoop::None;
  std::int8_t fine_tune = 0;  // 1/128 semitone
  std::int8_t relative_note = 0;  // semitones
};

struct EnvelopePoint {
  float value = 0.0f;  // 0..1
  std::uint16_t position = 0;  // ticks
};

inline constexpr std::size_t kTrackerNotes = 120;

struct TrackerInstrument {
  bool sustain = false;
  std::uint8_t sustain_point = 0;
  bool loop = false;
  std::uint8_t loop_start_point = 0;
  std::uint8_t loop_end_point = 0;
  std::vector<EnvelopePoint> envelope;
  bool envelope_on = false;  // whether the envelope applies
  // The sample of notes 1..120, as an index into the song's samples.
  std::array<std::uint32_t, kTrackerNotes> key_map{};
  std::uint16_t fade_out = 0;  // fade volume lost per tick, in 1/32768
};

// Note values of a cell besides 1..120.
inline constexpr std::uint8_t kNoteCut = 254;
inline constexpr std::uint8_t kNoteOff = 255;

struct TrackerCell {
  std::uint8_t note = 0;  // 0 none, 1..120, kNoteCut or kNoteOff
  std::uint8_t instrument = 0;  // 0 none; n: instrument n, or sample n without one
  std::uint8_t volume = 0;  // 16..80 set the volume to (value - 16) / 64
  std::uint8_t effect = 0;  // MOD/XM effect number
  std::uint8_t parameter = 0;

  friend bool operator==(const TrackerCell&, const TrackerCell&) = default;
};

// rows x channels cells, row-major. A pattern with no cells (empty in the
// file, or past the song's cell budget) reads empty everywhere.
struct TrackerPattern {
  std::vector<TrackerCell> cells;
  std::uint64_t rows = 64;
  std::uint64_t channels = 0;

  TrackerCell cell(std::uint64_t row, std::uint64_t channel) const {
    const std::uint64_t at = row * channels + channel;
    return row < rows && channel < channels && at < cells.size() ? cells[at] : TrackerCell{};
  }
};

// Order entries besides pattern numbers.
inline constexpr std::uint8_t kOrderSkip = 254;
inline constexpr std::uint8_t kOrderEnd = 255;

enum class TrackerFormat : std::uint8_t { Mod, S3m, Xm, It };

struct TrackerSong {
  std::string name;
  std::vector<std::uint8_t> orders;  // pattern numbers, kOrderSkip and kOrderEnd
  std::vector<TrackerSample> samples;
  std::vector<TrackerInstrument> instruments;  // none for MOD, S3M and IT without instruments
  std::vector<TrackerPattern> patterns;
  std::vector<float> channel_pans;  // initial pan per channel, 0 left .. 1 right
  std::uint64_t channel_count = 0;
  std::uint64_t restart_position = 0;  // the order a looping song returns to
  float global_volume = 1.0f;  // 0..1
  std::uint16_t initial_tempo = 125;  // beats per minute
  std::uint8_t linear_frequencies = 0;  // kept from the file, not played
  TrackerFormat format = TrackerFormat::Mod;
  std::uint8_t initial_speed = 6;  // ticks per row
};

}  // namespace corvalen::audio
