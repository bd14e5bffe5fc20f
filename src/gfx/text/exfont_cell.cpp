/*
 * Maps a code point to a sheet cell and copies that cell pixel by pixel into a new glyph, left
 * blank when the cell does not fit in the sheet.
 */
#include "gfx/text/exfont_cell.hpp"

namespace corvalen::gfx {

ExFontCell exfont_cell(char32_t code_point) {
  std::int32_t glyph = -1;
  if (code_point >= U'A' && code_point <= U'Z') glyph = static_cast<std::int32_t>(code_point - U'A');
  // 'Z' is glyph 25, row 1 column 12; 'a' is 26, row 2 column 0.
  if (code_point >= U'a' && code_point <= U'z') glyph = static_cast<std::int32_t>(code_point - U'a') + 26;
  if (glyph >= 0) return {glyph / kExFontColumns, glyph % kExFontColumns};
  // Direct codes and every other code point alike: row and column in the
  // low 16 bits.
  return {static_cast<std::int32_t>((code_point >> 8) & 0xFF), static_cast<std::int32_t>(code_point & 0xFF)};
}

RenderedGlyph render_exfont_cell(const Bitmap& sheet, char32_t code_point) {
  RenderedGlyph glyph;
  const auto cell_bitmap = Bitmap::create(kExFontCell, kExFontCell, true);
  // glyph.bitmap points to const, so the writable pointer is kept for the copy loop.
  glyph.bitmap = cell_bitmap;
  glyph.advance = kExFontCell;
  const ExFontCell cell = exfont_cell(code_point);
  const std::int64_t left = std::int64_t{cell.column} * kExFontCell;
  const std::int64_t top = std::int64_t{cell.row} * kExFontCell;
  if (left + kExFontCell > sheet.width() || top + kExFontCell > sheet.height()) return glyph;
  for (std::int32_t y = 0; y < kExFontCell; ++y) {
    for (std::int32_t x = 0; x < kExFontCell; ++x) {
      const Pixel p = sheet.pixel(left + x, top + y);
      cell_bitmap->set_pixel(x, y, p);
      // Drops alpha, so black and white match at any opacity.
      const Pixel rgb = p & 0x00ffffffu;
      if (alpha(p) > 0 && rgb != 0 && rgb != 0x00ffffffu) glyph.coloured = true;
    }
  }
  return glyph;
}

}  // namespace corvalen::gfx
