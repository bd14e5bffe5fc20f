// Standard MIDI Files read into one time-sorted list of events from all
// tracks, timed in microseconds through the file's tempo map, with the loop
// points that RPG Maker music marks with controllers 111, 116 and 117.
//
// The reader is tolerant: it never reads outside the data, reads missing
// bytes as 0 and keeps whatever it could read from a damaged file; only an
// unusable header fails. SysEx and meta lengths are clipped to the bytes
// that remain, so a stated length never allocates more than the file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvalen::audio {

inline constexpr std::uint32_t kDefaultMidiTempo = 500000;  // microseconds per quarter note
// The controller that marks where a song loops back to.
inline constexpr std::uint8_t kLoopStartController = 111;

struct MidiEvent {
  // While parsing: absolute ticks of its track (SMPTE files: microseconds);
  // after parsing: microseconds from the start of the file.
  std::int64_t time = 0;
  // Channel message: status | data1 << 8 | data2 << 16. SysEx: block index
  // << 8 | 0xF0. Meta event: block index << 8 | 0xFF.
  std::uint32_t message = 0;
  std::uint32_t tempo = kDefaultMidiTempo;  // in force after this event

  bool is_sysex() const { return (message & 0xFF) == 0xF0; }
  bool is_meta() const { return (message & 0xFF) == 0xFF; }
  bool is_channel() const { return !is_sysex() && !is_meta(); }
  std::size_t block() const { return message >> 8; }
  std::uint8_t status() const { return static_cast<std::uint8_t>(message); }
  std::uint8_t data1() const { return static_cast<std::uint8_t>(message >> 8); }
  std::uint8_t data2() const { return static_cast<std::uint8_t>(message >> 16); }
  // A control change of this controller.
  bool is_controller(std::uint8_t controller) const {
    return (message & 0xF0) == 0xB0 && data1() == controller;
  }
};

struct MidiSequence {
  std::optional<std::int64_t> loop_end;  // microseconds; controller 117
  std::vector<MidiEvent> events;  // sorted by time
  // Meta: the type byte then the data. SysEx: F0, the data, F7.
  std::vector<std::vector<std::uint8_t>> data_blocks;
  std::size_t cursor = 0;  // next event to dispatch
  std::size_t loop_start = 0;  // first event of the loop
  std::uint32_t division = 0;  // ticks per quarter note, or SMPTE (bit 15)
  bool has_loop_marker = false;  // a controller 111 was met

  bool smpte() const { return (division & 0x8000) != 0; }
  // The block of a meta or SysEx event; null for an index out of range.
  const std::vector<std::uint8_t>* block_of(const MidiEvent& event) const {
    return event.block() < data_blocks.size() ? &data_blocks[event.block()] : nullptr;
  }
  // The tempo a meta event sets (0 counts as `zero_as`); none for others.
  std::optional<std::uint32_t> tempo_of(const MidiEvent& event, std::uint32_t zero_as) const;
};

// Refills `sequence` from the file; false (and an empty sequence) when the
// header is unusable: fewer than 14 bytes, no "MThd", a header length
// below 6 or a format above 2.
bool parse_smf(MidiSequence& sequence, std::span<const std::uint8_t> data);

}  // namespace corvalen::audio
