// Text on the built-in pictures, set with the engine's own glyph tables.
#pragma once

#include <cstdint>
#include <string_view>

#include "canvas.hpp"
#include "gfx/builtin/glyph_table.hpp"

namespace corvalen::tools::images {

// One record with its top-left corner at (x, y), each pixel a square of
// `scale` x `scale`.
void draw_glyph(Canvas& canvas, int x, int y, const gfx::builtin::GlyphRecord& glyph, std::uint32_t colour, int scale);

// UTF-8 text from one table (the replacement record for what it lacks).
int text_width(std::uint8_t selector, std::string_view text, int scale);
void draw_text(Canvas& canvas, int x, int y, std::uint8_t selector, std::string_view text, std::uint32_t colour,
               int scale);

}  // namespace corvalen::tools::images
