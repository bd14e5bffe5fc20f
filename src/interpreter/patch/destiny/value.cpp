/*
 * Converts script values between integer, float, boolean and text. Each conversion switches on the
 * kind held in the payload and passes texts to the free functions above the class methods, which
 * read integers and floats by separate rules. Text that does not read becomes zero instead of an
 * error, so callers cannot tell "0" from a failed reading. Floats go back to text through one
 * function that spells the special values itself.
 */
#include "interpreter/patch/destiny/value.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "lcf/arith.hpp"
#include "lcf/text/ascii_case.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {
namespace {

// The length of the run of decimal digits at `at`.
std::size_t digit_run(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end < text.size() && lcf::is_ascii_digit(text[end])) ++end;
  return end - at;
}

// Whether the unsigned text (no sign) is a decimal float of the grammar:
// digits with an optional point and fraction (a digit on one side at
// least), then an optional exponent.
bool is_decimal_float(std::string_view text) {
  std::size_t at = 0;
  const std::size_t whole = digit_run(text, at);
  at += whole;
  std::size_t fraction = 0;
  if (at < text.size() && text[at] == '.') {
    fraction = digit_run(text, at + 1);
    at += 1 + fraction;
  }
  // A digit is needed on one side of the point: "5." and ".5" pass, "." and "e5" do not.
  if (whole == 0 && fraction == 0) return false;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    const std::size_t exponent = digit_run(text, at);
    if (exponent == 0) return false;
    at += exponent;
  }
  return at == text.size();
}

// A decimal float too large or too small for a double: infinity when its
// first significant digit stands at or above the units, else zero.
double out_of_range_value(std::string_view text) {
  std::int64_t exponent = 0;
  if (const auto e = text.find_first_of("eE"); e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    const bool negative = digits.starts_with('-');
    if (digits.starts_with('-') || digits.starts_with('+')) digits.remove_prefix(1);
    // Only the sign and the size matter: any exponent of eight digits or
    // more decides alone.
    const auto significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    exponent = 10'000'000;
    if (significant.size() < 8) (void)std::from_chars(significant.data(), significant.data() + significant.size(), exponent);
    if (negative) exponent = -exponent;
    text = text.substr(0, e);
  }
  const auto point = std::min(text.find('.'), text.size());
  const auto first = text.find_first_not_of("0.");
  if (first == std::string_view::npos) return 0.0;
  // The power of ten of the first significant digit: "123.4" gives 2, "0.05" gives -2. Added to
  // the exponent it decides the result, so "123e-400" ends at -398 and gives zero.
  const std::int64_t position = first < point ? static_cast<std::int64_t>(point - first - 1)
                                              : -static_cast<std::int64_t>(first - point);
  return position + exponent >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
}

}  // namespace

std::int32_t destiny_text_to_int(std::string_view text) {
  text = lcf::trim_white_space(text);
  // from_chars takes a minus but no plus, so the plus is removed by hand. Without the second test
  // "+-5" would then read as -5.
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    if (text.starts_with('-')) return 0;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12abc" and "1.5" give 0. A number outside the range, such
  // as "3000000000", also gives 0 and is not clamped.
  if (error != std::errc{} || end != text.data() + text.size()) return 0;
  return value;
}

double destiny_text_to_number(std::string_view text) {
  std::string number(lcf::trim_white_space(text));
  // Every comma is replaced, so "1,5" reads as 1.5, while "1,234,5" ends up with two points and
  // fails the grammar.
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  std::string_view body = number;
  const bool negative = body.starts_with('-');
  if (body.starts_with('-') || body.starts_with('+')) body.remove_prefix(1);
  double value = 0.0;
  if (lcf::equals_ascii_lowered(body, "inf") || lcf::equals_ascii_lowered(body, "infinity")) {
    value = std::numeric_limits<double>::infinity();
  } else if (lcf::equals_ascii_lowered(body, "nan")) {
    value = std::numeric_limits<double>::quiet_NaN();
  } else if (is_decimal_float(body)) {
    // The grammar check has already covered the whole body, so `end` needs no test. On a range
    // error from_chars leaves `value` unchanged, and the size is decided separately: "1e400" gives
    // infinity, "1e-400" zero.
    const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (error == std::errc::result_out_of_range) value = out_of_range_value(body);
  } else {
    return 0.0;
  }
  // The sign is applied last, so it also reaches infinity and zero: "-0" gives negative zero.
  return negative ? -value : value;
}

std::string destiny_number_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // The longest fixed form of a double (the smallest subnormal) takes
  // about 330 characters.
  std::array<char, 400> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string(buffer.data(), result.ptr);
}

std::string_view DestinyValue::string() const {
  const auto* text = std::get_if<std::string>(&payload_);
  return text != nullptr ? std::string_view(*text) : std::string_view();
}

// Moves the text out, so the value must not be relied on for its text afterwards. Other kinds give
// an empty string.
std::string DestinyValue::take_string() && {
  auto* text = std::get_if<std::string>(&payload_);
  return text != nullptr ? std::move(*text) : std::string();
}

std::int32_t DestinyValue::to_int() const {
  // The case numbers follow the order of the types in Payload, with the text as the default.
  // Reordering Payload means changing this switch and those in to_number, append_text and truth.
  switch (payload_.index()) {
    case 0: return std::get<std::int32_t>(payload_);
    case 1: return lcf::saturating_cast<std::int32_t>(std::get<double>(payload_));
    case 2: return std::get<bool>(payload_) ? 1 : 0;
    default: return destiny_text_to_int(std::get<std::string>(payload_));
  }
}

double DestinyValue::to_number() const {
  switch (payload_.index()) {
    case 0: return std::get<std::int32_t>(payload_);
    case 1: return std::get<double>(payload_);
    case 2: return std::get<bool>(payload_) ? 1.0 : 0.0;
    // Texts are read as floats here, so "1.5" gives 1.5 although to_int gives 0 for it.
    default: return destiny_text_to_number(std::get<std::string>(payload_));
  }
}

std::string DestinyValue::to_text() const {
  std::string text;
  append_text(text);
  return text;
}

void DestinyValue::append_text(std::string& out) const {
  switch (payload_.index()) {
    case 0: {
      // The longest integer, "-2147483648", takes 11 characters, so the conversion cannot run out
      // of room.
      std::array<char, 16> buffer{};
      const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::get<std::int32_t>(payload_));
      out.append(buffer.data(), result.ptr);
      return;
    }
    case 1: out += destiny_number_text(std::get<double>(payload_)); return;
    case 2: out += std::get<bool>(payload_) ? "true" : "false"; return;
    default: out += std::get<std::string>(payload_); return;
  }
}

// A text is true whenever it is not empty, even "0" or "false". NaN is true because it compares
// unequal to zero; negative zero is false.
bool DestinyValue::truth() const {
  switch (payload_.index()) {
    case 0: return std::get<std::int32_t>(payload_) != 0;
    case 1: return std::get<double>(payload_) != 0.0;
    case 2: return std::get<bool>(payload_);
    default: return !std::get<std::string>(payload_).empty();
  }
}

}  // namespace corvalen::interpreter
