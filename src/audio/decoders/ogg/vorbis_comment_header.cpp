/*
 * Finds the comment header among the leading packets of an Ogg file and hands what follows its
 * prefix to read_comment_loop_tags.
 */
#include "audio/decoders/ogg/vorbis_comment_header.hpp"

#include <string_view>

#include "audio/decoders/ogg/ogg_packets.hpp"
#include "audio/decoders/tags/comment_loop_tags.hpp"

namespace corvalen::audio {
namespace {

constexpr std::size_t kCommentHeaderPackets = 3;
constexpr std::size_t kVorbisPacketHeader = 7;  // the type byte and "vorbis"

}  // namespace

CommentLoopTags read_vorbis_comment_header(std::span<const std::uint8_t> file) {
  for (const Bytes& packet : split_ogg_packets(file, kCommentHeaderPackets)) {
    // The size test runs first, so the type byte and the name are read inside the packet.
    if (packet.size() > kVorbisPacketHeader && packet[0] == 3 &&
        std::string_view(reinterpret_cast<const char*>(packet.data()) + 1, 6) == "vorbis") {
      return read_comment_loop_tags(std::span(packet).subspan(kVorbisPacketHeader));
    }
  }
  return {};
}

}  // namespace corvalen::audio
