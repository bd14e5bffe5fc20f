/*
 * Works on UTF-8 text by character position for the string commands. character_count and
 * byte_offset translate between characters and bytes by stepping through code points; the
 * searching and slicing functions convert positions with them and then work on bytes. Functions
 * that can make text longer build it through append_capped or append_repeated, whose false result
 * tells them to stop. The two parsers turn text into 32-bit numbers without reporting errors.
 */
#include "interpreter/patch/maniac/text_ops.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "lcf/arith.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter::maniac {

std::int64_t character_count(std::string_view text) {
  std::int64_t count = 0;
  // Ends only because next_code_point reports at least one byte for text that is not empty,
  // ill-formed bytes included.
  for (std::size_t at = 0; at < text.size(); ++count) {
    std::size_t length = 0;
    lcf::next_code_point(text.substr(at), length);
    at += length;
  }
  return count;
}

std::size_t byte_offset(std::string_view text, std::int64_t index) {
  std::size_t at = 0;
  // A negative index never enters the loop and gives 0, which substring relies on for a negative
  // start.
  for (std::int64_t i = 0; i < index && at < text.size(); ++i) {
    std::size_t length = 0;
    lcf::next_code_point(text.substr(at), length);
    at += length;
  }
  return at;
}

void cap_text(std::string& text, std::size_t limit) {
  if (text.size() > limit) text.resize(lcf::utf8_prefix(text, limit).size());
}

bool append_capped(std::string& text, std::string_view piece, std::size_t limit) {
  if (text.size() >= limit) return false;
  const std::size_t room = limit - text.size();
  // A piece that fits exactly still returns true; the next call then finds no room and returns
  // false.
  if (piece.size() <= room) {
    text.append(piece);
    return true;
  }
  text.append(lcf::utf8_prefix(piece, room));
  return false;
}

bool append_repeated(std::string& text, std::string_view piece, std::int64_t count, std::size_t limit) {
  if (piece.empty() || count <= 0) return text.size() < limit;
  if (text.size() >= limit) return false;
  // Past this many the limit is reached whatever the count.
  const auto room = static_cast<std::int64_t>((limit - text.size()) / piece.size() + 1);
  // Bounds the loop for huge counts. With a limit of 10, 4 bytes present and a 3-byte piece, room
  // is 6 / 3 + 1 = 3: two copies fill the text and the third reports the limit.
  count = std::min(count, room);
  if (piece.size() == 1) {
    // `room` is one more than the free bytes for a one-byte piece, hence the second bound.
    const auto bytes = std::min(static_cast<std::size_t>(count), limit - text.size());
    text.append(bytes, piece.front());
    return text.size() < limit;
  }
  for (std::int64_t i = 0; i < count; ++i) {
    if (!append_capped(text, piece, limit)) return false;
  }
  return true;
}

std::string pad(std::string_view text, std::int64_t width, char fill, std::size_t limit) {
  const std::int64_t missing = width - character_count(text);
  // The clamp turns a width already met into no fill and keeps a huge one from allocating past the
  // limit. Padding "7" to width 3 with '0' gives "007".
  std::string out(static_cast<std::size_t>(std::clamp<std::int64_t>(missing, 0, static_cast<std::int64_t>(limit))),
                  fill);
  append_capped(out, text, limit);
  return out;
}

std::int64_t find_text(std::string_view text, std::string_view needle, std::int64_t start) {
  start = std::max<std::int64_t>(start, 0);
  if (needle.empty()) return start;
  const std::size_t from = byte_offset(text, start);
  if (from >= text.size()) return -1;
  const std::size_t found = text.find(needle, from);
  if (found == std::string_view::npos) return -1;
  // Counted from the start of the whole text, not from `start`. In "aéb" the needle "b" is found
  // at byte 3, which is character 2.
  return character_count(text.substr(0, found));
}

