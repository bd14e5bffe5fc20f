// Glyphs drawn by hand: pixel blocks (generator-support/pixel_blocks.hpp)
// headed "U+XXXX", optionally followed by a blank and a note for the reader;
// a block 6 pixels wide is a half-width glyph, 12 wide a full-width one.
#pragma once

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "glyph.hpp"

namespace corvalen::tools::glyphs {

std::expected<std::vector<Glyph>, std::string> parse_glyph_text(std::string_view text);

// The glyphs in that form, each headed with its character for readability.
std::string format_glyph_text(const std::vector<Glyph>& glyphs);

}  // namespace corvalen::tools::glyphs
