// MPEG audio files through libmpg123, with loop points from their ID3v2
// tag, and the decoder the factory builds for Windows Media audio, which
// never opens.
#pragma once

#include "audio/decoders/codec/codec_decoder.hpp"

namespace corvalen::audio {

// Type name "mp3". The loop tags are read against the stream's length
// (unknown when the library cannot count it).
class Mp3Decoder final : public CodecDecoder {
 public:
  Mp3Decoder();

 private:
  LoopWindow read_loop_points(std::span<const std::uint8_t> bytes, const CodecStream& stream) const override;
};

// Type name "wma"; its error text from the start is the message telling
// the player how to get files the engine can play.
class WmaDecoder final : public DecoderBase {
 public:
  static constexpr std::string_view kMessage =
      "WMA audio files are not supported. Reinstall the\ngame and don't convert them when asked by Windows!\n";

  WmaDecoder();

  // Fails with the message; the bytes are dropped.
  AudioResult<void> open(Bytes data) override;
  std::int32_t fill(std::span<std::uint8_t>) override { return -1; }
  // Zeros and -1 (0 for an empty buffer).
  std::int32_t decode(std::span<std::uint8_t> out) override;
  Bytes decode_all() override { return {}; }
  bool rewind() override { return false; }
  bool seek(std::int64_t, vfs::SeekFrom) override { return false; }
  std::int64_t tell() const override { return -1; }
  bool is_finished() const override { return true; }
  AudioFormat format() const override { return {}; }
  bool set_format(AudioFormat) override { return false; }
  std::int32_t ticks() const override { return 0; }
};

}  // namespace corvalen::audio
