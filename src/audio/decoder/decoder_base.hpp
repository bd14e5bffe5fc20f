// The operations every decoder answers alike, given once over its
// DecoderState. An implementation supplies open, fill, rewind, seek, tell,
// is_finished, format, set_format and ticks, and overrides what it does
// differently.
#pragma once

#include <string_view>

#include "audio/decoder/decoder.hpp"
#include "audio/decoder/decoder_state.hpp"

namespace corvalen::audio {

// Forwards the shared operations to state_ or to the free reads of decoder.hpp, which call back
// into the virtuals of the derived class.
class DecoderBase : public Decoder {
 public:
  // The name is kept as a view, so its text must outlive the decoder.
  explicit DecoderBase(std::string_view type_name) { state_.type_name = type_name; }

  AudioResult<void> open_reader(vfs::ReadStream& reader) override { return open_from_reader(*this, reader); }
  // Ends in the derived fill(), which therefore must not call decode() itself.
  std::int32_t decode(std::span<std::uint8_t> out) override { return looping_read(*this, out); }
  // With looping on, decode() keeps rewinding at the end, so this read might not stop.
  Bytes decode_all() override { return read_all(*this); }
  // Only sets a flag: the looping read does not look at it.
  void pause() override { state_.paused = true; }
  void resume() override { state_.paused = false; }
  Gains gains() const override { return state_.gains(); }
  void set_volume(std::int32_t volume) override { state_.set_volume(volume); }
  void set_fade(std::int32_t target_volume, std::int32_t ms) override { state_.set_fade(target_volume, ms); }
  void update(std::int64_t elapsed_us) override { state_.update(elapsed_us); }
  void advance_midi_clock(std::int64_t) override {}
  std::int32_t pitch() const override { return 100; }
  // False tells the caller that the pitch was not applied, in line with the fixed 100 above.
  bool set_pitch(std::int32_t) override { return false; }
  bool is_looping() const override { return state_.looping; }
  void set_looping(bool looping) override { state_.looping = looping; }
  std::int32_t loop_count() const override { return state_.loop_count; }
  void increment_loop_count() override { state_.count_loop(); }
  std::int32_t pan() const override { return state_.pan; }
  void set_pan(std::int32_t pan) override { state_.set_pan(pan); }
  bool is_usable() const override { return true; }
  std::string_view error_text() const override { return state_.error_text; }
  std::string_view type_name() const override { return state_.type_name; }

 protected:
  // Derived classes can write here directly, but volume and pan must go through the setters or the
  // gains go stale.
  DecoderState state_;
};

}  // namespace corvalen::audio
