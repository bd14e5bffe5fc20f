/*
 * Reads a Standard MIDI File into one list of events sorted by time. parse_smf checks the header
 * and runs a TrackReader over each track, all of them drawing on one SmfReader and appending to
 * the same sequence. With a ticks-per-quarter division an event's time holds ticks until
 * apply_tempo_map rewrites it as microseconds, which needs the sorted list; with an SMPTE division
 * it is in microseconds from the start. SysEx and meta payloads go to data_blocks, and their
 * events carry an index to them.
 */
#include "audio/midi/sequencer.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lcf/arith.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaSmpteOffset = 0x54;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kLoopStartAlternative = 116;
constexpr std::uint8_t kLoopEnd = 117;
constexpr std::uint32_t kDefaultDivision = 480;

// A cursor over the file in which a read past the end yields 0 without
// moving, and each byte taken counts down the current track's length.
class SmfReader {
 public:
  explicit SmfReader(std::span<const std::uint8_t> data) : data_(data) {}

  bool at_end() const { return pos_ >= data_.size(); }
  std::size_t left() const { return data_.size() - pos_; }
  std::uint64_t track_left() const { return track_left_; }
  void start_track(std::uint64_t length) { track_left_ = length; }
  void seek(std::size_t pos) { pos_ = std::min(pos, data_.size()); }

  std::uint8_t byte() {
    if (at_end()) return 0;
    consume(1);
    return data_[pos_ - 1];
  }
  std::uint32_t be(int bytes) {
    std::uint32_t value = 0;
    // Bytes missing at the end of the data count as 0.
    for (int i = 0; i < bytes; ++i) value = value << 8 | byte();
    return value;
  }
  // Seven bits a byte while the top bit is set; the fourth byte ends it.
  std::uint32_t vlq() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t b = byte();
      // For example 0x81 0x48 gives 1 << 7 | 0x48 = 200.
      value = value << 7 | (b & 0x7Fu);
      if ((b & 0x80) == 0) break;
    }
    return value;
  }
  // At most the bytes that remain.
  std::span<const std::uint8_t> take(std::uint64_t n) {
    // Limited by the file, not by the track's length. The span points into the file's data and
    // copies nothing.
    const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(n, left()));
    const auto taken = data_.subspan(pos_, count);
    consume(count);
    return taken;
  }
  // The rest of the track's declared length, never beyond the data.
  void skip_track_rest() { take(track_left_); }

 private:
  void consume(std::size_t n) {
    pos_ += n;
    // Stops at 0, since the unsigned count would otherwise wrap to a huge length.
    track_left_ -= std::min<std::uint64_t>(track_left_, n);
  }

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::uint64_t track_left_ = 0;
};

// A rate of 29 stands for the 29.97 frames per second of drop-frame time code.
double smpte_frame_rate(std::uint8_t frames) { return frames == 29 ? 29.97 : frames; }

// The offset of an SMPTE-offset meta event (hour, minute, second, frame,
// hundredths), the frame rate in the top three bits of the hour.
double smpte_offset_us(std::span<const std::uint8_t> v) {
  static constexpr double kRates[8] = {24, 25, 29.97, 30, 24, 24, 24, 24};
  // The shift leaves 0 to 7, one for each table entry. The bytes 61 00 00 0F 00 mean rate 3 (30
  // frames), hour 1 and frame 15, so 3600.5 seconds. The caller makes sure there are five bytes.
  const double rate = kRates[v[0] >> 5];
  const double seconds = (v[0] & 0x1F) * 3600.0 + v[1] * 60.0 + v[2] + (v[3] + v[4] / 100.0) / rate;
  return seconds * 1'000'000.0;
}

// Number of data bytes a channel status carries; 0 for none of them.
int data_bytes(std::uint8_t status) {
  switch (status >> 4) {
    case 0x8:
    case 0x9:
    case 0xA:
    case 0xB:
    case 0xE: return 2;
    case 0xC:
    case 0xD: return 1;
    default: return 0;
  }
}

