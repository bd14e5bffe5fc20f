// IT: a header with channel pans and the orders, then offset tables of
// instruments ("IMPI"), samples ("IMPS") and packed patterns whose
// channels remember their last mask and values.
#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "audio/decoders/tracker/format_loaders.hpp"

namespace corvalen::audio::tracker {
namespace {

// Offsets and sizes in this group are in bytes from the start of the file or of a record.
constexpr std::uint64_t kPansAt = 64;
constexpr std::uint64_t kItFileChannels = 64;
constexpr std::uint64_t kItOrdersAt = 192;
constexpr std::uint64_t kItSampleRecordBytes = 80;
constexpr std::uint64_t kInstrumentRecordBytes = 304;
constexpr std::uint64_t kItPatternHeaderBytes = 8;
constexpr std::uint64_t kDefaultRows = 64;
constexpr std::uint64_t kItMaxRows = 200;
// The least channel count a song gets: load_it starts its count here, so a module using only
// channel 0 still has 4 channels.
constexpr std::uint64_t kMinChannels = 4;

// A sample whose data is compressed stays silent and counts in `compressed`.
TrackerSample read_sample(const ModuleBytes& bytes, std::uint64_t at, SongBudget& budget, std::uint64_t& compressed) {
  TrackerSample sample;
  // A cut or untagged record gives a default sample with no data. load_it still appends it, so the
  // sample numbers after it keep their meaning.
  if (!bytes.fits(at, kItSampleRecordBytes) || !bytes.tag_at(at, "IMPS")) return sample;
  const std::uint8_t flags = bytes.u8(at + 18);
  // A stored volume runs 0 to 64: 32 gives 0.5, and 200 is held to 64, which gives 1.
  sample.default_volume = static_cast<float>(std::min<std::uint8_t>(bytes.u8(at + 19), 64)) / 64.0f;
  const bool signed_samples = (bytes.u8(at + 46) & 1) != 0;
  const std::uint8_t pan = bytes.u8(at + 47);
  // The high bit says whether the sample sets a pan at all. 0xA0 has it and leaves 32, so 0.5;
  // 0xC0 leaves 64, so full right; 0x20 lacks it and stays centred.
  sample.default_pan = (pan & 0x80) ? static_cast<float>(std::min(pan & 127, 64)) / 64.0f : 0.5f;
  const std::uint64_t length = bytes.u32(at + 48);
  sample.loop_start = bytes.u32(at + 52);
  sample.loop_end = bytes.u32(at + 56);
  // The file states the rate of its note 60, which it_note turns into 61. The player's base rate
  // belongs to note 49, an octave lower, so it is halved: 16726 becomes 8363, and note 61 doubles
  // it back.
  sample.base_rate = static_cast<double>(std::max<std::uint32_t>(bytes.u32(at + 60), 1000)) / 2.0;
  if (length != 0 && (flags & 1)) {
    if (flags & 8) {
      // Only counted here, so that load_it can log one warning for the whole module.
      ++compressed;
    } else {
      // Bit 2 of the flags selects 16-bit data; whether it is signed comes from a separate byte of
      // the record. The length counts sample frames, not bytes.
      sample.data = read_pcm(bytes, bytes.u32(at + 72), length, {(flags & 2) != 0, signed_samples}, budget);
    }
  }
  // An empty or reversed range leaves the sample without a loop, whatever the flags say.
  if ((flags & 0x10) && sample.loop_start < sample.loop_end)
    sample.loop = (flags & 0x40) ? TrackerLoop::PingPong : TrackerLoop::Forward;
  return sample;
}

// Reads the fade-out and the note-to-sample map. As with samples, a bad record gives a default
// instrument so that later numbers stay aligned.
TrackerInstrument read_instrument(const ModuleBytes& bytes, std::uint64_t at) {
  TrackerInstrument instrument;
  if (!bytes.fits(at, kInstrumentRecordBytes) || !bytes.tag_at(at, "IMPI")) return instrument;
  instrument.fade_out = bytes.u16(at + 20);
  for (std::uint64_t k = 0; k < kTrackerNotes; ++k) {
    // The map holds pairs of a note and a sample number, of which the second byte is read. Sample
    // numbers count from 1, so 5 becomes index 4.
    const std::uint8_t sample = bytes.u8(at + 64 + k * 2 + 1);
    instrument.key_map[k] = sample == 0 ? 0 : sample - 1u;
  }
  return instrument;
}

// Moves the file's notes 0..119 to 1..120, because 0 in a cell means no note: 60 becomes 61. Codes
// from kNoteCut up pass unchanged for apply_cell to recognize, and those between become no note.
std::uint8_t it_note(std::uint8_t value) {
  if (value < 120) return static_cast<std::uint8_t>(value + 1);
  return value >= kNoteCut ? value : 0;
}

// What a channel remembers while its pattern is unpacked: the last mask
// and the last value of each field.
struct ChannelMemory {
  // Applies again to each entry of the channel that brings no mask of its own.
  std::uint8_t mask = 0;
  TrackerCell last;
};

// Unpacks one pattern 64 channels wide; `used` grows to the highest channel
// that has an entry, plus 1.
TrackerPattern read_pattern(const ModuleBytes& bytes, std::uint64_t at, SongBudget& budget, std::uint64_t& used) {
  // Offset 0 marks an empty pattern. It still lasts 64 rows, so an order that names it plays as
  // silence of that length or lets held notes ring.
  if (at == 0 || !bytes.fits(at, kItPatternHeaderBytes)) return TrackerPattern{{}, kDefaultRows, kItFileChannels};
  const std::uint64_t rows = std::clamp<std::uint64_t>(bytes.u16(at + 2), 1, kItMaxRows);
  TrackerPattern pattern = budgeted_pattern(budget, rows, kItFileChannels);
  // The packed length comes from the file, and cut shortens it to the bytes that exist.
  const auto packed = bytes.cut(at + kItPatternHeaderBytes, bytes.u16(at));
  std::size_t i = 0;
  // Past the end this gives 0, so an entry cut in the middle is completed with zeros and both
  // loops then stop.
  const auto next = [&]() -> std::uint8_t { return i < packed.size() ? packed[i++] : 0; };
  std::array<ChannelMemory, kItFileChannels> memory{};
  for (std::uint64_t row = 0; row < rows && i < packed.size(); ++row) {
    while (i < packed.size()) {
      const std::uint8_t what = next();
      // A zero byte ends the row. Rows the packed data never reaches keep their default cells.
      if (what == 0) break;
      // The low bits hold the channel number plus 1 and the high bit announces a mask: 0x83 gives
      // (131 - 1) & 63 = 2.
      const std::uint64_t channel = (what - 1u) & 63u;
      used = std::max(used, channel + 1);
      ChannelMemory& remembered = memory[channel];
      if (what & 0x80) remembered.mask = next();
      const std::uint8_t mask = remembered.mask;
      TrackerCell cell;
      // The low four mask bits each consume bytes, and the file packs them in this order, so the
      // tests must not be rearranged.
      if (mask & 1) remembered.last.note = cell.note = it_note(next());
      if (mask & 2) remembered.last.instrument = cell.instrument = next();
      if (mask & 4) remembered.last.volume = cell.volume = volume_column(next());
      if (mask & 8) {
        // Read into a variable first: C++ does not fix the order in which arguments are evaluated,
        // so two next() calls in one argument list could swap command and parameter.
        const std::uint8_t command = next();
        translate_effect(command, next(), cell);
        remembered.last.effect = cell.effect;
        remembered.last.parameter = cell.parameter;
      }
      // The high four bits repeat remembered values without consuming bytes. Mask 0x21 reads a new
      // note and reuses the last instrument.
      if (mask & 0x10) cell.note = remembered.last.note;
      if (mask & 0x20) cell.instrument = remembered.last.instrument;
      if (mask & 0x40) cell.volume = remembered.last.volume;
      if (mask & 0x80) {
        cell.effect = remembered.last.effect;
        cell.parameter = remembered.last.parameter;
      }
      // Cells are missing when the budget refused them; the entries are still unpacked so that
      // `used` counts their channels.
      if (!pattern.cells.empty()) pattern.cells[row * kItFileChannels + channel] = cell;
    }
  }
  return pattern;
}

}  // namespace

// The tables follow one another without stored positions, so each start is computed from the
// counts before it. One budget serves all samples and patterns.
TrackerSong load_it(const ModuleBytes& bytes, const lcf::LogSink& log) {
  TrackerSong song;
  SongBudget budget;
  song.name = bytes.title(4, 26);
  song.format = TrackerFormat::It;
  const std::uint64_t order_count = bytes.u16(32);
  const std::uint64_t instrument_count = bytes.u16(34);
  const std::uint64_t sample_count = bytes.u16(36);
  const std::uint64_t pattern_count = bytes.u16(38);
  const std::uint8_t flags = bytes.u8(44);
  song.linear_frequencies = (flags & 8) ? 1 : 0;
  song.global_volume = static_cast<float>(std::min<std::uint8_t>(bytes.u8(48), 128)) / 128.0f;
  song.initial_speed = std::max<std::uint8_t>(bytes.u8(50), 1);
  song.initial_tempo = std::max<std::uint8_t>(bytes.u8(51), 32);
  for (std::uint64_t c = 0; c < kItFileChannels; ++c) {
    const std::uint8_t pan = bytes.u8(kPansAt + c) & 127;
    // Stored pans run 0 to 64; larger values, such as 100, play in the centre.
    song.channel_pans.push_back(pan > 64 ? 0.5f : static_cast<float>(pan) / 64.0f);
  }

  song.orders = read_order_list(bytes, kItOrdersAt, order_count);
  // Advances by the stored count, not by the orders kept, since read_order_list may drop entries.
  // With 10 orders, 2 instruments and 3 samples the tables start at 202, 210 and 222.
  std::uint64_t at = kItOrdersAt + order_count;
  const auto instrument_offsets = read_offsets(bytes, at, instrument_count, 4);
  at += instrument_count * 4;
  const auto sample_offsets = read_offsets(bytes, at, sample_count, 4);
  at += sample_count * 4;
  const auto pattern_offsets = read_offsets(bytes, at, pattern_count, 4);

  // Without this flag the instrument list stays empty, and apply_cell then takes a cell's
  // instrument number as a sample number.
  if (flags & 4)
    for (const std::uint64_t offset : instrument_offsets) song.instruments.push_back(read_instrument(bytes, offset));
  std::uint64_t compressed = 0;
  for (const std::uint64_t offset : sample_offsets) {
    song.samples.push_back(read_sample(bytes, offset, budget, compressed));
  }
  if (compressed != 0) {
    lcf::log(log, lcf::LogLevel::Warning,
             fmt::format("IT module \"{}\": {} compressed sample{} not played (silent)", song.name, compressed,
                         compressed == 1 ? " is" : "s are"));
  }
  // Patterns are stored 64 channels wide, but the song plays only up to the highest channel any of
  // them uses.
  std::uint64_t used = kMinChannels;
  for (const std::uint64_t offset : pattern_offsets) song.patterns.push_back(read_pattern(bytes, offset, budget, used));
  song.channel_count = used;
  song.channel_pans.resize(std::min<std::uint64_t>(song.channel_pans.size(), used));
  return song;
}

}  // namespace corvalen::audio::tracker
