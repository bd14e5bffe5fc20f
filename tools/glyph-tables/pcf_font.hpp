// The glyphs of a 12-pixel PCF font, read through FreeType.
#pragma once

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "glyph.hpp"

namespace corvalen::tools::glyphs {

// A glyph at its code position in the font's own encoding (for a JIS or KS
// font the two bytes as the font stores them, for an ISO 10646 or ISO 8859-1
// font the Unicode code point).
struct FontGlyph {
  std::uint32_t position = 0;
  bool full_width = false;
  std::array<std::uint16_t, kHeight> rows{};
};

// Every glyph of the font's character map. A glyph must advance by 6 or 12
// pixels and keep every set pixel inside that width and the font's 12 rows.
std::expected<std::vector<FontGlyph>, std::string> read_pcf_font(const std::string& path);

}  // namespace corvalen::tools::glyphs