// State of one track: the tick adds up its delta times, and the running status and SMPTE offset do
// not carry over to the next track.
struct TrackReader {
  SmfReader& in;
  MidiSequence& sequence;
  std::uint32_t division;
  std::int64_t tick = 0;
  double smpte_offset = 0;
  std::uint8_t running = 0;

  std::int64_t event_time() const {
    if ((division & 0x8000) == 0) return tick;
    // The high byte is the negated frame rate and the low byte the ticks per frame: 0xE728 is 25
    // frames of 40 ticks, so one tick lasts 1000 us. The top bit is set here, so the rate cannot
    // be 0.
    const auto frames = static_cast<std::uint8_t>(-static_cast<std::int8_t>(division >> 8));
    const std::uint32_t ticks_per_frame = std::max<std::uint32_t>(division & 0xFF, 1);
    return lcf::saturating_cast<std::int64_t>(static_cast<double>(tick) * 1'000'000.0 /
                                                  (smpte_frame_rate(frames) * ticks_per_frame) +
                                              smpte_offset);
  }

  void add_block(std::vector<std::uint8_t> block, std::uint8_t kind) {
    const auto index = static_cast<std::uint32_t>(sequence.data_blocks.size());
    sequence.data_blocks.push_back(std::move(block));
    // The kind fills the low byte, where channel events keep their status, and the block's index
    // the bits above it.
    sequence.events.push_back({event_time(), index << 8 | kind, kDefaultMidiTempo});
  }

  // Reads one event; false when the track ends with it.
  bool event() {
    tick = lcf::saturating_add<std::int64_t>(tick, in.vlq());
    // A track that ends right after a delta time has no event left to read.
    if (in.track_left() == 0 || in.at_end()) return false;
    const std::uint8_t first = in.byte();
    if (first == 0xF0) {
      const auto bytes = in.take(in.vlq());
      std::vector<std::uint8_t> block;
      block.reserve(bytes.size() + 2);
      block.push_back(0xF0);
      block.insert(block.end(), bytes.begin(), bytes.end());
      // Completes a message stored without its end byte; an empty payload becomes F0 F7.
      if (block.back() != 0xF7) block.push_back(0xF7);
      add_block(std::move(block), 0xF0);
      return true;
    }
    if (first == 0xF7) {
      // The payload is skipped and leaves no event, but its delta time still counts.
      in.take(in.vlq());
      return true;
    }
    if (first == 0xFF) return meta();
    // A first byte below 0x80 is already data and reuses the last status.
    std::uint8_t d1 = first;
    if ((first & 0x80) != 0) {
      running = first;
      d1 = in.byte();
    }
    const int count = data_bytes(running);
    // Data before any channel status, or after a system status, leaves no event.
    if (count == 0) return true;
    const std::uint8_t d2 = count == 2 ? in.byte() : 0;
    sequence.events.push_back({event_time(), std::uint32_t{running} | std::uint32_t{d1} << 8 | std::uint32_t{d2} << 16,
                               kDefaultMidiTempo});
    return true;
  }

  bool meta() {
    const std::uint8_t type = in.byte();
    const auto bytes = in.take(in.vlq());
    std::vector<std::uint8_t> block;
    block.reserve(bytes.size() + 1);
    // The type goes first, so a tempo block is 4 bytes: the type and three of data.
    block.push_back(type);
    block.insert(block.end(), bytes.begin(), bytes.end());
    add_block(std::move(block), 0xFF);
    // Used only in SMPTE files and at tick 0, and shifts just the events that follow in this
    // track.
    if (type == kMetaSmpteOffset && bytes.size() == 5 && tick == 0 && (division & 0x8000) != 0) {
      smpte_offset = smpte_offset_us(bytes);
      tick = 0;
    }
    if (type == kMetaEndOfTrack) {
      // Puts the reader at the next chunk even when bytes follow the end-of-track event.
      in.skip_track_rest();
      return false;
    }
    return true;
  }
};

