#include "audio/decoders/tags/comment_loop_tags.hpp"

#include <algorithm>
#include <string_view>

#include "lcf/text/unicode.hpp"

namespace corvalen::audio {
namespace {

std::uint64_t u32_le(std::span<const std::uint8_t> data, std::uint64_t at) {
  return std::uint64_t{data[at]} | std::uint64_t{data[at + 1]} << 8 | std::uint64_t{data[at + 2]} << 16 |
         std::uint64_t{data[at + 3]} << 24;
}

}  // namespace

CommentLoopTags read_comment_loop_tags(std::span<const std::uint8_t> data) {
  CommentLoopTags tags;
  const std::uint64_t size = data.size();
  if (size < 8) return tags;
  const std::uint64_t vendor = u32_le(data, 0);
  if (size < vendor + 8) return tags;
  const std::uint64_t count = u32_le(data, 4 + vendor);
  // Offsets add in 64 bits: a length near 2^32 cannot wrap back into the data.
  std::uint64_t at = 8 + vendor;
  for (std::uint64_t i = 0; i < count && at + 4 <= size; ++i) {
    const std::uint64_t length = u32_le(data, at);
    at += 4;
    const auto comment = data.subspan(at, std::min(length, size - at));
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
