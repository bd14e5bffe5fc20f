// The SoundFont engine as a MIDI decoder's back-end ("sf2", or "sf3" for a
// font played through the streaming store). On a streaming font a song's
// samples are decoded ahead rather than at its notes: the prefetch at open
// lists them all and decodes for at most kPrefetchBudget, the host's frames
// decode the rest (load_soundfont_samples), and a note whose sample is not
// resident yet sounds without it while it is loaded for the next one.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/decoder/audio_error.hpp"
#include "audio/midi/midi_synth.hpp"
#include "soundfont_engine/api.hpp"

namespace corvalen::audio {

class Sf2EngineSynth final : public MidiSynth {
 public:
  // How long the prefetch at open decodes: the song's start; the open runs
  // inside a game frame.
  static constexpr std::chrono::milliseconds kPrefetchBudget{20};

  // A synthesiser on `font` (borrowed: the synthesiser takes its own
  // reference) at `rate`, clamped to 8000..192000.
  static AudioResult<std::unique_ptr<Sf2EngineSynth>> create(soundfont_engine::SfeFont* font, std::uint32_t rate);
  ~Sf2EngineSynth() override;

  std::int32_t render(std::span<std::uint8_t> out) override;
  void send_short_message(std::uint32_t message) override;
  void send_midi_bytes(std::span<const std::uint8_t> bytes) override;
  void prefetch(std::span<const std::uint32_t> messages) override;
  AudioFormat format() const override { return {rate_, 2, SampleFormat::S16}; }
  // Only its own format.
  bool set_format(AudioFormat wanted) override { return wanted == format(); }
  bool applies_volume() const override { return true; }
  bool wants_all_sound_off() const override { return true; }
  void reset() override;
  std::string_view name() const override { return is_sf3_ ? "sf3" : "sf2"; }

 private:
  Sf2EngineSynth(soundfont_engine::SfeFont* font, soundfont_engine::SfeSynth* handle, std::uint32_t rate, bool is_sf3);

  // Kept and only grown: steady rendering does not allocate.
  std::vector<std::int16_t> scratch_;
  soundfont_engine::SfeFont* font_;  // a reference of its own
  soundfont_engine::SfeSynth* handle_;
  std::uint32_t rate_;
  bool is_sf3_;
};

}  // namespace corvalen::audio
