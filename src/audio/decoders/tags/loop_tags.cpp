/*
 * Turns tag text into numbers and numbers into a loop window. Readers call add_loop_tag for each
 * named value, which fills empty slots through parse_loop_number; loop_window_for_tags then checks
 * the signs and passes the rest to loop_window.
 */
#include "audio/decoders/tags/loop_tags.hpp"

#include <limits>

#include "lcf/text/unicode.hpp"

namespace corvalen::audio {

std::optional<std::int64_t> parse_loop_number(std::string_view text) {
  text = lcf::trim_white_space_start(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Accumulated as a negative number, whose range holds the smallest value.
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
    const int digit = text[digits] - '0';
    // Tests before multiplying, so nothing overflows. With value at -922337203685477580, a digit 8
    // passes and lands exactly on the minimum, while a 9 is refused.
    if (value < (kMin + digit) / 10) return std::nullopt;
    value = value * 10 - digit;
  }
  if (digits == 0) return std::nullopt;
  if (negative) return value;
  // The minimum has no positive counterpart in 64 bits.
  if (value == kMin) return std::nullopt;
  return -value;
}

void add_loop_tag(CommentLoopTags& tags, std::string_view name, std::string_view value) {
  const std::string key = lcf::ascii_lower(lcf::trim_white_space(name));
  std::optional<std::int64_t>* slot = nullptr;
  if (key == "loopstart" || key == "loop_start") slot = &tags.start;
  if (key == "looplength" || key == "loop_length") slot = &tags.length;
  if (key == "loopend" || key == "loop_end") slot = &tags.end;
  // A value that failed to parse leaves its slot empty, so a later tag of that name can still fill
  // it.
  if (slot == nullptr || slot->has_value()) return;
  *slot = parse_loop_number(lcf::trim_white_space(value));
}

LoopWindow loop_window_for_tags(std::int64_t total, const CommentLoopTags& tags) {
  // A length or an end without a start gives no window.
  if (!tags.start || *tags.start < 0) return {};
  std::optional<std::uint64_t> end;
  if (tags.end && *tags.end >= 0) end = static_cast<std::uint64_t>(*tags.end);
  return loop_window(total, static_cast<std::uint64_t>(*tags.start), tags.length, end);
}

}  // namespace corvalen::audio
