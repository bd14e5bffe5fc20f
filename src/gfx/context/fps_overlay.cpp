/*
 * Draws the frame-rate and speed texts onto a finished frame from cached bitmaps. Code that
 * changes a text or the speed must set the matching dirty flag, or the old picture keeps being
 * drawn.
 */
#include "gfx/context/fps_overlay.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "gfx/builtin/glyph_table.hpp"
#include "gfx/text/plain_text.hpp"
#include "gfx/text/text_measure.hpp"

namespace corvalen::gfx {
namespace {

constexpr Pixel kHalfBlack = 0x80000000u;
constexpr Pixel kWhite = 0xffffffffu;

// White text on a half-transparent black box one pixel wider and one
// pixel lower than the text measures.
void render(const Font& font, const std::string& text, std::shared_ptr<Bitmap>& bitmap, PixelRect& rect) {
  const PixelRect size = measure_text_size_default_exfont(font, text);
  // A text measured as 42 x 12 gets a 43 x 11 box; the lower limit of 1 keeps both sizes positive
  // before the unsigned cast.
  bitmap = Bitmap::create_filled(static_cast<std::uint32_t>(std::max(size.width + 1, 1)),
                                 static_cast<std::uint32_t>(std::max(size.height - 1, 1)), kHalfBlack);
  draw_plain_text(*bitmap, font, 1, 0, kWhite, text);
  rect = {0, 0, static_cast<std::int32_t>(bitmap->width()), static_cast<std::int32_t>(bitmap->height())};
}

}  // namespace

FpsOverlay::FpsOverlay() : font(Font::builtin(builtin::kTtyp0Selector, false, 12)) {}

void FpsOverlay::draw(Bitmap& frame) {
  if (visible) {
    if (text_dirty || !text_bitmap) {
      render(*font, text, text_bitmap, text_rect);
      text_dirty = false;
    }
    frame.blit(1, 2, *text_bitmap, text_rect, kFullOpacity, BlitMode::Blend);
  }
  // The speed text does not depend on visible.
  if (speed >= 2) {
    if (speed_dirty || !speed_bitmap) {
      render(*font, fmt::format("> x{}", speed), speed_bitmap, speed_rect);
      speed_dirty = false;
    }
    // A frame 320 wide and a bitmap 25 wide give x = 294, leaving column 319 free. Signed 64-bit
    // arithmetic lets x go negative when the text is wider than the frame.
    const std::int64_t x = std::int64_t{frame.width()} - speed_bitmap->width() - 1;
    frame.blit(static_cast<std::int32_t>(x), 2, *speed_bitmap, speed_rect, kFullOpacity, BlitMode::Blend);
  }
}

}  // namespace corvalen::gfx
