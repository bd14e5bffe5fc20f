// The MIDI side of one engine synthesiser: 16 channels with their
// controller state, preset selection with fall-backs, note-on with region
// matching, sample loading and voice allocation from a fixed pool of 256
// (stealing the voice furthest into its release), note-off with the
// sustain pedal, and rendering all voices into a float block.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "soundfont_engine/parse/font_model.hpp"
#include "soundfont_engine/store/sample_store.hpp"
#include "soundfont_engine/synth/voice.hpp"

namespace corvalen::soundfont_engine {

inline constexpr std::size_t kSfeVoices = 256;
inline constexpr std::uint16_t kNoParameter = 0xFFFF;

struct SfeChannel {
  std::uint16_t preset_index = 0;
  std::uint16_t bank = 0;
  std::uint16_t pitch_wheel = 8192;
  std::uint16_t pan = 8192;
  std::uint16_t volume = 16383;
  std::uint16_t expression = 16383;
  std::uint16_t parameter = kNoParameter;  // registered parameter number
  std::uint16_t data_and_pedal = 0;  // bits 0..13 data entry, bit 14 sustain
  float pan_offset = 0;
  float gain = 0;  // dB
  float bend_range = 2;  // semitones
  float tuning = 0;  // semitones

  bool pedal_down() const { return (data_and_pedal & 0x4000) != 0; }
};

class SfeSynthState {
 public:
  // `pins` null for plain fonts (every sample is resident).
  SfeSynthState(const SfeFontModel& model, float rate, float gain_db, SfePinSet* pins);

  // Mask cleared; every channel to bank 0 (128 on 9), program 0, range 2.
  void init_channels();
  // All channels back to their defaults and initialised again.
  void reset_channels();
  void silence_all();
  void note_off(std::uint8_t channel, std::uint8_t key);
  void note_on(std::uint8_t channel, std::uint8_t key, std::uint8_t velocity);
  void control_change(std::uint8_t channel, std::uint8_t controller, std::uint8_t value);
  void program_change(std::uint8_t channel, std::uint8_t program);
  void pitch_wheel(std::uint8_t channel, std::uint16_t value);
  // Loads the samples the messages will need without changing what sounds;
  // answers the loads that failed.
  std::uint32_t prefetch(std::span<const std::uint32_t> events);
  // Queues them for the store's load_ahead instead.
  void prefetch_later(std::span<const std::uint32_t> events);
  // Clears `out` (interleaved stereo) and adds every playing voice.
  void render(std::span<float> out);

  const std::array<SfeChannel, 16>& channels() const { return channels_; }
  std::uint16_t enabled_mask() const { return enabled_mask_; }
  std::span<const SfeVoice> voices() const { return voices_; }

 private:
  std::int32_t load(const SfeRegion& region);
  // The regions the events' note-ons will sound, in order, as the programs
  // and banks the events select then; the channels are left as they were.
  std::vector<const SfeRegion*> needed_regions(std::span<const std::uint32_t> events);
  SfeVoice* choose_voice(const SfeRegion& region, std::int32_t preset);
  void setup_voice(SfeVoice& voice, std::uint8_t channel);
  double channel_pitch_offset(const SfeChannel& channel) const;
  void update_pitch(SfeVoice& voice);
  void update_channel_pitch(std::uint8_t channel);
  void update_channel_gain(std::uint8_t channel);
  void release_sustained(std::uint8_t channel);
  void apply_parameter(std::uint8_t channel, bool coarse_allowed, std::uint8_t value);

  const SfeFontModel& model_;
  std::vector<SfeVoice> voices_;
  std::uint32_t play_counter_ = 0;
  float rate_;
  float gain_db_;
  SfePinSet* pins_;
  std::array<SfeChannel, 16> channels_{};
  std::uint16_t enabled_mask_ = 0;
};

}  // namespace corvalen::soundfont_engine
