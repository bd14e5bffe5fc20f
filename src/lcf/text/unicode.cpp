/*
 * Works on UTF-8 one sequence at a time: next_code_point judges the sequence at the front and
 * reports how many bytes it takes up. Validation, lossy decoding, trimming and lower-casing are
 * loops built on that length, which is at least 1, so they end on ill-formed input too.
 * Normalization is left to utf8proc, after ASCII text has been returned early and ill-formed text
 * repaired. The trimming and prefix functions return views into the caller's text, valid only as
 * long as that text lives.
 */
#include "lcf/text/unicode.hpp"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace corvalen::lcf {
namespace {

bool is_continuation(std::uint8_t byte, std::uint8_t low = 0x80, std::uint8_t high = 0xBF) {
  return byte >= low && byte <= high;
}

bool is_ascii(std::span<const std::uint8_t> bytes) {
  for (std::uint8_t b : bytes)
    if (b >= 0x80) return false;
  return true;
}

std::string normalize(std::string_view text, int options) {
  // ASCII text is its own NFC and NFKC form, so it skips utf8proc altogether.
  if (is_ascii(as_bytes(text))) return std::string(text);
  // Declared outside the branch because `text` may point into it: both the utf8proc call and the
  // fallback copy below still read it.
  std::string valid;
  if (!is_valid_utf8(text)) {
    valid = decode_utf8_lossy(as_bytes(text));
    text = valid;
  }
  utf8proc_uint8_t* result = nullptr;
  // The options hold no UTF8PROC_NULLTERM, so the size passed bounds the read and `text` needs no
  // terminating zero.
  const auto length = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                   static_cast<utf8proc_ssize_t>(text.size()), &result,
                                   static_cast<utf8proc_option_t>(options));
  // utf8proc_map allocates the result with malloc; the owner frees it on both returns.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owner(result, &std::free);
  // Only an allocation failure can fail here, the input being well-formed.
  if (length < 0) return std::string(text);
  return std::string(reinterpret_cast<const char*>(result), static_cast<std::size_t>(length));
}

}  // namespace

void append_utf8(std::string& out, char32_t cp) {
  char bytes[kMaxUtf8Length];
  out.append(bytes, encode_utf8(cp, bytes));
}

char32_t next_code_point(std::span<const std::uint8_t> bytes, std::size_t& length) {
  const std::uint8_t lead = bytes[0];
  // Set before any check, so a bad lead byte is consumed alone and the caller's loop moves on.
  length = 1;
  if (lead < 0x80) return lead;

  // The lead byte fixes how many continuation bytes follow and the range
  // the first of them must lie in (this excludes overlong forms, surrogates
  // and values beyond U+10FFFF).
  std::size_t needed = 0;
  std::uint8_t low = 0x80, high = 0xBF;
  char32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    cp = lead & 0x0F;
    // E0 80..9F would encode values below U+0800, which two bytes hold; ED A0..BF would encode the
    // surrogates.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    cp = lead & 0x07;
    // F0 80..8F would encode values below U+10000; F4 90 would already be U+110000.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kMalformed;
  }
  for (std::size_t i = 1; i <= needed; ++i) {
    // The offending byte is not counted in `length`, so it is read afresh as the next start: E2 82
    // 41 gives kMalformed with length 2, then "A".
    if (i >= bytes.size() || !is_continuation(bytes[i], low, high)) return kMalformed;
    // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (bytes[i] & 0x3F);
    // The narrowed range holds for the first continuation byte; later ones may be anything in
    // 80..BF.
    low = 0x80;
    high = 0xBF;
    length = i + 1;
  }
  return cp;
}

char32_t next_code_point(std::string_view text, std::size_t& length) {
  return next_code_point(as_bytes(text), length);
}

std::string decode_utf8_lossy(std::span<const std::uint8_t> bytes) {
  std::string out;
  append_utf8_lossy(bytes, out);
  return out;
}

void append_utf8_lossy(std::span<const std::uint8_t> bytes, std::string& out) {
  out.reserve(out.size() + bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] < 0x80) {
      out.push_back(static_cast<char>(bytes[i++]));
      continue;
    }
    std::size_t length = 0;
    const char32_t cp = next_code_point(bytes.subspan(i), length);
    if (cp == kMalformed) {
      append_utf8(out, kReplacementCharacter);
    } else {
      out.append(reinterpret_cast<const char*>(bytes.data() + i), length);
    }
    i += length;
  }
}

bool is_valid_utf8(std::span<const std::uint8_t> bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    if (next_code_point(bytes.subspan(i), length) == kMalformed) return false;
    i += length;
  }
  return true;
}

bool is_valid_utf8(std::string_view text) { return is_valid_utf8(as_bytes(text)); }

bool is_white_space(char32_t cp) {
  switch (cp) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // kMalformed lands here and gives false, so trimming stops at ill-formed bytes.
      return cp >= 0x2000 && cp <= 0x200A;
  }
}

std::string_view trim_white_space_start(std::string_view text) {
  while (!text.empty()) {
    std::size_t length = 0;
    if (!is_white_space(next_code_point(text, length))) break;
    text.remove_prefix(length);
  }
  return text;
}

std::string_view trim_white_space_end(std::string_view text) {
  while (!text.empty()) {
    // Step back over continuation bytes to the start of the last character.
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 &&
           is_continuation(static_cast<std::uint8_t>(text[start])))
      --start;
    std::size_t length = 0;
    const char32_t cp = next_code_point(text.substr(start), length);
    // The decoded character must reach exactly to the end. E3 80 80 80 is U+3000 plus a stray
    // byte: 3 of 4 bytes decode, so nothing is trimmed.
    if (start + length != text.size() || !is_white_space(cp)) break;
    text.remove_suffix(length);
  }
  return text;
}

std::string_view utf8_prefix(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text;
  // text[end] is the first byte left out, in bounds because the text is longer than `limit`. For
  // 61 C3 A9 and limit 2 it is A9, so `end` drops to 1 and "a" remains.
  std::size_t end = limit;
  while (end > 0 && is_continuation(static_cast<std::uint8_t>(text[end]))) --end;
  return text.substr(0, end);
}

std::string_view trim_white_space(std::string_view text) {
  return trim_white_space_end(trim_white_space_start(text));
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string full_lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto c = text.front();
    if (static_cast<unsigned char>(c) < 0x80) {
      out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      text.remove_prefix(1);
      continue;
    }
    std::size_t length = 0;
    const char32_t cp = next_code_point(text, length);
    text.remove_prefix(length);
    if (cp == kMalformed) {
      append_utf8(out, kReplacementCharacter);
    } else if (cp == U'\u0130') {
      // utf8proc gives the simple mapping; U+0130 is the only character whose
      // unconditional full lower-casing differs from it.
      out += "i\u0307";
    } else {
      append_utf8(out, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))));
    }
  }
  return out;
}

std::string normalize_nfc(std::string_view text) {
  return normalize(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE);
}

std::string normalize_nfkc(std::string_view text) {
  // COMPAT also replaces compatibility characters, so a full-width "A" (U+FF21) becomes a plain
  // one.
  return normalize(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT);
}

}  // namespace corvalen::lcf
