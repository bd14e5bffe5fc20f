// Splits UTF-8 text into tokens: plain characters, ExFont glyphs written
// as "$" escapes ("$A".."$z", "$[column,row]", "$[n]"), and characters
// that follow a message escape character. Malformed UTF-8 reads as one
// U+FFFD for each maximal ill-formed subpart.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvalen::gfx {

enum class TokenKind : std::uint8_t {
  Character = 0,  // a character or an ExFont glyph
  Escaped = 1,    // a character that followed the escape character
  End = 2,        // no text left
};

struct TextToken {
  // A Unicode scalar value, or kExFontCodeBase + row x 256 + column.
  char32_t code = 0;
  bool exfont = false;
  TokenKind kind = TokenKind::End;
  std::string_view rest;
};

// The first character of a non-empty text and its length in bytes.
struct DecodedCharacter {
  char32_t code = 0;
  std::size_t length = 0;
};
DecodedCharacter decode_first(std::string_view text);

// The ExFont glyph code of "$" and a letter at the front of the text.
std::optional<char32_t> exfont_letter_escape(std::string_view text);

TextToken next_text_token(std::string_view text, std::optional<char32_t> escape);

}  // namespace corvalen::gfx
