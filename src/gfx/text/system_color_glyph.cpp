// Glyphs painted in the text colours of a System graphic: twenty 16 x 16
// gradient squares (colours 0..9 at (16 i, 48), 10..19 at (16 (i - 10),
// 64)) and the shadow square at (16, 32). Glyphs up to 16 pixels take the
// colours straight from the sheet; larger ones from a copy of the squares
// scaled to the glyph.
#include <algorithm>

#include "gfx/text/font.hpp"
#include "gfx/transform/transformed_blit.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kSquare = 16;
constexpr PixelRect kShadowSquare{16, 32, kSquare, kSquare};
// This value is tested before `colour_square` is called, which would otherwise wrap -1 to colour
// 19.
constexpr std::int32_t kShadowOnly = -1;

PixelRect colour_square(std::int32_t colour) {
  // The second remainder brings negative colours into 0..19: -3 gives 17, the square at (112, 64).
  const std::int32_t i = ((colour % 20) + 20) % 20;
  return i < 10 ? PixelRect{kSquare * i, 48, kSquare, kSquare} : PixelRect{kSquare * (i - 10), 64, kSquare, kSquare};
}

PixelRect moved(PixelRect box, std::int32_t dx, std::int32_t dy) {
  return {lcf::saturating_add(box.x, dx), lcf::saturating_add(box.y, dy), box.width, box.height};
}

}  // namespace

// Renders the glyph as a mask and fills it from the System graphic, shadow first. The advance and
// line height are returned even when nothing is painted, so the caller's pen still moves.
DrawnSize Font::draw_glyph_system_color(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& system,
                                        std::int32_t colour, char32_t code_point) const {
  if (code_point < 32 || code_point == 127) return {};
  const RenderedGlyph glyph = render_glyph(code_point);
  const Bitmap& mask = *glyph.bitmap;
  const DrawnSize result{glyph.advance, glyph.line_height};
  if (mask.width() == 0 || mask.height() == 0) return result;
  const auto w = static_cast<std::int32_t>(mask.width());
  const auto h = static_cast<std::int32_t>(mask.height());
  const PixelRect box{lcf::saturating_add(x, glyph.x_offset), lcf::saturating_sub(y, glyph.y_offset), w, h};
  // Coloured glyphs keep their own pixels; `colour` has no effect on them and they get no shadow.
  if (glyph.coloured) {
    destination.blit(box.x, box.y, mask, {0, 0, w, h}, kFullOpacity, BlitMode::Blend);
    return result;
  }
  // The mask's top is at y - y_offset, so d is the number of rows from y down to its bottom edge.
  const std::int32_t d = lcf::saturating_sub(h, glyph.y_offset);
  const std::int32_t size = static_cast<std::int32_t>(std::min<std::uint32_t>(this->size(), 0x7fffffff));
  if ((size <= 16 && d <= 16) || size <= 0) {
    // Lines the mask up with the bottom of the square. With y_offset 0 and 12 rows, d is 12 and
    // sampling starts 4 rows into the square; with 16 rows it starts at the top.
    const std::int32_t rows_above = lcf::saturating_add(glyph.y_offset, std::max(d, 12));
    if (colour == kShadowOnly) {
      destination.blit_masked(box, mask, 0, 0, system, kShadowSquare.x, lcf::saturating_sub(44, std::max(d, 12)));
    } else {
      const PixelRect square = colour_square(colour);
      // The shadow lies one pixel right and down and goes first, so that the coloured glyph covers
      // it where they overlap.
      destination.blit_masked(moved(box, 1, 1), mask, 0, 0, system, kShadowSquare.x, kShadowSquare.y);
      destination.blit_masked(box, mask, 0, 0, system, square.x + 2,
                              lcf::saturating_sub(square.y + kSquare, rows_above));
    }
    return result;
  }
  const std::int32_t s = std::max(size, d);
  // Two squares side by side: shadow on the left, the glyph's fill on the right. The doubling is
  // unsigned because 2 * s can exceed the signed range.
  auto work = Bitmap::create(static_cast<std::uint32_t>(2) * static_cast<std::uint32_t>(s),
                             static_cast<std::uint32_t>(s), false);
  if (work->empty()) return result;
  // A mask starting below y skips as many gradient rows: y_offset -3 starts at row 3.
  const std::int32_t glyph_row = std::max(-glyph.y_offset, 0);
  if (colour == kShadowOnly) {
    // The shadow goes into the right half here, because the final blit reads from column s in both
    // cases.
    blit_scaled(*work, {s, 0, s, s}, system, kShadowSquare, kFullOpacity, BlitMode::Copy);
  } else {
    blit_scaled(*work, {0, 0, s, s}, system, kShadowSquare, kFullOpacity, BlitMode::Copy);
    blit_scaled(*work, {s, 0, s, s}, system, colour_square(colour), kFullOpacity, BlitMode::Copy);
    destination.blit_masked(moved(box, 1, 1), mask, 0, 0, *work, 0, 0);
  }
  destination.blit_masked(box, mask, 0, 0, *work, s, glyph_row);
  return result;
}

}  // namespace corvalen::gfx
