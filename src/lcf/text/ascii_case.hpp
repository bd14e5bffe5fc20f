// ASCII digits, and letter-case comparison of ASCII names that is cheap
// enough for hot loops: no lowered copy is built.
#pragma once

#include <cstddef>
#include <string_view>

namespace corvalen::lcf {

inline bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// `c` lowered when it is a letter A-Z, else unchanged.
inline char ascii_lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether `text` with its letters A-Z lowered equals `lower`.
inline bool equals_ascii_lowered(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ascii_lowered(text[i]) != lower[i]) return false;
  }
  return true;
}

}  // namespace corvalen::lcf
