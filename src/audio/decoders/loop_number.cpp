/*
 * Parses the leading integer of a tag's text, so that " +12abc" gives 12.
 */
#include "audio/decoders/loop_number.hpp"

#include <charconv>

#include "lcf/text/unicode.hpp"

namespace corvalen::audio {

std::optional<std::int64_t> parse_loop_number(std::string_view text) {
  text = lcf::trim_white_space_start(text);
  const bool negative = !text.empty() && text.front() == '-';
  // The sign is taken off by hand because from_chars does not accept a leading plus.
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0) return std::nullopt;
  // Read with the sign so that -2^63 fits.
  std::string signed_digits = negative ? "-" : "";
  signed_digits.append(text.substr(0, digits));
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(signed_digits.data(), signed_digits.data() + signed_digits.size(), value);
  // The text holds nothing but digits after the sign, so a failure here means the value is out of
  // range.
  if (error != std::errc{} || end != signed_digits.data() + signed_digits.size()) return std::nullopt;
  return value;
}

}  // namespace corvalen::audio
