/*
 * Turns the text of single host options into flags, numbers and screen sizes. The parsers draw on
 * two means: a lookup in a fixed word table, and number readers that must consume the whole text.
 * The number readers do not trim, so white space is removed before they are called. Nothing is
 * kept between calls, and a text that cannot be read comes back as an empty optional, or as the
 * invalid value for an on/off flag.
 */
#include "ios/host/option_parsers.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "lcf/text/ascii_case.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::ios {
namespace {

// An optional "+" or "-" and decimal digits, nothing else, within 64 bits.
std::optional<std::int64_t> parse_whole_number(std::string_view text) {
  const bool negative = text.starts_with('-');
  // Only one sign is dropped, so "+-5" still holds a sign and fails the digit check.
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  // The whole text is checked because from_chars would stop at the first other character and read
  // "12abc" as 12. A lone sign leaves an empty text and is refused too.
  if (text.empty() || !std::ranges::all_of(text, lcf::is_ascii_digit)) return std::nullopt;
  std::uint64_t magnitude = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), magnitude).ec != std::errc{}) return std::nullopt;
  constexpr std::uint64_t kLargest = std::numeric_limits<std::int64_t>::max();
  // The negative side reaches one further: 9223372036854775808 is accepted after a "-" and refused
  // without it.
  if (magnitude > kLargest + (negative ? 1 : 0)) return std::nullopt;
  // Modular negation: the most negative value comes out right too.
  return static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
}

// Whether a decimal number (no "+" in front) too far from zero for a
// double lies above the double's range rather than below it, next to zero:
// the sign of the power of ten of its leading digit decides.
bool above_double_range(std::string_view number) {
  if (number.starts_with('-')) number.remove_prefix(1);
  const std::size_t mark = number.find_first_of("eE");
  const std::string_view mantissa = number.substr(0, mark);
  // Past any length a text can have, so the sum below cannot overflow.
  constexpr std::int64_t kExponentBound = std::int64_t{1} << 61;
  std::int64_t exponent = 0;
  if (mark != std::string_view::npos) {
    std::string_view digits = number.substr(mark + 1);
    const bool negative = digits.starts_with('-');
    if (negative || digits.starts_with('+')) digits.remove_prefix(1);
    // from_chars leaves the value untouched when the digits overflow 64 bits, so this preset makes
    // such an exponent count as the bound.
    std::uint64_t magnitude = kExponentBound;
    (void)std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    const auto bounded = static_cast<std::int64_t>(std::min<std::uint64_t>(magnitude, kExponentBound));
    exponent = negative ? -bounded : bounded;
  }
  const std::size_t first = mantissa.find_first_of("123456789");
  // A mantissa of zeros has no leading digit, so no exponent can lift it above the range.
  if (first == std::string_view::npos) return false;
  const auto point = static_cast<std::int64_t>(std::min(mantissa.find('.'), mantissa.size()));
  const auto lead = static_cast<std::int64_t>(first);
  // Behind the point the first place is already -1, hence the two forms: "123.4" has point 3 and
  // lead 0 and gives 2, "0.001" has point 1 and lead 4 and gives -3.
  const std::int64_t power = lead < point ? point - lead - 1 : point - lead;
  return power + exponent > 0;
}

// A decimal floating-point number, the whole text: optional sign, digits
// with an optional point and exponent, or an infinity or NaN. Beyond the
// double's range it reads as an infinity or a zero.
std::optional<double> parse_decimal(std::string_view text) {
  // from_chars accepts a "-" but no "+", so the plus is taken off by hand; without the second
  // check "+-5" would read as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('+') || text.starts_with('-')) return std::nullopt;
  }
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // The end position is also set for a number out of range, so trailing text is refused in that
  // case too.
  if (error == std::errc::invalid_argument || stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // from_chars has not written the value here, so the result is built from the text: "1e400"
    // gives infinity, "-1e-400" gives a negative zero.
    const double sign = text.starts_with('-') ? -1.0 : 1.0;
    return sign * (above_double_range(text) ? std::numeric_limits<double>::infinity() : 0.0);
  }
  return value;
}

