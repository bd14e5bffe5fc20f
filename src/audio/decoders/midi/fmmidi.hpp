// The built-in FM synthesiser as a MIDI decoder's back-end ("fmmidi"). It
// needs no file: the last resort when no SoundFont can play.
#pragma once

#include <cstdint>

#include "audio/midi/midi_synth.hpp"
#include "audio/midi/synth/fm_midi_synth.hpp"

namespace corvalen::audio {

class FmMidi final : public MidiSynth {
 public:
  explicit FmMidi(FmMidiSynth synth) : synth_(std::move(synth)) {}

  std::int32_t render(std::span<std::uint8_t> out) override { return synth_.render(out); }
  void send_short_message(std::uint32_t message) override {
    synth_.handle_message(static_cast<std::uint8_t>(message), static_cast<std::uint8_t>(message >> 8),
                          static_cast<std::uint8_t>(message >> 16));
  }
  void send_midi_bytes(std::span<const std::uint8_t> bytes) override { synth_.handle_sysex(bytes); }
  void prefetch(std::span<const std::uint32_t>) override {}
  AudioFormat format() const override { return {synth_.rate(), 2, SampleFormat::S16}; }
  // Any rate of at least 8000 Hz, stereo S16.
  bool set_format(AudioFormat wanted) override;
  bool applies_volume() const override { return true; }
  bool wants_all_sound_off() const override { return false; }
  void reset() override { synth_.reset(); }
  std::string_view name() const override { return "fmmidi"; }

  const FmMidiSynth& synth() const { return synth_; }

 private:
  FmMidiSynth synth_;
};

}  // namespace corvalen::audio
