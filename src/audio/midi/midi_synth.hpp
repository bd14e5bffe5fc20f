// The synthesiser back-end a MIDI decoder drives: it takes packed channel
// messages and SysEx bytes and renders interleaved stereo signed 16-bit
// little-endian frames at its own rate. Every back-end is owned by exactly
// one decoder.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "audio/decoder/audio_format.hpp"

namespace corvalen::audio {

class MidiSynth {
 public:
  MidiSynth() = default;
  MidiSynth(const MidiSynth&) = delete;
  MidiSynth& operator=(const MidiSynth&) = delete;
  virtual ~MidiSynth() = default;

  // Answers the bytes written (the length rounded down to whole frames; 0
  // for fewer than 4 bytes), negative on failure.
  virtual std::int32_t render(std::span<std::uint8_t> out) = 0;
  // status | data1 << 8 | data2 << 16.
  virtual void send_short_message(std::uint32_t message) = 0;
  // One whole message as bytes (SysEx).
  virtual void send_midi_bytes(std::span<const std::uint8_t> bytes) = 0;
  // The channel messages the song will send: a hint to load data early.
  virtual void prefetch(std::span<const std::uint32_t> messages) = 0;
  // Its rate, 2 channels, S16.
  virtual AudioFormat format() const = 0;
  virtual bool set_format(AudioFormat wanted) = 0;
  // Volume travels as controller 7, so the decoder leaves its gains at 100.
  virtual bool applies_volume() const = 0;
  // Whether reset_midi_synth adds all-sound-off on every channel.
  virtual bool wants_all_sound_off() const = 0;
  // All voices off, all channels back to their defaults.
  virtual void reset() = 0;
  virtual std::string_view name() const = 0;
};

// Controller 121 on every channel, General MIDI system on, all-sound-off
// when the back-end wants it, and a pitch-bend range of 2 semitones on
// every channel.
void reset_midi_synth(MidiSynth& synth);

}  // namespace corvalen::audio
