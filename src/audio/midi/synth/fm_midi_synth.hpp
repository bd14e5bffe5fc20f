// The built-in four-operator FM synthesiser: 16 MIDI channels playing the
// patches of an FmInstrumentBank. It understands General MIDI channel
// messages, registered parameters, the pedals and a set of system-exclusive
// messages (GM, GM2, GS and XG resets, master volume, balance and tuning,
// the GS rhythm-part switch), and renders interleaved stereo signed 16-bit
// samples at its own rate, with headroom and through the soft knee shared
// with the mixer. Buffers are reserved for renders of 64 frames,
// the step of the MIDI decoder, so those allocate nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/midi/synth/fm_channel.hpp"
#include "audio/midi/synth/fm_instrument_bank.hpp"

namespace corvalen::audio {

class FmMidiSynth {
 public:
  FmMidiSynth(FmInstrumentBank bank, std::uint32_t rate);

  // One channel or system message; data bytes are taken as 7-bit values.
  void handle_message(std::uint8_t status, std::uint8_t d1, std::uint8_t d2);
  void handle_sysex(std::span<const std::uint8_t> bytes);
  // Little-endian S16 stereo frames; answers the length rounded down to
  // whole frames (0 for fewer than 4 bytes).
  std::int32_t render(std::span<std::uint8_t> out);
  // Drops every voice and resets every channel.
  void reset();

  std::uint32_t rate() const { return rate_; }
  void set_rate(std::uint32_t rate) { rate_ = rate; }
  const std::array<FmChannel, 16>& channels() const { return channels_; }
  std::size_t voice_count() const;

 private:
  void note_on(FmChannel& channel, std::uint8_t key, std::uint8_t velocity);
  void control_change(FmChannel& channel, std::uint8_t controller, std::uint8_t value);
  void bank_select(FmChannel& channel, std::uint8_t value);
  void data_entry(FmChannel& channel, std::uint8_t controller, std::uint8_t value);
  void system_on(std::uint8_t mode);
  void silence_all();
  void reset_channels();
  void update_master_pitch();
  void render_frames(std::span<std::int32_t> mix);

  std::array<FmChannel, 16> channels_;
  std::vector<std::int32_t> mix_;
  FmInstrumentBank bank_;
  float sound_off_timer_ = -1.0f;
  std::int32_t master_volume_ = 16383;
  std::int32_t master_balance_ = 8192;
  std::int32_t master_fine_tuning_ = 8192;
  std::int32_t master_coarse_tuning_ = 8192;
  float master_pitch_ = 1.0f;
  std::uint32_t rate_;
};

}  // namespace corvalen::audio
