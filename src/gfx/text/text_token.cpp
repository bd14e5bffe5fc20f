/*
 * Cuts one token off the front of a text and returns it with the remaining view, so callers loop
 * by passing `rest` back until the kind is End. ExFont escapes are tried first, then the message
 * escape, then a plain character. The views point into the caller's text, which must outlive the
 * tokens.
 */
#include "gfx/text/text_token.hpp"

#include <charconv>

#include "gfx/text/exfont_cell.hpp"
#include "gfx/text/font.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::gfx {
namespace {

// The column fills the low byte and the row the next one, so both must stay below 256 for the code
// to be unambiguous.
char32_t exfont_code(std::uint32_t row, std::uint32_t column) { return kExFontCodeBase + row * 256 + column; }

// A decimal number with an optional leading "+", nothing else.
template <typename T>
std::optional<T> parse_decimal(std::string_view text) {
  // `std::from_chars` does not accept a leading plus sign, so it is removed first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Rejects overflow, such as 256 for an 8-bit value, and trailing characters, such as "12x".
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The glyph code of a "$[...]" argument.
std::optional<char32_t> bracket_glyph(std::string_view argument) {
  if (const auto comma = argument.find(','); comma != std::string_view::npos) {
    const auto column = parse_decimal<std::uint8_t>(lcf::trim_white_space(argument.substr(0, comma)));
    const auto row = parse_decimal<std::uint8_t>(lcf::trim_white_space(argument.substr(comma + 1)));
    if (!column || !row) return std::nullopt;
    return exfont_code(*row, *column);
  }
  const auto n = parse_decimal<std::uint32_t>(lcf::trim_white_space(argument));
  if (!n) return std::nullopt;
  // A single number counts cells row by row; the row wraps at 256 to stay within its byte.
  return exfont_code((*n / kExFontColumns) % 256, *n % kExFontColumns);
}

}  // namespace

DecodedCharacter decode_first(std::string_view text) {
  std::size_t length = 0;
  const char32_t code = lcf::next_code_point(text, length);
  // Malformed input still reports the bytes it used, so the caller can step past it.
  return {code == lcf::kMalformed ? lcf::kReplacementCharacter : code, length};
}

std::optional<char32_t> exfont_letter_escape(std::string_view text) {
  if (text.size() < 2 || text[0] != '$') return std::nullopt;
  const char letter = text[1];
  std::uint32_t glyph = 0;
  if (letter >= 'A' && letter <= 'Z') {
    glyph = static_cast<std::uint32_t>(letter - 'A');
  } else if (letter >= 'a' && letter <= 'z') {
    // Lower case continues after the 26 capitals: "Z" is 25, "a" is 26 and "z" is 51.
    glyph = static_cast<std::uint32_t>(letter - 'a') + 26;
  } else {
    return std::nullopt;
  }
  return exfont_code(glyph / kExFontColumns, glyph % kExFontColumns);
}

TextToken next_text_token(std::string_view text, std::optional<char32_t> escape) {
  if (text.empty()) return {0, false, TokenKind::End, text};
  if (const auto glyph = exfont_letter_escape(text)) return {*glyph, true, TokenKind::Character, text.substr(2)};
  if (text.size() >= 2 && text[0] == '$' && text[1] == '[') {
    if (const auto close = text.find(']', 2); close != std::string_view::npos) {
      // "$[3,2]x" gives column 3 and row 2, thus base + 515, and leaves "x". A bad argument or a
      // missing bracket falls through, and the "$" is read as plain text.
      if (const auto glyph = bracket_glyph(text.substr(2, close - 2))) {
        return {*glyph, true, TokenKind::Character, text.substr(close + 1)};
      }
    }
  }
  const DecodedCharacter first = decode_first(text);
  std::string_view rest = text.substr(first.length);
  if (escape && first.code == *escape && !rest.empty()) {
    // Only one character is decoded here, so "$" after the escape is a literal and does not start
    // an ExFont glyph.
    const DecodedCharacter next = decode_first(rest);
    return {next.code, false, TokenKind::Escaped, rest.substr(next.length)};
  }
  return {first.code, false, TokenKind::Character, rest};
}

}  // namespace corvalen::gfx