// Finds the trimmed, lowered text by exact comparison, so the table's words must be in lower case
// to be found at all.
template <std::size_t N>
std::optional<std::int32_t> lookup(const std::array<std::pair<std::string_view, std::int32_t>, N>& table,
                                   std::string_view text) {
  const std::string key = lcf::ascii_lower(lcf::trim_white_space(text));
  const auto found = std::ranges::find(table, std::string_view(key), &std::pair<std::string_view, std::int32_t>::first);
  if (found == table.end()) return std::nullopt;
  return found->second;
}

// The range is checked on the 64-bit number, so the narrowing cannot change the value.
std::optional<std::int32_t> screen_side(std::string_view text) {
  const std::optional<std::int64_t> side = parse_whole_number(lcf::trim_white_space(text));
  if (!side || *side < kMinScreenSide || *side > kMaxScreenSide) return std::nullopt;
  return static_cast<std::int32_t>(*side);
}

}  // namespace

std::uint8_t parse_option_flag(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 8> kWords = {{
      {"1", kOptionFlagOn},
      {"on", kOptionFlagOn},
      {"yes", kOptionFlagOn},
      {"true", kOptionFlagOn},
      {"0", kOptionFlagOff},
      {"no", kOptionFlagOff},
      {"off", kOptionFlagOff},
      {"false", kOptionFlagOff},
  }};
  return static_cast<std::uint8_t>(lookup(kWords, text).value_or(kOptionFlagInvalid));
}

// The whole-number reading goes first and is not scaled: "1" is volume 1, while "1.0" counts as a
// fraction and gives 100.
std::optional<std::int32_t> parse_volume_option(std::string_view text) {
  const std::string_view trimmed = lcf::trim_white_space(text);
  if (const std::optional<std::int64_t> whole = parse_whole_number(trimmed)) {
    // 4294967346 keeps 50 in its low bits and gives 50; 4294967295 becomes -1 and clamps to 0.
    const auto low_bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(*whole));
    return std::clamp(low_bits, 0, 100);
  }
  // Whole numbers too long for 64 bits also arrive here and clamp to 0 or 100.
  const std::optional<double> number = parse_decimal(trimmed);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  // With the clamp before the scaling, 0.5 gives 50, 1.5 stays unscaled and rounds to 2, and -0.5
  // gives 0.
  double volume = std::clamp(*number, 0.0, 100.0);
  if (volume <= 1.0) volume *= 100.0;
  return static_cast<std::int32_t>(std::round(volume));
}

std::optional<ScreenSize> parse_resolution_option(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 9> kNamed = {{
      {"0", 320},
      {"320x240", 320},
      {"original", 320},
      {"1", 416},
      {"416x240", 416},
      {"widescreen", 416},
      {"2", 560},
      {"560x240", 560},
      {"ultrawide", 560},
  }};
  // The names go first because a bare "1" has no "x" and would fail as a size.
  if (const std::optional<std::int32_t> width = lookup(kNamed, text)) return ScreenSize{*width, 240};
  const std::string value = lcf::ascii_lower(lcf::trim_white_space(text));
  const std::size_t mark = value.find('x');
  if (mark == std::string::npos) return std::nullopt;
  const std::string_view sides(value);
  const std::optional<std::int32_t> width = screen_side(sides.substr(0, mark));
  // A second "x" stays in this part and fails as a number, so "640x480x2" gives none, as does an
  // empty side.
  const std::optional<std::int32_t> height = screen_side(sides.substr(mark + 1));
  if (!width || !height) return std::nullopt;
  return ScreenSize{*width, *height};
}

std::optional<std::int32_t> parse_speed_option(std::string_view text) {
  std::string_view value = lcf::trim_white_space(text);
  while (value.ends_with('x') || value.ends_with('X')) value.remove_suffix(1);
  const std::optional<std::int64_t> speed = parse_whole_number(value);
  // Beyond 32 bits the text is refused, not clamped: 50 gives 10, but 3000000000 gives none.
  if (!speed || *speed < std::numeric_limits<std::int32_t>::min() || *speed > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(*speed, 2, 10));
}

// 0 is a real mode, so a caller has to test for an empty answer, not for zero.
std::optional<std::int32_t> parse_fps_display_option(std::string_view text) {
  static constexpr std::array<std::pair<std::string_view, std::int32_t>, 8> kModes = {{
      {"0", 0},
      {"off", 0},
      {"false", 0},
      {"1", 1},
      {"on", 1},
      {"true", 1},
      {"2", 2},
      {"overlay", 2},
  }};
  return lookup(kModes, text);
}

}  // namespace corvalen::ios
