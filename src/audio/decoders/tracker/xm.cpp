// XM: a header with the orders, packed patterns, then instruments, each
// with its volume envelope, key map and sample headers followed by the
// delta-coded sample data.
#include <algorithm>

#include "audio/decoders/tracker/format_loaders.hpp"

namespace corvalen::audio::tracker {
namespace {

// Loads an XM module by walking it front to back. Patterns and instruments have no table of
// offsets, so each reader works out where the next block starts from the sizes stored in its own
// block, and load_xm carries that position along. Instruments append their samples to one list for
// the whole song, and their key maps hold indices into that list. A single SongBudget is drawn on
// by the patterns first and the sample data after them.
constexpr std::uint64_t kHeaderSizeAt = 60;
constexpr std::uint64_t kXmOrdersAt = 80;
constexpr std::uint64_t kXmPatternHeaderBytes = 9;
constexpr std::uint64_t kXmMaxRows = 256;
constexpr std::uint64_t kInstrumentHeaderBytes = 29;
constexpr std::uint64_t kSampledInstrumentBytes = 243;
constexpr std::uint64_t kXmSampleHeaderBytes = 40;
constexpr std::uint64_t kEnvelopePoints = 12;
constexpr std::uint64_t kKeyMapNotes = 96;
constexpr std::uint8_t kXmNoteOff = 97;

// load_xm passes its cursor as both `at` and `next`. `at` is a copy, so writing `next` early does
// not disturb the reads that follow.
TrackerPattern read_pattern(const ModuleBytes& bytes, std::uint64_t at, std::uint64_t channels, SongBudget& budget,
                            std::uint64_t& next) {
  const std::uint64_t header_length = bytes.u32(at);
  const std::uint64_t rows = std::clamp<std::uint64_t>(bytes.u16(at + 5), 1, kXmMaxRows);
  const std::uint64_t packed_size = bytes.u16(at + 7);
  // Set ahead of the early returns, so the walk goes on past a pattern that is empty or refused by
  // the budget.
  next = at + header_length + packed_size;
  if (packed_size == 0) return TrackerPattern{{}, rows, channels};
  TrackerPattern pattern = budgeted_pattern(budget, rows, channels);
  if (pattern.cells.empty()) return pattern;
  const auto packed = bytes.cut(at + header_length, packed_size);
  std::size_t i = 0;
  // i never passes packed.size(), so the unsigned subtraction cannot wrap.
  const auto fits = [&](std::size_t n) { return packed.size() - i >= n; };
  // The stream has no row marks: cells simply follow each other in row-major order. When the data
  // ends early, the remaining cells stay empty.
  for (TrackerCell& cell : pattern.cells) {
    if (i >= packed.size()) break;
    const std::uint8_t first = packed[i++];
    // Listed in the order of the flag bits, bit 0 for the note up to bit 4 for the parameter: 0x83
    // is followed by a note and an instrument only.
    std::uint8_t* fields[] = {&cell.note, &cell.instrument, &cell.volume, &cell.effect, &cell.parameter};
    if (first & 0x80) {
      for (int f = 0; f < 5; ++f)
        if ((first >> f & 1) && fits(1)) *fields[f] = packed[i++];
    } else {
      // Without the high bit this byte is the note itself and the other four fields follow, taken
      // together or not at all.
      cell.note = first;
      if (fits(4))
        for (int f = 1; f < 5; ++f) *fields[f] = packed[i++];
    }
    if (cell.note == kXmNoteOff) cell.note = kNoteOff;
  }
  return pattern;
}

// Offsets count from the start of the instrument. The caller has checked that
// kSampledInstrumentBytes fit, which covers each read here.
void read_envelope(const ModuleBytes& bytes, std::uint64_t at, TrackerInstrument& instrument) {
  const std::uint64_t count = std::min<std::uint64_t>(bytes.u8(at + 225), kEnvelopePoints);
  for (std::uint64_t p = 0; p < count; ++p) {
    const std::uint64_t point = at + 129 + p * 4;
    // The file stores the position before the value, the reverse of EnvelopePoint. A value of 32
    // becomes 0.5, and values above 64 count as 64.
    instrument.envelope.push_back(
        {static_cast<float>(std::min<std::uint16_t>(bytes.u16(point + 2), 64)) / 64.0f, bytes.u16(point)});
  }
  instrument.sustain_point = bytes.u8(at + 227);
  instrument.loop_start_point = bytes.u8(at + 228);
  instrument.loop_end_point = bytes.u8(at + 229);
  const std::uint8_t type = bytes.u8(at + 233);
  // An envelope without points stays off whatever the flag says, so envelope_on implies at least
  // one point.
  instrument.envelope_on = count != 0 && (type & 1);
  instrument.sustain = (type & 2) != 0;
  instrument.loop = (type & 4) != 0;
  instrument.fade_out = bytes.u16(at + 239);
}

// Holds a sample's stored size and width until its data is reached, since all headers of an
// instrument come before the data of its first sample.
struct SampleHeader {
  TrackerSample sample;
  std::uint64_t bytes = 0;
  bool sixteen_bit = false;
};

SampleHeader read_sample_header(const ModuleBytes& bytes, std::uint64_t at) {
  SampleHeader header;
  header.bytes = bytes.u32(at);
  std::uint64_t loop_start = bytes.u32(at + 4);
  std::uint64_t loop_length = bytes.u32(at + 8);
  TrackerSample& sample = header.sample;
  sample.default_volume = static_cast<float>(std::min<std::uint8_t>(bytes.u8(at + 12), 64)) / 64.0f;
  sample.fine_tune = bytes.i8(at + 13);
  const std::uint8_t type = bytes.u8(at + 14);
  sample.default_pan = static_cast<float>(bytes.u8(at + 15)) / 255.0f;
  sample.relative_note = bytes.i8(at + 16);
  header.sixteen_bit = (type & 0x10) != 0;
  // The file gives loop bounds in bytes, the song in frames: a 16-bit loop starting at byte 1000
  // starts at frame 500.
  if (header.sixteen_bit) {
    loop_start /= 2;
    loop_length /= 2;
  }
  sample.loop_start = loop_start;
  sample.loop_end = loop_start + loop_length;
  const std::uint8_t loop = type & 3;
  // A loop of length 0 is no loop, and both 2 and 3 select ping-pong.
  sample.loop = loop_length == 0 || loop == 0 ? TrackerLoop::None
                : loop == 1                   ? TrackerLoop::Forward
                                              : TrackerLoop::PingPong;
  sample.base_rate = 8363.0;
  return header;
}

// Delta-coded samples: each value is the wrapping sum of the previous one
// and the stored difference.
std::vector<float> read_delta_pcm(const ModuleBytes& bytes, std::uint64_t at, const SampleHeader& header,
                                  SongBudget& budget) {
  const std::uint64_t width = header.sixteen_bit ? 2 : 1;
  // Limited to what the file still holds; the division drops an odd last byte of 16-bit data.
  const std::uint64_t frames = std::min(header.bytes, bytes.remaining(at)) / width;
  std::vector<float> data;
  // A refused sample comes back empty, and its header is still added to the song so the indices
  // after it hold.
  if (!budget.take_sample_frames(frames)) return data;
  data.reserve(frames);
  std::uint16_t value = 0;
  for (std::uint64_t i = 0; i < frames; ++i) {
    if (header.sixteen_bit) {
      value = static_cast<std::uint16_t>(value + bytes.u16(at + 2 * i));
      data.push_back(static_cast<float>(static_cast<std::int16_t>(value)) / 32768.0f);
    } else {
      // The sum wraps at 8 bits before its sign is read: 0x7F plus 0x02 is 0x81, which is -127 and
      // gives about -0.992.
      value = static_cast<std::uint8_t>(value + bytes.u8(at + i));
      data.push_back(static_cast<float>(static_cast<std::int8_t>(value)) / 128.0f);
    }
  }
  return data;
}

// One instrument from `at` with its samples appended to the song; gives
// where the next instrument starts.
std::uint64_t read_instrument(const ModuleBytes& bytes, std::uint64_t at, TrackerSong& song, SongBudget& budget) {
  const std::uint64_t size = bytes.u32(at);
  const std::uint64_t sample_count = bytes.u16(at + 27);
  // Added before the early return, so an instrument without samples keeps its number. The
  // reference stays valid because only song.samples grows below.
  TrackerInstrument& instrument = song.instruments.emplace_back();
  if (sample_count == 0 || !bytes.fits(at, kSampledInstrumentBytes)) return at + size;

  const std::uint64_t first_sample = song.samples.size();
  for (std::uint64_t k = 0; k < kKeyMapNotes; ++k) {
    // The stored number counts within this instrument. With 3 samples after 10 earlier ones, a
    // stored 5 is held at 2 and becomes 12.
    const std::uint64_t sample = std::min<std::uint64_t>(bytes.u8(at + 33 + k), sample_count - 1) + first_sample;
    instrument.key_map[k] = static_cast<std::uint32_t>(std::min<std::uint64_t>(sample, UINT32_MAX));
  }
  read_envelope(bytes, at, instrument);

  // The stride between headers: longer ones are stepped over, shorter ones count as 40 bytes so
  // that headers do not overlap.
  const std::uint64_t header_bytes = std::max<std::uint64_t>(bytes.u32(at + 29), kXmSampleHeaderBytes);
  std::vector<SampleHeader> headers;
  std::uint64_t pos = at + size;
  for (std::uint64_t s = 0; s < sample_count && bytes.fits(pos, kXmSampleHeaderBytes); ++s, pos += header_bytes)
    headers.push_back(read_sample_header(bytes, pos));
  for (SampleHeader& header : headers) {
    header.sample.data = read_delta_pcm(bytes, pos, header, budget);
    // Moves by the stored size and not by the frames decoded, so a refused sample does not shift
    // the data of the next one.
    pos += header.bytes;
    song.samples.push_back(std::move(header.sample));
  }
  return pos;
}

}  // namespace

TrackerSong load_xm(const ModuleBytes& bytes) {
  TrackerSong song;
  SongBudget budget;
  song.name = bytes.title(17, 20);
  song.format = TrackerFormat::Xm;
  const std::uint64_t header_size = bytes.u32(kHeaderSizeAt);
  const std::uint64_t song_length = std::clamp<std::uint64_t>(bytes.u16(64), 1, 256);
  // Keeps the restart inside the order list: with 20 orders, a stored 20 becomes 19.
  song.restart_position = std::min<std::uint64_t>(bytes.u16(66), song_length - 1);
  song.channel_count = std::clamp<std::uint64_t>(bytes.u16(68), 1, 64);
  const std::uint64_t pattern_count = bytes.u16(70);
  const std::uint64_t instrument_count = bytes.u16(72);
  song.linear_frequencies = bytes.u8(74) & 1;
  song.initial_speed = static_cast<std::uint8_t>(std::clamp<std::uint16_t>(bytes.u16(76), 1, 255));
  song.initial_tempo = std::clamp<std::uint16_t>(bytes.u16(78), 32, 255);
  const auto orders = bytes.cut(kXmOrdersAt, song_length);
  song.orders.assign(orders.begin(), orders.end());
  song.channel_pans.assign(song.channel_count, 0.5f);
  song.global_volume = 1.0f;

  // The header size counts from its own field: a size of 276 puts the first pattern at 336.
  std::uint64_t at = kHeaderSizeAt + header_size;
  for (std::uint64_t p = 0; p < pattern_count && bytes.fits(at, kXmPatternHeaderBytes); ++p)
    song.patterns.push_back(read_pattern(bytes, at, song.channel_count, budget, at));
  for (std::uint64_t i = 0; i < instrument_count && bytes.fits(at, kInstrumentHeaderBytes); ++i)
    at = read_instrument(bytes, at, song, budget);
  return song;
}

}  // namespace corvalen::audio::tracker
