/*
 * Opens a font with FreeType, checks that its lines are 12 pixels high, then walks its character
 * map and copies each rendered glyph into a fixed cell. font_ascent supplies the baseline that
 * place_glyph uses to position every bitmap. The first glyph that fails to load or fit fails the
 * whole font, so callers never get a partial list.
 */
#include "pcf_font.hpp"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

namespace corvalen::tools::glyphs {
namespace {

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
// A face must be closed before its library, since FT_Done_FreeType also releases the faces still
// open. read_pcf_font gets this order by declaring the face after the library.
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// Rows from the top of the cell down to the baseline, for a font whose
// lines are 12 pixels high.
std::expected<int, std::string> font_ascent(FT_Face face) {
  if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) return std::unexpected("no bitmap size");
  const FT_Size_Metrics& metrics = face->size->metrics;
  // FreeType metrics are in 1/64 pixel and the descender is negative: 640 and -128 give 10 and 2,
  // which add up to 12.
  const long ascent = metrics.ascender >> 6;
  const long descent = -(metrics.descender >> 6);
  if (ascent + descent != kHeight) return std::unexpected(fmt::format("lines are {} pixels high, not 12", ascent + descent));
  return static_cast<int>(ascent);
}

// The loaded glyph's bitmap placed in its cell.
std::expected<FontGlyph, std::string> place_glyph(FT_GlyphSlot slot, int ascent, std::uint32_t position) {
  const long advance = slot->advance.x >> 6;
  if (advance != 6 && advance != 12) return std::unexpected(fmt::format("{:#x}: advance {} is neither 6 nor 12", position, advance));
  FontGlyph glyph{.position = position, .full_width = advance == 12};
  const FT_Bitmap& bitmap = slot->bitmap;
  // A glyph without bitmap rows, such as a space, passes whatever its pixel mode and stays blank.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO && bitmap.rows > 0)
    return std::unexpected(fmt::format("{:#x}: not a monochrome bitmap", position));
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    // The pitch is the signed step in bytes from one row to the next; the cast to long keeps a
    // negative pitch from turning into a huge unsigned offset.
    const unsigned char* line = bitmap.buffer + static_cast<long>(y) * bitmap.pitch;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      // FreeType packs the leftmost pixel into the highest bit, while Glyph rows keep column 0 in
      // the lowest.
      if (((line[x / 8] >> (7 - x % 8)) & 1) == 0) continue;
      const int column = slot->bitmap_left + static_cast<int>(x);
      // bitmap_top counts up from the baseline to the bitmap's top row: with an ascent of 10 and a
      // top of 8, the bitmap starts at row 2.
      const int row = ascent - slot->bitmap_top + static_cast<int>(y);
      // Only set pixels are tested, so empty bitmap margins may stick out of the cell. The test
      // must precede the write, as row indexes the array.
      if (column < 0 || column >= advance || row < 0 || row >= kHeight)
        return std::unexpected(fmt::format("{:#x}: pixel ({}, {}) outside its {} x 12 cell", position, column, row, advance));
      glyph.rows[row] |= static_cast<std::uint16_t>(1U << column);
    }
  }
  return glyph;
}

}  // namespace

std::expected<std::vector<FontGlyph>, std::string> read_pcf_font(const std::string& path) {
  FT_Library raw_library = nullptr;
  if (FT_Init_FreeType(&raw_library) != 0) return std::unexpected("FreeType did not start");
  const Library library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(library.get(), path.c_str(), 0, &raw_face) != 0) return std::unexpected(fmt::format("cannot open {}", path));
  const Face face(raw_face);
  // Chosen explicitly because FT_New_Face prefers a Unicode map by default, and callers want
  // positions from the font's first map.
  if (face->num_charmaps < 1 || FT_Set_Charmap(face.get(), face->charmaps[0]) != 0)
    return std::unexpected(fmt::format("{}: no character map", path));
  const auto ascent = font_ascent(face.get());
  if (!ascent) return std::unexpected(fmt::format("{}: {}", path, ascent.error()));

  std::vector<FontGlyph> glyphs;
  FT_UInt index = 0;
  // FreeType signals the end of the map with glyph index 0, so the index ends the loop, not the
  // code.
  for (FT_ULong code = FT_Get_First_Char(face.get(), &index); index != 0; code = FT_Get_Next_Char(face.get(), code, &index)) {
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0)
      return std::unexpected(fmt::format("{}: glyph {:#x} does not load", path, code));
    // The glyph slot is reused by the next load, so its pixels are copied out here.
    auto glyph = place_glyph(face->glyph, *ascent, static_cast<std::uint32_t>(code));
    if (!glyph) return std::unexpected(fmt::format("{}: {}", path, glyph.error()));
    glyphs.push_back(*glyph);
  }
  return glyphs;
}

}  // namespace corvalen::tools::glyphs
