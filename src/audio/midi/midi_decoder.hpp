// The Decoder of Standard MIDI Files: a sequencer clock in microseconds
// sends the events that fall due to a MidiSynth back-end, which renders the
// samples of each stretch of at most 64 frames. Volume, pan and fades are
// not applied to samples: they are rewritten into the controller-7 and
// controller-10 messages the back-end receives. The pitch is the tempo.
//
// fill runs on the audio thread and allocates nothing: the tempo map is
// reserved at open for one entry per tempo event plus 2, and when it is
// full a new entry replaces the last one (positions read only the last).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/decoder/decoder_base.hpp"
#include "audio/midi/midi_synth.hpp"
#include "audio/midi/sequencer.hpp"

namespace corvalen::audio {

struct TempoMapEntry {
  double ticks_per_us = 0.0;
  std::int64_t start_us = 0;  // the position where the entry begins
  std::int32_t start_tick = 0;  // the tick at that position
};

class MidiDecoder final : public DecoderBase {
 public:
  explicit MidiDecoder(std::unique_ptr<MidiSynth> synth);

  // Resets the back-end and parses the file; Decode("Midi: Error reading
  // file") for an unusable header. Playback starts a little before the
  // first note, skipping leading silence.
  AudioResult<void> open(Bytes data) override;
  // Whole frames, in steps of at most 64; -1 when the back-end fails.
  std::int32_t fill(std::span<std::uint8_t> out) override;
  // To the loop start; the event just before it is sent once more.
  bool rewind() override;
  void pause() override;
  void resume() override;
  Gains gains() const override;
  void set_volume(std::int32_t volume) override;
  // In steps of 100 ms of sequencer time.
  void set_fade(std::int32_t target_volume, std::int32_t ms) override;
  // Only offset 0 from the start (the loop start) is accepted.
  bool seek(std::int64_t offset, vfs::SeekFrom origin) override;
  std::int64_t tell() const override { return position_; }
  bool is_finished() const override { return !silent_ && sequence_.cursor >= sequence_.events.size(); }
  void update(std::int64_t) override { update_fade(); }
  void advance_midi_clock(std::int64_t elapsed_us) override;
  AudioFormat format() const override { return synth_->format(); }
  bool set_format(AudioFormat wanted) override;
  std::int32_t pitch() const override { return tempo_; }
  bool set_pitch(std::int32_t percent) override;
  void set_pan(std::int32_t pan) override;
  std::int32_t ticks() const override;
  std::string_view synth_name() const override { return synth_->name(); }

  const MidiSequence& sequence() const { return sequence_; }
  const MidiSynth& synth() const { return *synth_; }
  bool silent() const { return silent_; }

 private:
  void dispatch_events(std::int64_t now);
  void dispatch(const MidiEvent& event, std::int64_t now);
  void append_tempo(TempoMapEntry entry);
  void reset_tempo_map();
  // Cursor, position and tempo map at the loop start.
  void go_to_loop_start();
  std::int32_t tick_at(std::int64_t us) const;
  std::uint8_t scaled_volume(std::uint8_t volume) const;
  std::uint8_t panned(std::uint8_t pan) const;
  void send_controller_all(std::uint8_t controller, auto value_of_channel);
  void send_channel_volumes();
  void update_fade();

  MidiSequence sequence_;
  std::vector<TempoMapEntry> tempo_map_;
  std::size_t tempo_map_capacity_ = 1;
  std::unique_ptr<MidiSynth> synth_;
  std::int64_t position_ = 0;
  std::int64_t fade_mark_ = 0;
  std::array<std::uint8_t, 16> channel_volumes_;
  std::array<std::uint8_t, 16> channel_pans_;
  std::int32_t tempo_ = 100;
  float volume_factor_ = 1.0f;
  std::int32_t fade_steps_ = 0;
  float fade_target_ = 0.0f;
  float fade_delta_ = 0.0f;
  std::uint32_t output_rate_ = 44100;
  bool silent_ = false;
};

}  // namespace corvalen::audio
