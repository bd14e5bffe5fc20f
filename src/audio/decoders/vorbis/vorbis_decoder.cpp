/*
 * Plugs libvorbisfile into CodecDecoder and derives the loop window from the comment tags and the
 * stream's length.
 */
#include "audio/decoders/vorbis/vorbis_decoder.hpp"

#include "audio/decoders/ogg/ogg_packets.hpp"
#include "audio/decoders/ogg/vorbis_comment_header.hpp"
#include "audio/decoders/vorbis/vorbisfile_backend.hpp"

namespace corvalen::audio {

VorbisDecoder::VorbisDecoder() : CodecDecoder("ogg", vorbisfile_library()) {}

LoopWindow VorbisDecoder::read_loop_points(std::span<const std::uint8_t> bytes, const CodecStream& stream) const {
  std::int64_t total = 0;
  if (const auto count = stream.frame_count()) {
    // Capped so that the cast to signed cannot turn negative. With neither a count nor a granule
    // the total stays 0.
    total = static_cast<std::int64_t>(std::min<std::uint64_t>(*count, INT64_MAX));
  } else if (const auto granule = find_last_granule(bytes)) {
    total = *granule;
  }
  return loop_window_for_tags(total, read_vorbis_comment_header(bytes));
}

}  // namespace corvalen::audio
