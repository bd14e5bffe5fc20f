/*
 * Joins the shared codec decoder to the mpg123 library and ID3 loop tags for MP3, and gives WMA a
 * decoder that refuses every file with a fixed message.
 */
#include "audio/decoders/mp3/mp3_decoder.hpp"

#include <algorithm>

#include "audio/decoders/mp3/id3_loop_tags.hpp"
#include "audio/decoders/mp3/mpg123_backend.hpp"

namespace corvalen::audio {

Mp3Decoder::Mp3Decoder() : CodecDecoder("mp3", mpg123_library()) {}

LoopWindow Mp3Decoder::read_loop_points(std::span<const std::uint8_t> bytes, const CodecStream& stream) const {
  const std::uint64_t total = stream.frame_count().value_or(0);
  // An unknown length is passed as 0, and a huge one is capped so that the cast cannot turn
  // negative.
  return read_id3_loop_tags(bytes, static_cast<std::int64_t>(std::min<std::uint64_t>(total, INT64_MAX)));
}

WmaDecoder::WmaDecoder() : DecoderBase("wma") { state_.error_text = kMessage; }

AudioResult<void> WmaDecoder::open(Bytes) { return std::unexpected(AudioError::decode(std::string(kMessage))); }

std::int32_t WmaDecoder::decode(std::span<std::uint8_t> out) {
  // The buffer is zeroed even though the call reports an error, so a caller that plays it anyway
  // hears silence.
  std::ranges::fill(out, std::uint8_t{0});
  return out.empty() ? 0 : -1;
}

}  // namespace corvalen::audio
