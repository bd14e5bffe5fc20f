// A test source of sound: a deterministic sine in any AudioFormat, finite or
// endless, seekable, looping through the common looping read. Tone files
// are "RIFF" followed by a small header, so a factory can build the
// decoder from bytes like a real file:
//   rate u32, channels u16, sample type u8, frames u32 (0: endless),
//   frequency u32 (Hz), all little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "audio/decoder/audio_format.hpp"
#include "audio/decoder/decoder_base.hpp"
#include "audio/decoder/decoder_factory.hpp"

namespace corvalen::test {

struct ToneSpec {
  audio::AudioFormat format;
  std::uint32_t frames = 44100;  // 0: endless
  std::uint32_t frequency = 440;
};

// Peak value of every channel.
inline constexpr float kToneAmplitude = 0.5f;

// The value of a channel at a frame: kToneAmplitude x sin(2 pi x frequency
// x frame / rate + channel x pi / 2). Each channel is a quarter period
// ahead of the one before, so channel mappings can be told apart. A format
// with no channel delivers one.
float tone_value(const ToneSpec& spec, std::uint64_t frame, std::uint16_t channel);

// The tone as it is stored in its sample type (integers rounded to
// nearest, unsigned ones offset by half their range).
std::uint32_t tone_stored(const ToneSpec& spec, std::uint64_t frame, std::uint16_t channel);

// "RIFF" and the header.
audio::Bytes tone_file(const ToneSpec& spec);

class ToneDecoder : public audio::DecoderBase {
 public:
  // Unopened: no stream, finished.
  explicit ToneDecoder(std::string_view type_name = "wav") : DecoderBase(type_name) {}
  // Opened on the tone.
  explicit ToneDecoder(const ToneSpec& spec) : DecoderBase("wav"), spec_(spec) {}

  // Reads the header after "RIFF"; a short header or an unknown sample
  // type is a Decode error.
  audio::AudioResult<void> open(audio::Bytes data) override;
  // Whole frames, up to the end of a finite tone.
  std::int32_t fill(std::span<std::uint8_t> out) override;
  bool rewind() override;
  // In frames; a position past the end of a finite tone, or from the end
  // of an endless one, is refused.
  bool seek(std::int64_t offset, vfs::SeekFrom origin) override;
  std::int64_t tell() const override { return static_cast<std::int64_t>(position_); }
  bool is_finished() const override;
  audio::AudioFormat format() const override { return spec_ ? spec_->format : audio::AudioFormat{}; }
  // The tone keeps its own format.
  bool set_format(audio::AudioFormat) override { return false; }
  // The frame position, saturating.
  std::int32_t ticks() const override;

 private:
  std::optional<ToneSpec> spec_;
  std::uint64_t position_ = 0;
};

// A factory whose RIFF entry builds a ToneDecoder typed "wav", resampled
// like music; every other kind is unknown.
const audio::DecoderFactory& tone_factory();

}  // namespace corvalen::test
