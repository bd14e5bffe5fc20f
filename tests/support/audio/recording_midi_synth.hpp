// A MIDI back-end that renders silence and records what it was sent: every
// short message and SysEx as a line ("B0 79 00", "F0 7E 7F 09 01 F7"), the
// prefetch list, resets and the frames rendered. With recording off it
// only renders silence.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/midi/midi_synth.hpp"

namespace corvalen::test {

class RecordingMidiSynth final : public audio::MidiSynth {
 public:
  struct Log {
    std::vector<std::string> messages;
    std::vector<std::uint32_t> prefetched;
    std::vector<std::size_t> render_frames;  // frames of each render call
    int resets = 0;
    bool recording = true;  // off: renders without logging (long runs)
  };

  // The log outlives the synthesiser, which its decoder owns.
  explicit RecordingMidiSynth(Log& log, std::uint32_t rate = 44100, bool all_sound_off = false)
      : log_(log), rate_(rate), all_sound_off_(all_sound_off) {}

  std::int32_t render(std::span<std::uint8_t> out) override;
  void send_short_message(std::uint32_t message) override;
  void send_midi_bytes(std::span<const std::uint8_t> bytes) override;
  void prefetch(std::span<const std::uint32_t> messages) override {
    log_.prefetched.assign(messages.begin(), messages.end());
  }
  audio::AudioFormat format() const override { return {rate_, 2, audio::SampleFormat::S16}; }
  bool set_format(audio::AudioFormat wanted) override;
  bool applies_volume() const override { return true; }
  bool wants_all_sound_off() const override { return all_sound_off_; }
  void reset() override { ++log_.resets; }
  std::string_view name() const override { return "recording"; }

 private:
  Log& log_;
  std::uint32_t rate_;
  bool all_sound_off_;
};

// The lines reset_midi_synth sends to a back-end without all-sound-off.
std::vector<std::string> midi_reset_lines();

}  // namespace corvalen::test
