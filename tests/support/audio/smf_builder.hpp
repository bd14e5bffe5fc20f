// Standard MIDI Files built in code: tracks of timed events written as
// bytes (running status, SysEx, escapes, meta events), and the file around
// them with any format and division (ticks per quarter note or SMPTE).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "support/audio/tag_builders.hpp"

namespace corvalen::test {

class SmfTrack {
 public:
  // The delta time, then the bytes as written (a status may be left out
  // for running status).
  SmfTrack& raw(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes);
  SmfTrack& raw(std::uint32_t delta, const ByteVector& bytes);
  SmfTrack& note_on(std::uint32_t delta, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity);
  SmfTrack& note_off(std::uint32_t delta, std::uint8_t channel, std::uint8_t key);
  SmfTrack& control(std::uint32_t delta, std::uint8_t channel, std::uint8_t controller, std::uint8_t value);
  SmfTrack& program(std::uint32_t delta, std::uint8_t channel, std::uint8_t program);
  SmfTrack& pitch_bend(std::uint32_t delta, std::uint8_t channel, std::uint16_t value);
  SmfTrack& tempo(std::uint32_t delta, std::uint32_t us_per_quarter);
  // F0, the length, the data (an F7 at its end only when given).
  SmfTrack& sysex(std::uint32_t delta, std::initializer_list<std::uint8_t> data);
  // F7, the length, the data.
  SmfTrack& escape(std::uint32_t delta, std::initializer_list<std::uint8_t> data);
  SmfTrack& meta(std::uint32_t delta, std::uint8_t type, std::initializer_list<std::uint8_t> data);
  SmfTrack& end(std::uint32_t delta = 0) { return meta(delta, 0x2F, {}); }

  const ByteVector& bytes() const { return bytes_; }

 private:
  SmfTrack& event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes);

  ByteVector bytes_;
};

// Events placed at absolute ticks in any order (equal ticks keep the order
// they were placed in), written out as one track.
class SmfScore {
 public:
  SmfScore& at(std::uint32_t tick, std::initializer_list<std::uint8_t> bytes);
  // A note-on at `tick` and its note-off `length` ticks later.
  SmfScore& note(std::uint32_t tick, std::uint32_t length, std::uint8_t channel, std::uint8_t key,
                 std::uint8_t velocity);
  SmfScore& tempo(std::uint32_t tick, std::uint32_t us_per_quarter);
  // Ends `tail` ticks after the last event.
  SmfTrack track(std::uint32_t tail = 0) const;

 private:
  struct Timed {
    std::uint32_t tick;
    ByteVector bytes;
  };
  std::vector<Timed> events_;
};

// A variable-length quantity.
void append_vlq(ByteVector& out, std::uint32_t value);

// "MThd" with length 6, the format, the track count and the division, then
// each track as an "MTrk" chunk.
ByteVector smf_file(std::uint16_t format, std::uint16_t division, std::initializer_list<SmfTrack> tracks);
ByteVector smf_file(std::uint16_t format, std::uint16_t division, const std::vector<SmfTrack>& tracks);

}  // namespace corvalen::test
