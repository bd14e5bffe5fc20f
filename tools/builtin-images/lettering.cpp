/*
 * Sets UTF-8 text as solid squares on a canvas. Measuring and drawing run the same layout loop, so
 * a width measured first fits what is drawn later with the same table, text and scale.
 */
#include "lettering.hpp"

#include "lcf/text/unicode.hpp"

namespace corvalen::tools::images {
namespace {

using gfx::builtin::GlyphRecord;

// Calls `each` with every glyph of the text and its pen position.
template <typename Each>
int lay_out(std::uint8_t selector, std::string_view text, int scale, Each each) {
  const auto table = gfx::builtin::glyph_table(selector);
  int pen = 0;
  while (!text.empty()) {
    std::size_t length = 0;
    const char32_t c = lcf::next_code_point(text, length);
    // The loop advances by the length the decoder reports, so it ends only if that is at least 1
    // for non-empty text.
    text.remove_prefix(length);
    const GlyphRecord glyph = table.find(c).value_or(gfx::builtin::replacement_glyph());
    each(glyph, pen);
    // A glyph 8 pixels wide at scale 2 moves the pen by 16.
    pen += glyph.width() * scale;
  }
  return pen;
}

}  // namespace

void draw_glyph(Canvas& canvas, int x, int y, const GlyphRecord& glyph, std::uint32_t colour, int scale) {
  for (int row = 0; row < gfx::builtin::kGlyphHeight; ++row)
    for (int column = 0; column < glyph.width(); ++column)
      if (glyph.pixel(column, row)) canvas.fill(x + column * scale, y + row * scale, scale, scale, colour);
}

int text_width(std::uint8_t selector, std::string_view text, int scale) {
  // The empty callback leaves just the final pen position; empty text gives 0.
  return lay_out(selector, text, scale, [](const GlyphRecord&, int) {});
}

void draw_text(Canvas& canvas, int x, int y, std::uint8_t selector, std::string_view text, std::uint32_t colour,
               int scale) {
  lay_out(selector, text, scale,
          [&](const GlyphRecord& glyph, int pen) { draw_glyph(canvas, x + pen, y, glyph, colour, scale); });
}

}  // namespace corvalen::tools::images
