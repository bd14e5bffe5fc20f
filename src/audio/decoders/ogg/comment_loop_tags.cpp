/*
 * Extracts loop points from Vorbis comment lists and turns them into a play window. The list is
 * walked by its length fields, and each text that is valid UTF-8 is split into key and value to
 * fill one of three optional tags. For an Ogg file the header packet is located first and its body
 * takes the same walk. Callers pass the tags on to comment_loop_window with the stream's length.
 */
#include "audio/decoders/ogg/comment_loop_tags.hpp"

#include <algorithm>
#include <string_view>

#include "audio/decoders/loop_number.hpp"
#include "audio/decoders/ogg/ogg_packets.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::audio {
namespace {

constexpr std::size_t kCommentHeaderPackets = 3;
constexpr std::size_t kVorbisPacketHeader = 7;  // the type byte and "vorbis"

// Little-endian: E8 03 00 00 reads as 1000. The caller makes sure that four bytes remain at the
// offset.
std::uint32_t read_u32(std::span<const std::uint8_t> data, std::size_t at) {
  return static_cast<std::uint32_t>(data[at]) | static_cast<std::uint32_t>(data[at + 1]) << 8 |
         static_cast<std::uint32_t>(data[at + 2]) << 16 | static_cast<std::uint32_t>(data[at + 3]) << 24;
}

// One "KEY=value" comment into the tags, the first parsed value of a key
// kept.
void read_comment(std::string_view comment, CommentLoopTags& tags) {
  // Splits at the first equals sign, so later ones stay in the value.
  const std::size_t equals = comment.find('=');
  if (equals == std::string_view::npos) return;
  const std::string key = lcf::ascii_lower(lcf::trim_white_space(comment.substr(0, equals)));
  std::optional<std::int64_t>* slot = nullptr;
  if (key == "loopstart" || key == "loop_start") {
    slot = &tags.start;
  } else if (key == "looplength" || key == "loop_length") {
    slot = &tags.length;
  } else if (key == "loopend" || key == "loop_end") {
    slot = &tags.end;
  }
  // An unknown key leaves the pointer null, and a filled slot is not overwritten.
  if (slot == nullptr || slot->has_value()) return;
  *slot = parse_loop_number(lcf::trim_white_space(comment.substr(equals + 1)));
}

}  // namespace

CommentLoopTags read_comment_loop_tags(std::span<const std::uint8_t> data) {
  CommentLoopTags tags;
  if (data.size() < 8) return tags;
  // 64-bit sums: a vendor or comment length near 2^32 cannot wrap.
  const std::uint64_t vendor = read_u32(data, 0);
  // The 8 covers both length fields around the vendor text. With a vendor of 5 bytes the count is
  // at offset 9 and the comments start at 13.
  if (data.size() < vendor + 8) return tags;
  const std::uint32_t count = read_u32(data, static_cast<std::size_t>(4 + vendor));
  std::uint64_t at = 8 + vendor;
  // The offset starts within the data and each step is clipped to its end, so the subtraction
  // cannot wrap. A huge count is harmless, since the walk stops once fewer than four bytes remain.
  for (std::uint32_t i = 0; i < count && data.size() - at >= 4; ++i) {
    const std::uint64_t length = read_u32(data, static_cast<std::size_t>(at));
    at += 4;
    const std::uint64_t end = std::min<std::uint64_t>(at + length, data.size());
    const auto bytes = data.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(end - at));
    // Moved on before the UTF-8 test, so a skipped text does not hold up the walk.
    at = end;
    if (!lcf::is_valid_utf8(bytes)) continue;
    read_comment(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), tags);
  }
  return tags;
}

CommentLoopTags read_vorbis_comment_header(std::span<const std::uint8_t> file) {
  for (const Bytes& packet : split_ogg_packets(file, kCommentHeaderPackets)) {
    // The size test comes first, which keeps the reads of bytes 0 to 6 inside the packet.
    if (packet.size() > kVorbisPacketHeader && packet[0] == 3 &&
        std::string_view(reinterpret_cast<const char*>(packet.data()) + 1, 6) == "vorbis") {
      return read_comment_loop_tags(std::span(packet).subspan(kVorbisPacketHeader));
    }
  }
  return {};
}

LoopWindow comment_loop_window(std::int64_t total, const CommentLoopTags& tags) {
  if (!tags.start || *tags.start < 0) return {};
  std::optional<std::uint64_t> end;
  // A negative end is passed on as absent; the length goes through as it was read.
  if (tags.end && *tags.end >= 0) end = static_cast<std::uint64_t>(*tags.end);
  return loop_window(total, static_cast<std::uint64_t>(*tags.start), tags.length, end);
}

}  // namespace corvalen::audio
