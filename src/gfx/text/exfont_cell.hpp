// The ExFont cells: which 12 x 12 cell of the sheet a code point names,
// and the cell copied out as a glyph.
#pragma once

#include <cstdint>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/text/font.hpp"

namespace corvalen::gfx {

inline constexpr std::int32_t kExFontCell = 12;
inline constexpr std::int32_t kExFontColumns = 13;

struct ExFontCell {
  std::int32_t row = 0;
  std::int32_t column = 0;
};

// Codes from kExFontCodeBase address the sheet directly (bits 8..15 the
// row, 0..7 the column); "A".."Z" are glyphs 0..25 and "a".."z" 26..51,
// glyph n in row n / 13, column n mod 13; every other code point uses its
// low 16 bits as row and column.
ExFontCell exfont_cell(char32_t code_point);

// The cell as a 12 x 12 glyph with advance 12: its pixels when it lies
// wholly inside the sheet, else empty; `coloured` when a visible pixel is
// neither pure black nor pure white.
RenderedGlyph render_exfont_cell(const Bitmap& sheet, char32_t code_point);

}  // namespace corvalen::gfx
