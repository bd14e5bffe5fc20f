// The decoder of a file played entirely through one codec library with
// loop points from its tags (MP3, Ogg Vorbis). A format supplies its library
// and how it finds the loop points; the rest is shared: fill stops at the
// loop end, a seek from the start to 0 lands on the loop start, an empty
// loop window plays as endless silence, and a seek the library refuses
// re-opens the stream from the kept bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "audio/decoder/decoder_base.hpp"
#include "audio/decoder/loop_window.hpp"
#include "audio/decoders/codec/codec_stream.hpp"

namespace corvalen::audio {

class CodecDecoder : public DecoderBase {
 public:
  // Opens a stream over the bytes and reads the loop points; on failure the
  // previous stream, if any, stays.
  AudioResult<void> open(Bytes data) override;
  // -1 without a stream; zeros for the whole buffer while silent.
  std::int32_t fill(std::span<std::uint8_t> out) override;
  bool rewind() override { return seek(0, vfs::SeekFrom::Start); }
  // Frames from the start only.
  bool seek(std::int64_t offset, vfs::SeekFrom origin) override;
  // Frames; -1 without a stream.
  std::int64_t tell() const override;
  bool is_finished() const override { return finished_ && !silent_; }
  // The stream's rate and channels (44100 Hz stereo before an open), S16.
  AudioFormat format() const override { return {sample_rate_, channels_, SampleFormat::S16}; }
  // Only the format already delivered.
  bool set_format(AudioFormat wanted) override { return wanted == format(); }
  std::int32_t ticks() const override;

  const LoopWindow& loop_points() const { return loop_; }

 protected:
  CodecDecoder(std::string_view type_name, const CodecLibrary& library) : DecoderBase(type_name), library_(&library) {}

  // The loop points of a file just opened.
  virtual LoopWindow read_loop_points(std::span<const std::uint8_t> bytes, const CodecStream& stream) const = 0;

 private:
  const CodecLibrary* library_;
  std::optional<CodecStream> stream_;
  LoopWindow loop_;
  std::uint32_t sample_rate_ = 44100;
  std::uint16_t channels_ = 2;
  bool silent_ = false;
  bool finished_ = false;
};

}  // namespace corvalen::audio
