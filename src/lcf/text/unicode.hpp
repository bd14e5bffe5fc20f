// UTF-8 text primitives shared by the codecs, the INI reader and the
// file-name key. Every text in the engine is a std::string holding UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvalen::lcf {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Longest UTF-8 form of one code point.
inline constexpr std::size_t kMaxUtf8Length = 4;

// Writes the UTF-8 form of `cp` (a scalar value; surrogates and values
// beyond U+10FFFF are written as U+FFFD) to `out`, which has room for
// kMaxUtf8Length bytes, and gives its length. Inline: decoders call it once
// per character.
inline std::size_t encode_utf8(char32_t cp, char* out) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacementCharacter;
  if (cp < 0x80) {
    out[0] = static_cast<char>(cp);
    return 1;
  }
  if (cp < 0x800) {
    out[0] = static_cast<char>(0xC0 | (cp >> 6));
    out[1] = static_cast<char>(0x80 | (cp & 0x3F));
    return 2;
  }
  if (cp < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (cp >> 12));
    out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (cp & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (cp >> 18));
  out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (cp & 0x3F));
  return 4;
}

// Appends the UTF-8 form of `cp`, as encode_utf8 writes it.
void append_utf8(std::string& out, char32_t cp);

// Marks a maximal subpart of an ill-formed UTF-8 sequence; not a character.
inline constexpr char32_t kMalformed = 0x110000;

// Reads one code point from the front of `bytes` (which must not be empty):
// a valid sequence gives its scalar value, and each maximal subpart of an
// ill-formed sequence gives kMalformed. `length` receives the number of
// bytes consumed, at least 1.
char32_t next_code_point(std::span<const std::uint8_t> bytes, std::size_t& length);
char32_t next_code_point(std::string_view text, std::size_t& length);

// Lossy UTF-8 decoding: valid sequences pass, each maximal subpart of an
// ill-formed sequence becomes one U+FFFD. A byte-order mark is kept.
std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes);
// decode_utf8_lossy onto the end of `out`.
void append_utf8_lossy(std::span<const std::uint8_t> bytes, std::string& out);

// Whether `bytes` is well-formed UTF-8 (no surrogates, nothing beyond U+10FFFF).
bool is_valid_utf8(std::span<const std::uint8_t> bytes);
bool is_valid_utf8(std::string_view text);

// The Unicode White_Space property.
bool is_white_space(char32_t cp);

// `text` without White_Space characters at both ends (or one end).
std::string_view trim_white_space(std::string_view text);
std::string_view trim_white_space_start(std::string_view text);
std::string_view trim_white_space_end(std::string_view text);

// The longest prefix of at most `limit` bytes that does not end inside a
// character (the byte after it is not a continuation byte).
std::string_view utf8_prefix(std::string_view text, std::size_t limit);

// ASCII letters A-Z lowered; every other byte kept.
std::string ascii_lower(std::string_view text);

// Each character lowered on its own by the full lower-case mapping, without
// context (a final capital sigma gives U+03C3, U+0130 gives "i" U+0307).
// Each maximal subpart of an ill-formed sequence becomes U+FFFD.
std::string full_lower(std::string_view text);

// Normalization Form C of a UTF-8 text. Ill-formed input is decoded
// lossily first, so the result is always well-formed.
std::string normalize_nfc(std::string_view text);

// Normalization Form KC of a UTF-8 text, with the same input rule.
std::string normalize_nfkc(std::string_view text);

inline std::span<const std::uint8_t> as_bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace corvalen::lcf
