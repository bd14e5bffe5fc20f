// S3M: a header with 32 channel settings and the orders, parapointers
// (offsets in 16-byte units) to sample records and packed patterns.
#include <algorithm>
#include <array>
#include <optional>

#include "audio/decoders/tracker/format_loaders.hpp"

namespace corvalen::audio::tracker {
namespace {

// Turns the bytes of an S3M module into a TrackerSong. load_s3m reads the fixed header, numbers
// the enabled channels, then follows two tables of parapointers, samples first and patterns
// second. The channel map has to be complete before the first pattern is read, because it decides
// where each cell is stored. One SongBudget is passed through all sample and pattern reads.
constexpr std::uint64_t kChannelSettingsAt = 64;
constexpr std::uint64_t kS3mFileChannels = 32;
constexpr std::uint64_t kS3mOrdersAt = 96;
constexpr std::uint64_t kS3mSampleRecordBytes = 80;
constexpr std::uint64_t kS3mRows = 64;
constexpr std::uint64_t kParagraph = 16;

TrackerSample read_sample(const ModuleBytes& bytes, std::uint64_t at, bool signed_samples, SongBudget& budget) {
  TrackerSample sample;
  // A record that does not fit or is not of type 1 gives an empty sample. The caller still appends
  // it, so later samples keep their numbers.
  if (!bytes.fits(at, kS3mSampleRecordBytes) || bytes.u8(at) != 1) return sample;
  // The paragraph number has 24 bits with its high byte stored apart: 0x01 at 13 and 0x0002 at 14
  // give 0x010002, so the data is at 0x100020.
  const std::uint64_t data_at = (std::uint64_t{bytes.u8(at + 13)} << 16 | bytes.u16(at + 14)) * kParagraph;
  const std::uint64_t length = bytes.u32(at + 16);
  sample.loop_start = bytes.u32(at + 20);
  sample.loop_end = bytes.u32(at + 24);
  sample.default_volume = static_cast<float>(std::min<std::uint8_t>(bytes.u8(at + 28), 64)) / 64.0f;
  const std::uint8_t flags = bytes.u8(at + 31);
  sample.base_rate = std::max<std::uint32_t>(bytes.u32(at + 32), 1000);
  sample.data = read_pcm(bytes, data_at, length, {(flags & 4) != 0, signed_samples}, budget);
  sample.loop = (flags & 1) && sample.loop_start < sample.loop_end ? TrackerLoop::Forward : TrackerLoop::None;
  return sample;
}

std::uint8_t s3m_note(std::uint8_t value) {
  if (value == 0xFE) return kNoteCut;
  if (value == 0xFF) return 0;
  // High nibble octave, low nibble semitone: 0x40 gives 4 * 12 + 0 + 1 = 49, and 0xA0 would give
  // 121 and is held at 120.
  return static_cast<std::uint8_t>(std::min((value >> 4) * 12 + (value & 15) + 1, 120));
}

// `enabled` maps a file channel to the song's channel.
TrackerPattern read_pattern(const ModuleBytes& bytes, std::uint64_t at,
                            const std::array<std::optional<std::uint64_t>, kS3mFileChannels>& enabled,
                            std::uint64_t channels, SongBudget& budget) {
  if (!bytes.fits(at, 2)) return TrackerPattern{{}, kS3mRows, channels};
  TrackerPattern pattern = budgeted_pattern(budget, kS3mRows, channels);
  const auto packed = bytes.cut(at + 2, bytes.u16(at));
  std::size_t i = 0;
  // Past the end this yields 0, so a cell cut short is completed with zeros.
  const auto next = [&]() -> std::uint8_t { return i < packed.size() ? packed[i++] : 0; };
  for (std::uint64_t row = 0; row < kS3mRows && i < packed.size(); ++row) {
    while (i < packed.size()) {
      const std::uint8_t what = next();
      if (what == 0) break;
      TrackerCell cell;
      if (what & 0x20) {
        cell.note = s3m_note(next());
        cell.instrument = next();
      }
      if (what & 0x40) cell.volume = volume_column(next());
      if (what & 0x80) {
        // Read in its own statement: two next() calls among the arguments could run in either
        // order.
        const std::uint8_t command = next();
        translate_effect(command, next(), cell);
      }
      const auto channel = enabled[what & 31];
      // A disabled channel's bytes are consumed above but its cell is dropped, which keeps the
      // stream in step.
      if (channel && !pattern.cells.empty()) pattern.cells[row * channels + *channel] = cell;
    }
  }
  return pattern;
}

}  // namespace

TrackerSong load_s3m(const ModuleBytes& bytes) {
  TrackerSong song;
  SongBudget budget;
  song.name = bytes.title(0, 28);
  song.format = TrackerFormat::S3m;
  const std::uint64_t order_count = bytes.u16(32);
  const std::uint64_t sample_count = bytes.u16(34);
  const std::uint64_t pattern_count = bytes.u16(36);
  const bool signed_samples = static_cast<std::int16_t>(bytes.u16(42)) == 1;
  song.global_volume = static_cast<float>(std::min<std::uint8_t>(bytes.u8(48), 64)) / 64.0f;
  song.initial_speed = std::max<std::uint8_t>(bytes.u8(49), 1);
  song.initial_tempo = std::max<std::uint8_t>(bytes.u8(50), 32);

  std::array<std::optional<std::uint64_t>, kS3mFileChannels> enabled;
  for (std::uint64_t c = 0; c < kS3mFileChannels; ++c) {
    const std::uint8_t setting = bytes.u8(kChannelSettingsAt + c);
    if (setting >= 16) continue;
    // Song channels are numbered without gaps: with only file channels 0 and 2 enabled, 2 maps to
    // 1.
    enabled[c] = song.channel_pans.size();
    song.channel_pans.push_back(setting < 8 ? 0.25f : 0.75f);
  }
  // These four centred channels have no entry in `enabled`, so the patterns store no cells for
  // them.
  if (song.channel_pans.empty()) song.channel_pans.assign(4, 0.5f);
  song.channel_count = song.channel_pans.size();

  song.orders = read_order_list(bytes, kS3mOrdersAt, order_count);
  // Counted from the header's numbers: 10 orders and 3 samples put the sample pointers at 106 and
  // the pattern pointers at 112.
  const std::uint64_t pointers_at = kS3mOrdersAt + order_count;
  for (const std::uint64_t pointer : read_offsets(bytes, pointers_at, sample_count, 2))
    song.samples.push_back(read_sample(bytes, pointer * kParagraph, signed_samples, budget));
  for (const std::uint64_t pointer : read_offsets(bytes, pointers_at + sample_count * 2, pattern_count, 2))
    song.patterns.push_back(read_pattern(bytes, pointer * kParagraph, enabled, song.channel_count, budget));
  return song;
}

}  // namespace corvalen::audio::tracker
