/*
 * Builds Standard MIDI Files in memory, in three layers. SmfTrack appends events as a delta time
 * plus bytes, so its calls must come in time order with end last. SmfScore takes events at
 * absolute ticks in any order, then sorts them and feeds them to an SmfTrack as deltas, adding the
 * end itself. smf_file wraps finished tracks in a header and track chunks.
 */
#include "support/audio/smf_builder.hpp"

#include <algorithm>

namespace corvalen::test {
namespace {

// Writes the lowest `bytes` bytes, high byte first, and drops anything above them: 480 in two
// bytes is 01 E0.
void append_be(ByteVector& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

// Splits the value into 7-bit groups, lowest first, then writes them in reverse with the high bit
// set on all but the last: 200 becomes 81 48.
void append_vlq(ByteVector& out, std::uint32_t value) {
  std::uint8_t groups[5];
  int count = 0;
  // The body runs at least once, so 0 still writes one byte. Five groups hold 35 bits, enough for
  // any 32-bit value.
  do {
    groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
    value >>= 7;
  } while (value != 0);
  while (count-- > 0) out.push_back(static_cast<std::uint8_t>(groups[count] | (count > 0 ? 0x80 : 0)));
}

SmfTrack& SmfTrack::event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
  append_vlq(bytes_, delta);
  bytes_.insert(bytes_.end(), bytes);
  return *this;
}

SmfTrack& SmfTrack::raw(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) { return event(delta, bytes); }

SmfTrack& SmfTrack::raw(std::uint32_t delta, const ByteVector& bytes) {
  append_vlq(bytes_, delta);
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// The channel shares a byte with the status, so it must be 0 to 15: channel 9 gives 0x99.
SmfTrack& SmfTrack::note_on(std::uint32_t delta, std::uint8_t channel, std::uint8_t key, std::uint8_t velocity) {
  return event(delta, {static_cast<std::uint8_t>(0x90 | channel), key, velocity});
}

SmfTrack& SmfTrack::note_off(std::uint32_t delta, std::uint8_t channel, std::uint8_t key) {
  return event(delta, {static_cast<std::uint8_t>(0x80 | channel), key, 0});
}

SmfTrack& SmfTrack::control(std::uint32_t delta, std::uint8_t channel, std::uint8_t controller, std::uint8_t value) {
  return event(delta, {static_cast<std::uint8_t>(0xB0 | channel), controller, value});
}

SmfTrack& SmfTrack::program(std::uint32_t delta, std::uint8_t channel, std::uint8_t number) {
  return event(delta, {static_cast<std::uint8_t>(0xC0 | channel), number});
}

// Sends 14 bits, low seven first. The centre, 8192, becomes 0 and 64.
SmfTrack& SmfTrack::pitch_bend(std::uint32_t delta, std::uint8_t channel, std::uint16_t value) {
  return event(delta, {static_cast<std::uint8_t>(0xE0 | channel), static_cast<std::uint8_t>(value & 0x7F),
                       static_cast<std::uint8_t>(value >> 7 & 0x7F)});
}

// Three bytes, high first: 500000 microseconds (120 beats a minute) is 07 A1 20.
SmfTrack& SmfTrack::tempo(std::uint32_t delta, std::uint32_t us) {
  return meta(delta, 0x51,
              {static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8), static_cast<std::uint8_t>(us)});
}

SmfTrack& SmfTrack::sysex(std::uint32_t delta, std::initializer_list<std::uint8_t> data) {
  append_vlq(bytes_, delta);
  bytes_.push_back(0xF0);
  // The length covers the data only, not the F0.
  append_vlq(bytes_, static_cast<std::uint32_t>(data.size()));
  bytes_.insert(bytes_.end(), data);
  return *this;
}

SmfTrack& SmfTrack::escape(std::uint32_t delta, std::initializer_list<std::uint8_t> data) {
  append_vlq(bytes_, delta);
  bytes_.push_back(0xF7);
  append_vlq(bytes_, static_cast<std::uint32_t>(data.size()));
  bytes_.insert(bytes_.end(), data);
  return *this;
}

SmfTrack& SmfTrack::meta(std::uint32_t delta, std::uint8_t type, std::initializer_list<std::uint8_t> data) {
  append_vlq(bytes_, delta);
  bytes_.push_back(0xFF);
  bytes_.push_back(type);
  append_vlq(bytes_, static_cast<std::uint32_t>(data.size()));
  bytes_.insert(bytes_.end(), data);
  return *this;
}

// Give each event its own status byte, since sorting may put a different event in front of it.
SmfScore& SmfScore::at(std::uint32_t tick, std::initializer_list<std::uint8_t> bytes) {
  events_.push_back({tick, ByteVector(bytes)});
  return *this;
}

SmfScore& SmfScore::note(std::uint32_t tick, std::uint32_t length, std::uint8_t channel, std::uint8_t key,
                         std::uint8_t velocity) {
  at(tick, {static_cast<std::uint8_t>(0x90 | channel), key, velocity});
  // Placed after the note-on, so even a zero-length note keeps its on before its off.
  return at(tick + length, {static_cast<std::uint8_t>(0x80 | channel), key, 0});
}

SmfScore& SmfScore::tempo(std::uint32_t tick, std::uint32_t us) {
  // The 0x03 is the data length, written by hand because at stores raw bytes.
  return at(tick, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
                   static_cast<std::uint8_t>(us)});
}

// Sorts a copy, so the score can take more events afterwards. Ticks 0, 480, 480 become deltas 0,
// 480, 0.
SmfTrack SmfScore::track(std::uint32_t tail) const {
  std::vector<Timed> sorted = events_;
  std::ranges::stable_sort(sorted, {}, &Timed::tick);
  SmfTrack track;
  std::uint32_t now = 0;
  for (const Timed& event : sorted) {
    track.raw(event.tick - now, event.bytes);
    now = event.tick;
  }
  return track.end(tail);
}

ByteVector smf_file(std::uint16_t format, std::uint16_t division, const std::vector<SmfTrack>& tracks) {
  ByteVector out = {'M', 'T', 'h', 'd'};
  append_be(out, 6, 4);
  append_be(out, format, 2);
  append_be(out, static_cast<std::uint32_t>(tracks.size()), 2);
  append_be(out, division, 2);
  for (const SmfTrack& track : tracks) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    append_be(out, static_cast<std::uint32_t>(track.bytes().size()), 4);
    out.insert(out.end(), track.bytes().begin(), track.bytes().end());
  }
  return out;
}

ByteVector smf_file(std::uint16_t format, std::uint16_t division, std::initializer_list<SmfTrack> tracks) {
  // Building a vector selects the other overload instead of calling this one again.
  return smf_file(format, division, std::vector<SmfTrack>(tracks));
}

}  // namespace corvalen::test
