// A Decoder wrapped around another one (the inner decoder) that makes any
// source deliver the format asked for: it converts the sample rate, plays
// the source faster or slower for a pitch (speed and pitch change
// together), converts the sample type and maps channels. Music gets cubic
// (Catmull-Rom) interpolation, sound effects linear. Volume, pan, fades,
// looping, loop counts and positions belong to the inner decoder; the
// resampler forwards them, so the pair acts as one decoder.
//
// The inner decoder's format is untrusted: at most
// limits::kResamplerMaxChannels channels are accepted and the read step
// is capped at limits::kResamplerMaxStep source frames per output frame.
// All buffers are reserved in open and set_format, so fill never
// allocates.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/decoder/decoder.hpp"

namespace corvalen::audio {

class Resampler final : public Decoder {
 public:
  // Delivers the inner's rate and channels as S16 until opened.
  Resampler(std::unique_ptr<Decoder> inner, bool cubic);

  // Opens the inner decoder and delivers its rate and channels, as S16 when
  // it delivers S16 and F32 otherwise. More channels than the cap are
  // refused: Decode("unsupported channel count: {}").
  AudioResult<void> open(Bytes data) override;
  AudioResult<void> open_reader(vfs::ReadStream& reader) override;
  std::int32_t fill(std::span<std::uint8_t> out) override;
  std::int32_t decode(std::span<std::uint8_t> out) override;
  Bytes decode_all() override;
  // Seek and rewind move the inner decoder and restart interpolation there.
  bool rewind() override;
  void pause() override;
  void resume() override;
  Gains gains() const override;
  void set_volume(std::int32_t volume) override;
  void set_fade(std::int32_t target_volume, std::int32_t ms) override;
  bool seek(std::int64_t offset, vfs::SeekFrom origin) override;
  std::int64_t tell() const override;
  bool is_finished() const override;
  void update(std::int64_t elapsed_us) override;
  void advance_midi_clock(std::int64_t elapsed_us) override;
  AudioFormat format() const override;
  // Takes any rate and channel count; sample types other than S16 and F32
  // keep the current one. A mono source asked for stereo is upmixed. The
  // answer is false when the type or the channel mapping differs from the
  // wanted one, but the target changes all the same.
  bool set_format(AudioFormat wanted) override;
  std::int32_t pitch() const override;
  // Offers the pitch to the inner decoder first (a MIDI sequencer changes
  // its tempo); otherwise the rate is scaled. Always accepted; below 2
  // counts as 1.
  bool set_pitch(std::int32_t percent) override;
  bool is_looping() const override;
  void set_looping(bool looping) override;
  std::int32_t loop_count() const override;
  void increment_loop_count() override;
  std::int32_t pan() const override;
  void set_pan(std::int32_t pan) override;
  std::int32_t ticks() const override;
  bool is_usable() const override;
  // The resampler's own text when a read of the inner failed, else the
  // inner's.
  std::string_view error_text() const override;
  std::string_view type_name() const override;
  std::string_view synth_name() const override { return inner_->synth_name(); }

  // Decodes up to `wanted` source frames into the float frame buffer and
  // answers how many whole frames were added (0 once the inner decoder is
  // finished); false when the inner read failed.
  std::optional<std::size_t> pull_block(std::size_t wanted);

 private:
  bool resampling() const;
  double step() const;
  // Interpolates into target frames of type T.
  template <SampleFormat T>
  std::int32_t fill_resampled(std::span<std::uint8_t> out, std::size_t frames, std::size_t frame_size);
  std::int32_t fill_through(std::span<std::uint8_t> out, std::size_t frames, std::size_t frame_size);
  void adopt_source(AudioFormat source);
  void reset_frames();

  std::vector<float> frames_;  // source frames as floats, max(channels, 1) per frame
  Bytes raw_;  // the block the inner decoder decodes into
  std::string error_text_;
  std::string type_name_;
  AudioFormat source_;
  AudioFormat target_;
  std::unique_ptr<Decoder> inner_;
  std::size_t buffered_ = 0;  // whole frames in frames_
  double position_ = 0.0;  // read position in source frames from frames_'s first
  std::int32_t pitch_ = 100;
  bool pitch_by_inner_ = false;
  bool finished_ = false;
  bool upmix_ = false;
  bool cubic_ = false;
};

}  // namespace corvalen::audio