// Microsecond times through the tempo map, the tempo in force after each
// event and the loop points.
void apply_tempo_map(MidiSequence& sequence) {
  std::uint32_t tempo = kDefaultMidiTempo;
  std::int64_t base_tick = 0;
  std::int64_t base_time = 0;
  bool met_loop_start = false;
  auto& events = sequence.events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    MidiEvent& event = events[i];
    const std::int64_t tick = event.time;
    // Measured from the last tempo change. At division 480 and tempo 500000, tick 960 falls at
    // 1000000 us; if the tempo becomes 250000 there, tick 1440 falls at 1250000.
    event.time = lcf::saturating_cast<std::int64_t>(
        static_cast<double>(base_time) +
        static_cast<double>(tick - base_tick) * tempo / static_cast<double>(sequence.division));
    // The tempo event itself is timed by the old tempo and only then becomes the new base.
    if (const auto set = sequence.tempo_of(event, kDefaultMidiTempo)) {
      tempo = *set;
      base_tick = tick;
      base_time = event.time;
    }
    event.tempo = tempo;
    const bool loop_start = event.is_controller(kLoopStartController);
    // The main marker wins: once it is met, controllers 116 and 117 are ignored, while a further
    // main marker moves the loop start again.
    if (loop_start || (!met_loop_start && event.is_controller(kLoopStartAlternative))) {
      // Backs up to the first event at the same time, so events simultaneous with the marker are
      // part of the loop. Those before it already hold microseconds, so the times compare.
      std::size_t first = i;
      while (first > 0 && events[first - 1].time == event.time) --first;
      sequence.loop_start = first;
      sequence.has_loop_marker = sequence.has_loop_marker || loop_start;
      met_loop_start = met_loop_start || loop_start;
    } else if (!met_loop_start && event.is_controller(kLoopEnd)) {
      sequence.loop_end = event.time;
    }
  }
}

}  // namespace

std::optional<std::uint32_t> MidiSequence::tempo_of(const MidiEvent& event, std::uint32_t zero_as) const {
  if (!event.is_meta()) return std::nullopt;
  const auto* block = block_of(event);
  if (block == nullptr || block->size() != 4 || (*block)[0] != kMetaTempo) return std::nullopt;
  // Big-endian microseconds per quarter note: 07 A1 20 is 500000.
  const std::uint32_t tempo = std::uint32_t{(*block)[1]} << 16 | std::uint32_t{(*block)[2]} << 8 | (*block)[3];
  return tempo == 0 ? zero_as : tempo;
}

bool parse_smf(MidiSequence& sequence, std::span<const std::uint8_t> data) {
  sequence = MidiSequence{};
  // 14 bytes are the chunk name, its length and the six bytes of fields. The sequence is already
  // cleared, so a rejected file leaves it empty.
  if (data.size() < 14 || data[0] != 'M' || data[1] != 'T' || data[2] != 'h' || data[3] != 'd') return false;
  SmfReader in(data);
  in.seek(4);
  const std::uint32_t header_length = in.be(4);
  const std::uint32_t format = in.be(2);
  if (header_length < 6 || format > 2) return false;
  const std::uint32_t tracks = in.be(2);
  const std::uint32_t division = in.be(2);
  sequence.division = division == 0 ? kDefaultDivision : division;
  // Skips extra header bytes: a length of 8 puts the first track at 16.
  in.seek(14 + std::size_t{header_length - 6});

  std::int64_t last_tick = 0;
  // The track count is only an upper limit: past the end of the data the chunk name reads as 0 and
  // the loop stops.
  for (std::uint32_t t = 0; t < tracks; ++t) {
    if (in.be(4) != 0x4D54726B) break;  // "MTrk"; a chunk of another type ends the tracks
    in.start_track(in.be(4));
    TrackReader track{in, sequence, sequence.division};
    // Format 2 tracks follow one another, each starting at the tick where the last ended; in the
    // other formats they all start at 0.
    if (format == 2) track.tick = last_tick;
    while (in.track_left() > 0 && track.event()) {
    }
    last_tick = track.tick;
  }

  // Stable, so events at the same time keep their file order, such as a program change ahead of
  // its note.
  std::ranges::stable_sort(sequence.events, {}, &MidiEvent::time);
  if (!sequence.smpte() && !sequence.events.empty()) apply_tempo_map(sequence);
  sequence.cursor = 0;
  return true;
}

}  // namespace corvalen::audio
