// The decoder of a file played entirely through one codec library with
// loop points from its tags (MP3, Ogg Vorbis). A format supplies its library
// and how it finds the loop points; the rest is shared: the loop surface of
// LoopedDecoder, and a seek the library refuses re-opens the stream from the
// kept bytes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "audio/decoder/loop_window.hpp"
#include "audio/decoders/codec/codec_stream.hpp"
#include "audio/decoders/codec/looped_decoder.hpp"

namespace corvalen::audio {

class CodecDecoder : public LoopedDecoder {
 public:
  // Opens a stream over the bytes and reads the loop points; on failure the
  // previous stream, if any, stays. Fills answer -1 without a stream.
  AudioResult<void> open(Bytes data) override;
  // Frames; -1 without a stream.
  std::int64_t tell() const override;
  // The stream's rate (44100 Hz before an open), S16, and the channel count
  // of the frames the last fill wrote: a stream may change it midway.
  AudioFormat format() const override;
  // Only the format already delivered.
  bool set_format(AudioFormat wanted) override { return wanted == format(); }
  std::int32_t ticks() const override;

 protected:
  CodecDecoder(std::string_view type_name, const CodecLibrary& library)
      : LoopedDecoder(type_name), library_(&library) {}

  // The loop points of a file just opened.
  virtual LoopWindow read_loop_points(std::span<const std::uint8_t> bytes, const CodecStream& stream) const = 0;

 private:
  std::int32_t fill_source(std::span<std::uint8_t> out) override;
  bool seek_source(std::uint64_t target) override;

  const CodecLibrary* library_;
  std::optional<CodecStream> stream_;
  std::uint32_t sample_rate_ = 44100;
};

}  // namespace corvalen::audio
