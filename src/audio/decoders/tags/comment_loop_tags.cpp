/*
 * Walks the length-prefixed comments in one pass, with every offset checked against the data size,
 * and hands each NAME=value pair to add_loop_tag, which decides what counts.
 */
#include "audio/decoders/tags/comment_loop_tags.hpp"

#include <algorithm>
#include <string_view>

#include "audio/decoders/byte_fields.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::audio {
CommentLoopTags read_comment_loop_tags(std::span<const std::uint8_t> data) {
  CommentLoopTags tags;
  const std::uint64_t size = data.size();
  if (size < 8) return tags;
  const std::uint64_t vendor = fields::u32_le(data, 0);
  if (size < vendor + 8) return tags;
  const std::uint64_t count = fields::u32_le(data, 4 + vendor);
  // Offsets add in 64 bits: a length near 2^32 cannot wrap back into the data.
  std::uint64_t at = 8 + vendor;
  // The count comes from the data and may be huge; the size test ends the walk.
  for (std::uint64_t i = 0; i < count && at + 4 <= size; ++i) {
    const std::uint64_t length = fields::u32_le(data, at);
    at += 4;
    const auto comment = data.subspan(at, std::min(length, size - at));
    // Advances by the full stated length, not the clipped one, so a comment that runs past the
    // data is the last one read.
    at += length;
    if (!lcf::is_valid_utf8(comment)) continue;
    const std::string_view text(reinterpret_cast<const char*>(comment.data()), comment.size());
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    add_loop_tag(tags, text.substr(0, equals), text.substr(equals + 1));
  }
  return tags;
}

}  // namespace corvalen::audio
