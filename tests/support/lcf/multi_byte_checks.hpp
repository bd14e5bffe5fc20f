// Helpers of the multi-byte codec tests: whole-text decoding and encoding
// through the public API, and the pointer the standard's encoders pick,
// found by a plain scan of an index (independent of the codecs' own reverse
// lookups).
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "lcf/text/codec/text_codec.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::test {

inline std::string utf8(char32_t cp) {
  std::string text;
  lcf::append_utf8(text, cp);
  return text;
}

inline std::string utf8(std::u32string_view code_points) {
  std::string text;
  for (char32_t cp : code_points) lcf::append_utf8(text, cp);
  return text;
}

inline std::string decode(lcf::codec::EncodingId id, std::string_view bytes) {
  return lcf::codec::encoding(id).decode(lcf::as_bytes(bytes));
}

// The bytes of all of `text`, or no value when a character is unmappable.
inline std::optional<std::string> encode(lcf::codec::EncodingId id, std::string_view text) {
  std::string out;
  auto encoder = lcf::codec::encoding(id).new_encoder();
  if (encoder.encode(text, out).unmappable) return std::nullopt;
  return out;
}

// Code point to the pointer an encoder picks in `table`: the first pointer
// that `allowed` accepts, or the last one for the code points in `last`.
inline constexpr auto kAnyPointer = [](unsigned) { return true; };

template <typename Table, typename Allowed = decltype(kAnyPointer)>
std::map<char32_t, unsigned> expected_pointers(const Table& table, Allowed allowed = kAnyPointer,
                                               std::u32string_view last = {}) {
  std::map<char32_t, unsigned> pointers;
  for (unsigned pointer = 0; pointer < table.size(); ++pointer) {
    const char32_t cp = table[pointer];
    if (cp == 0 || !allowed(pointer)) continue;
    const bool take_last = std::ranges::find(last, cp) != last.end();
    if (take_last || !pointers.contains(cp)) pointers[cp] = pointer;
  }
  return pointers;
}

}  // namespace corvalen::test
