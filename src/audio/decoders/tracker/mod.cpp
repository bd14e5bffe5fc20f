// MOD: 31 sample headers, a 128-entry order table, patterns of 64 rows of
// four-byte cells holding Amiga periods, then the signed 8-bit samples.
// Numbers are big-endian.
#include <algorithm>
#include <cmath>

#include "audio/decoders/tracker/format_loaders.hpp"

namespace corvalen::audio::tracker {
namespace {

constexpr std::uint64_t kSampleHeaders = 20;
constexpr std::uint64_t kModSampleHeaderBytes = 30;
constexpr std::uint64_t kSampleCount = 31;
constexpr std::uint64_t kSongLengthAt = 950;
constexpr std::uint64_t kOrderTableAt = 952;
constexpr std::uint64_t kOrderTableBytes = 128;
constexpr std::uint64_t kPatternsAt = 1084;
constexpr std::uint64_t kModRows = 64;
constexpr std::uint64_t kCellBytes = 4;
constexpr double kMiddlePeriod = 428.0;  // the period of note 49

// Each halving of the period raises the note by an octave: 428 gives 49, 214 gives 61 and 856
// gives 37. Period 0 means no note and must return early, as the division would give infinity and
// clamp to note 120.
std::uint8_t note_of_period(unsigned period) {
  if (period == 0) return 0;
  const double note = std::round(std::log2(kMiddlePeriod / period) * 12.0 + 49.0);
  return static_cast<std::uint8_t>(std::clamp(note, 1.0, 120.0));
}

// Fills in all but the data. `length` is handed back separately because the data lies after the
// patterns, whose size is not known yet.
TrackerSample sample_header(const ModuleBytes& bytes, std::uint64_t at, std::uint64_t& length) {
  TrackerSample sample;
  // Lengths and loop points are stored in two-byte words, hence the doubling.
  length = std::uint64_t{bytes.u16_be(at + 22)} * 2;
  const std::uint64_t loop_start = std::uint64_t{bytes.u16_be(at + 26)} * 2;
  const std::uint64_t loop_words = bytes.u16_be(at + 28);
  sample.loop_start = loop_start;
  sample.loop_end = std::min(loop_start + loop_words * 2, length);
  // A loop of a single word stands for no loop.
  sample.loop = loop_words > 1 && loop_start < length ? TrackerLoop::Forward : TrackerLoop::None;
  sample.default_volume = static_cast<float>(std::min<std::uint8_t>(bytes.u8(at + 25), 64)) / 64.0f;
  // The low nibble is a signed value in sixteenths of two semitones. Shifted up it keeps its sign:
  // 0xF becomes 0xF0, or -16, which apply_cell divides by 128 to get -0.125 semitones.
  sample.fine_tune = static_cast<std::int8_t>((bytes.u8(at + 24) & 0x0F) << 4);
  sample.base_rate = 8287.0;
  return sample;
}

TrackerCell cell_at(const ModuleBytes& bytes, std::uint64_t at) {
  const std::uint8_t b0 = bytes.u8(at), b1 = bytes.u8(at + 1), b2 = bytes.u8(at + 2), b3 = bytes.u8(at + 3);
  TrackerCell cell;
  // The bytes 11 AC 2C 40 in hex hold period 0x1AC = 428, so note 49, then instrument 0x12 = 18,
  // effect 12 and parameter 64. The instrument number is split over the high nibbles of the first
  // and third byte.
  cell.note = note_of_period((b0 & 0x0Fu) << 8 | b1);
  cell.instrument = static_cast<std::uint8_t>((b0 & 0xF0) | b2 >> 4);
  cell.effect = b2 & 0x0F;
  cell.parameter = b3;
  return cell;
}

}  // namespace

TrackerSong load_mod(const ModuleBytes& bytes, std::uint16_t channels) {
  TrackerSong song;
  SongBudget budget;
  song.name = bytes.title(0, 20);
  song.format = TrackerFormat::Mod;
  song.channel_count = channels;

  std::vector<std::uint64_t> lengths(kSampleCount);
  for (std::uint64_t i = 0; i < kSampleCount; ++i)
    song.samples.push_back(sample_header(bytes, kSampleHeaders + i * kModSampleHeaderBytes, lengths[i]));

  const std::uint64_t song_length = std::clamp<std::uint64_t>(bytes.u8(kSongLengthAt), 1, kOrderTableBytes);
  // A restart byte past the song is held to its last order: 127 in a song of 20 orders becomes 19.
  song.restart_position = std::min<std::uint64_t>(bytes.u8(kSongLengthAt + 1), song_length - 1);
  // The loader has checked the tag that follows this table, so all 128 entries exist; the assign
  // and the maximum below depend on that.
  const auto table = bytes.cut(kOrderTableAt, kOrderTableBytes);
  song.orders.assign(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(song_length));
  // Entries beyond the song length count too, since the sample data starts after every stored
  // pattern, played or not.
  const std::uint64_t pattern_count = std::uint64_t{*std::ranges::max_element(table)} + 1;

  const std::uint64_t pattern_bytes = kModRows * channels * kCellBytes;
  for (std::uint64_t p = 0; p < pattern_count; ++p) {
    TrackerPattern pattern = budgeted_pattern(budget, kModRows, channels);
    const std::uint64_t start = kPatternsAt + p * pattern_bytes;
    // A pattern refused by the budget has no cells and skips this loop; the next start is computed
    // from `p`, so it is unaffected.
    for (std::uint64_t c = 0; c < pattern.cells.size() && bytes.fits(start + c * kCellBytes, kCellBytes); ++c)
      pattern.cells[c] = cell_at(bytes, start + c * kCellBytes);
    song.patterns.push_back(std::move(pattern));
  }

  // With 4 channels a pattern takes 1024 bytes, so 10 patterns put the samples at 11324.
  std::uint64_t at = kPatternsAt + pattern_count * pattern_bytes;
  for (std::uint64_t i = 0; i < kSampleCount; ++i) {
    if (lengths[i] == 0) continue;
    song.samples[i].data = read_pcm(bytes, at, lengths[i], {}, budget);
    // Advances by the stated length even when the budget left the sample empty, so the next one is
    // read from its own place.
    at += lengths[i];
  }

  // Channels repeat left, right, right, left, each only halfway to its side.
  for (std::uint64_t i = 0; i < channels; ++i) song.channel_pans.push_back(i % 4 == 1 || i % 4 == 2 ? 0.75f : 0.25f);
  song.global_volume = 1.0f;
  // Tempo 125 makes a tick a fiftieth of a second, and speed 6 gives six ticks a row, until an
  // effect changes them.
  song.initial_tempo = 125;
  song.initial_speed = 6;
  return song;
}

}  // namespace corvalen::audio::tracker
