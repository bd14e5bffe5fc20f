/*
 * Applies the tone, the flash and the clearing of the border bands to a frame in place. The order
 * matters: a later tone would recolour the flash, and bands cleared earlier would be painted by
 * it.
 */
#include "gfx/effects/screen_effects.hpp"

#include <algorithm>


namespace corvalen::gfx {
namespace {

// Clears the first `band` and the last `band` of `size` lines (all of them
// when band >= size); `clear(begin, end)` clears lines begin..end - 1.
template <class Clear>
void clear_bands(std::int64_t band, std::int64_t size, Clear clear) {
  if (band <= 0) return;
  // For 100 lines, a band of 30 clears 0 to 29 and 70 to 99; a band of 120 is cut to 100, so begin
  // cannot go below 0.
  const std::int64_t edge = std::min(band, size);
  clear(0, edge);
  clear(size - edge, size);
}

}  // namespace

void apply_screen_effects(const ScreenEffects& effects, Bitmap& frame) {
  // Signed 64-bit values let the band widths, which may be negative, be compared with the frame
  // size without an unsigned conversion.
  const std::int64_t width = frame.width();
  const std::int64_t height = frame.height();
  const PixelRect whole{0, 0, static_cast<std::int32_t>(std::min<std::int64_t>(width, INT32_MAX)),
                        static_cast<std::int32_t>(std::min<std::int64_t>(height, INT32_MAX))};
  if (!effects.tone.neutral()) apply_tone(frame, 0, 0, nullptr, whole, effects.tone, kFullOpacity);
  if (alpha(effects.flash) != 0) frame.fill_blend(whole, effects.flash);
  clear_bands(effects.view.x, width, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t y = 0; y < height; ++y) {
      auto row = frame.row(static_cast<std::uint32_t>(y));
      std::fill(row.begin() + begin, row.begin() + end, Pixel{0});
    }
  });
  clear_bands(effects.view.y, height, [&](std::int64_t begin, std::int64_t end) {
    for (std::int64_t y = begin; y < end; ++y) std::ranges::fill(frame.row(static_cast<std::uint32_t>(y)), Pixel{0});
  });
}

}  // namespace corvalen::gfx
