/*
 * Computes a sine directly from the frame number, so a sample depends only on the spec and its
 * position, not on what was read before. tone_file writes a spec as bytes, ToneDecoder::open
 * parses them back, and fill turns positions into stored samples through tone_stored and
 * tone_value. The decoder's state is an optional spec and a frame position: without a spec nothing
 * can be read or sought. Position never passes the end of a finite tone, a rule seek and fill keep
 * together.
 */
#include "support/audio/tone_decoder.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>

namespace corvalen::test {
namespace {

// Tag, rate, channels, sample type, frames and frequency: 19 bytes, in the order tone_file appends
// them and at the offsets open reads.
constexpr std::size_t kHeaderBytes = 4 + 4 + 2 + 1 + 4 + 4;

// Does no bounds check; open compares the size with kHeaderBytes before calling it.
std::uint64_t read_le(const audio::Bytes& data, std::size_t offset, std::size_t bytes) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(data[offset + i]) << (8 * i);
  return value;
}

void append_le(audio::Bytes& data, std::uint64_t value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Counts at least one channel, matching fill, so a format with none still has frames of one
// sample.
std::size_t frame_bytes(const audio::AudioFormat& format) {
  return std::max<std::size_t>(format.channels, 1) * audio::sample_size(format.sample_type);
}

// Hands back an unopened decoder; it delivers no bytes until open has given it a header. The
// settings, the flag and the log sink are not used.
std::unique_ptr<audio::Decoder> build_tone(std::string_view type_name, const audio::AudioSettings&, bool,
                                           const lcf::LogSink&) {
  return std::make_unique<ToneDecoder>(type_name);
}

}  // namespace

float tone_value(const ToneSpec& spec, std::uint64_t frame, std::uint16_t channel) {
  // A rate of 0 becomes 1 to keep the remainders and the division defined. Both factors of the
  // product below are less than a 32-bit rate, so it fits in 64 bits. With rate 100, frequency 1
  // and frame 125, the phase is 0.25 and channel 0 gives 0.5.
  const std::uint64_t rate = std::max<std::uint32_t>(spec.format.rate, 1);
  // The phase is reduced to one period in integers, so long tones stay exact.
  const double phase = static_cast<double>(spec.frequency % rate * (frame % rate) % rate) / static_cast<double>(rate);
  const double angle = 2.0 * std::numbers::pi * phase + channel * (std::numbers::pi / 2.0);
  return static_cast<float>(kToneAmplitude * std::sin(angle));
}

std::uint32_t tone_stored(const ToneSpec& spec, std::uint64_t frame, std::uint16_t channel) {
  const double v = tone_value(spec, frame, channel);
  switch (spec.format.sample_type) {
    // Signed values pass through the unsigned type of their own width, so a negative one leaves no
    // sign bits above it: -0.5 rounds to -64 and is stored as 0xC0.
    case audio::SampleFormat::S8: return static_cast<std::uint8_t>(std::lround(v * 127.0));
    case audio::SampleFormat::U8: return static_cast<std::uint32_t>(std::lround(v * 127.0) + 128);
    case audio::SampleFormat::S16: return static_cast<std::uint16_t>(std::lround(v * 32767.0));
    // Silence lies at the middle, 32768; the peak of 0.5 rounds to 16384 and is stored as 49152.
    case audio::SampleFormat::U16: return static_cast<std::uint32_t>(std::lround(v * 32767.0) + 32768);
    case audio::SampleFormat::S32: return static_cast<std::uint32_t>(std::llround(v * 2147483647.0));
    case audio::SampleFormat::U32: return static_cast<std::uint32_t>(std::llround(v * 2147483647.0) + 2147483648LL);
    case audio::SampleFormat::F32: return std::bit_cast<std::uint32_t>(static_cast<float>(v));
  }
  return 0;
}

audio::Bytes tone_file(const ToneSpec& spec) {
  audio::Bytes data = {'R', 'I', 'F', 'F'};
  append_le(data, spec.format.rate, 4);
  append_le(data, spec.format.channels, 2);
  append_le(data, static_cast<std::uint8_t>(spec.format.sample_type), 1);
  append_le(data, spec.frames, 4);
  append_le(data, spec.frequency, 4);
  return data;
}

audio::AudioResult<void> ToneDecoder::open(audio::Bytes data) {
  if (data.size() < kHeaderBytes) return std::unexpected(audio::AudioError::decode("tone header too short"));
  const auto type = static_cast<std::uint8_t>(read_le(data, 10, 1));
  if (type >= audio::kSampleFormatCount)
    return std::unexpected(audio::AudioError::decode(fmt::format("unknown tone sample type {}", type)));
  ToneSpec spec;
  spec.format = {static_cast<std::uint32_t>(read_le(data, 4, 4)), static_cast<std::uint16_t>(read_le(data, 8, 2)),
                 static_cast<audio::SampleFormat>(type)};
  spec.frames = static_cast<std::uint32_t>(read_le(data, 11, 4));
  spec.frequency = static_cast<std::uint32_t>(read_le(data, 15, 4));
  // Assigned only after the checks above, so a failed open leaves an earlier tone and its position
  // as they were.
  spec_ = spec;
  position_ = 0;
  return {};
}

std::int32_t ToneDecoder::fill(std::span<std::uint8_t> out) {
  if (!spec_) return 0;
  const std::size_t bytes_per_frame = frame_bytes(spec_->format);
  const std::size_t sample_bytes = audio::sample_size(spec_->format.sample_type);
  // The cap keeps the returned byte count within int32. Division drops a partial frame: 10 bytes
  // of stereo S16 take 2 frames, fill returns 8 and the last 2 bytes stay untouched.
  std::uint64_t frames = std::min<std::size_t>(out.size(), std::numeric_limits<std::int32_t>::max()) / bytes_per_frame;
  // The unsigned subtraction would wrap if position_ were past the end, which seek rules out.
  if (spec_->frames != 0) frames = std::min<std::uint64_t>(frames, spec_->frames - position_);
  const std::uint16_t channels = std::max<std::uint16_t>(spec_->format.channels, 1);
  std::uint8_t* cursor = out.data();
  for (std::uint64_t i = 0; i < frames; ++i, ++position_) {
    for (std::uint16_t c = 0; c < channels; ++c) {
      const std::uint32_t stored = tone_stored(*spec_, position_, c);
      for (std::size_t b = 0; b < sample_bytes; ++b) *cursor++ = static_cast<std::uint8_t>(stored >> (8 * b));
    }
  }
  return static_cast<std::int32_t>(frames * bytes_per_frame);
}

bool ToneDecoder::rewind() {
  if (!spec_) return false;
  position_ = 0;
  return true;
}

bool ToneDecoder::seek(std::int64_t offset, vfs::SeekFrom origin) {
  if (!spec_) return false;
  const bool endless = spec_->frames == 0;
  std::int64_t base = 0;
  if (origin == vfs::SeekFrom::Current) base = static_cast<std::int64_t>(position_);
  if (origin == vfs::SeekFrom::End) {
    if (endless) return false;
    base = spec_->frames;
  }
  const std::int64_t last = endless ? std::numeric_limits<std::int64_t>::max() : spec_->frames;
  // Compares the offset with the room on either side before adding, so the sum cannot overflow. At
  // frame 40 of a 100-frame tone, offsets from -40 to 60 pass; landing on 100 is allowed and
  // leaves the tone finished.
  if (offset < -base || offset > last - base) return false;
  position_ = static_cast<std::uint64_t>(base + offset);
  return true;
}

bool ToneDecoder::is_finished() const { return !spec_ || (spec_->frames != 0 && position_ >= spec_->frames); }

std::int32_t ToneDecoder::ticks() const {
  return static_cast<std::int32_t>(std::min<std::uint64_t>(position_, std::numeric_limits<std::int32_t>::max()));
}

const audio::DecoderFactory& tone_factory() {
  // Built on the first call and shared by later ones, so the returned reference stays valid until
  // static objects are destroyed.
  static const audio::DecoderFactory factory = [] {
    audio::DecoderFactory made;
    made.register_kind(audio::AudioKind::Riff, {build_tone, "wav", true});
    return made;
  }();
  return factory;
}

}  // namespace corvalen::test
