/*
 * Walks UTF-8 text one decoded character at a time, painting each at a pen that moves right by the
 * drawn width and returns to the start column on a line feed.
 */
#include "gfx/text/plain_text.hpp"

#include "gfx/text/text_token.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {

void draw_plain_text(Bitmap& destination, const Font& font, std::int32_t x, std::int32_t y, Pixel colour,
                     std::string_view text) {
  std::int32_t pen_x = x;
  std::int32_t pen_y = y;
  std::int32_t line_height = 0;
  while (!text.empty()) {
    const DecodedCharacter c = decode_first(text);
    text.remove_prefix(c.length);
    if (c.code == U'\n') {
      pen_y = lcf::saturating_add(pen_y, line_height != 0 ? line_height : font.pixel_size());
      pen_x = x;
      continue;
    }
    // Must follow the line feed test, since a line feed is itself below 32.
    if (c.code < 32 || c.code == 127) continue;
    const DrawnSize drawn = font.draw_glyph(destination, pen_x, pen_y, colour, c.code);
    line_height = drawn.height;
    pen_x = lcf::saturating_add(pen_x, drawn.width);
  }
}

}  // namespace corvalen::gfx