std::uint64_t split_text(std::string_view text, std::string_view separator,
                         const std::function<bool(std::string_view)>& piece) {
  if (separator.empty()) {
    piece(text);
    return 1;
  }
  std::uint64_t count = 0;
  bool delivering = true;
  std::size_t from = 0;
  while (true) {
    const std::size_t found = text.find(separator, from);
    const std::string_view part = text.substr(from, found == std::string_view::npos ? std::string_view::npos
                                                                                    : found - from);
    // Once the callback returns false it is not called again, but the loop runs on for the count.
    // "a,,b" split at "," gives "a", "" and "b", so 3; an empty text gives one empty piece.
    if (delivering) delivering = piece(part);
    ++count;
    if (found == std::string_view::npos) return count;
    from = found + separator.size();
  }
}

std::string replace_text(std::string_view text, std::string_view from, std::string_view to, bool first_only,
                         std::size_t limit) {
  std::string out;
  if (from.empty()) {
    append_capped(out, text, limit);
    return out;
  }
  std::size_t at = 0;
  while (true) {
    const std::size_t found = text.find(from, at);
    if (found == std::string_view::npos) break;
    if (!append_capped(out, text.substr(at, found - at), limit) || !append_capped(out, to, limit)) return out;
    // Continues in the source behind the match, so a `to` that contains `from` is not replaced
    // again. Replacing "aa" by "b" in "aaa" gives "ba".
    at = found + from.size();
    if (first_only) break;
  }
  append_capped(out, text.substr(at), limit);
  return out;
}

std::string insert_text(std::string_view text, std::string_view piece, std::int64_t position, std::size_t limit) {
  const std::size_t at = byte_offset(text, std::max<std::int64_t>(position, 0));
  std::string out;
  // Each part is added only if the one before fitted whole. A cut on a character boundary can
  // leave a few bytes free, and later text would otherwise slip in behind the gap.
  if (append_capped(out, text.substr(0, at), limit) && append_capped(out, piece, limit))
    append_capped(out, text.substr(at), limit);
  return out;
}

std::string substring(std::string_view text, std::int64_t start, std::int64_t count) {
  if (count <= 0) return {};
  const std::size_t begin = byte_offset(text, start);
  // The count runs from the limited start, so a negative start does not shorten it: start -2 and
  // count 2 on "abc" give "ab".
  const std::size_t end = begin + byte_offset(text.substr(begin), count);
  return std::string(text.substr(begin, end - begin));
}

std::string remove_text(std::string_view text, std::int64_t start, std::int64_t count) {
  if (count <= 0) return std::string(text);
  const std::size_t begin = byte_offset(text, std::max<std::int64_t>(start, 0));
  const std::size_t end = begin + byte_offset(text.substr(begin), count);
  return std::string(text.substr(0, begin)).append(text.substr(end));
}

// Both results are views into `text`, so its storage must outlive them. "a\r\r\nb" gives "a" and
// "b". An empty rest does not tell whether a line feed ended the text.
TakenLine take_line(std::string_view text) {
  const std::size_t feed = text.find('\n');
  std::string_view line = text.substr(0, feed);
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return {line, feed == std::string_view::npos ? std::string_view() : text.substr(feed + 1)};
}

std::int32_t parse_decimal(std::string_view text) {
  text = lcf::trim_white_space_start(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    // Saturating steps let any number of digits through without overflow: "99999999999" ends as
    // 2147483647. As the value is never negative here, negating it below cannot overflow either.
    value = lcf::saturating_add<std::int64_t>(lcf::saturating_mul<std::int64_t>(value, 10), c - '0');
  }
  return lcf::saturating_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t parse_hexadecimal(std::string_view text) {
  text = lcf::trim_white_space(text);
  while (text.starts_with("0x")) text.remove_prefix(2);
  // from_chars takes a minus sign but no plus sign.
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  // Demanding that the whole text is used rejects trailing characters. "0x1F" gives 31, while "1G"
  // and "0xFFFFFFFF", which is too big for a signed 32-bit value, give 0.
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return value;
}

}  // namespace corvalen::interpreter::maniac
