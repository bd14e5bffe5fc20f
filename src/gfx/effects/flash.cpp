/*
 * Mixes a flash colour into pixels, either while drawing a source bitmap or directly in the
 * destination. blit_flashed() settles the cases that need no mixing first, then hands a per-pixel
 * function to the shared blit and recolour helpers, which walk the rectangle.
 */
#include "gfx/effects/flash.hpp"

#include <algorithm>

#include "gfx/transform/mapped_blit.hpp"

namespace corvalen::gfx {
namespace {

// The colour of a source pixel (alpha h ≠ 0) with the flash mixed in at
// strength k = f ⊗ h; alpha stays h.
Pixel flash_pixel(Pixel source, Pixel flash) {
  const std::uint32_t h = alpha(source);
  const std::uint32_t k = scaled_product(alpha(flash), h);
  if (k == 0) return source;
  if (k == 255) return with_alpha(flash, h);
  const std::uint32_t w = scaled_product(255 - k, h);
  // k is at least 1 here, so the division by t is defined even when w is 0. With k 128 and w 127,
  // a flash channel of 255 over a source channel of 0 gives 32640 / 255 = 128.
  const std::uint32_t t = k + w;
  const auto mix = [&](std::uint32_t fc, std::uint32_t sc) { return std::min((k * fc + w * sc) / t, 255u); };
  return rgba(mix(red(flash), red(source)), mix(green(flash), green(source)), mix(blue(flash), blue(source)), h);
}

}  // namespace

void blit_flashed(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap* source, PixelRect source_rect,
                  Pixel flash, Opacity opacity) {
  if (opacity.invisible()) return;
  const std::uint32_t strength = alpha(flash);
  if (strength == 0) {
    if (source != nullptr) destination.blit(x, y, *source, source_rect, opacity, BlitMode::Normal);
    return;
  }
  if (source != nullptr) {
    detail::blit_recoloured(destination, x, y, *source, source_rect, opacity,
                            [&](Pixel p) { return flash_pixel(p, flash); });
    return;
  }
  detail::recolour_in_place(destination, {x, y, source_rect.width, source_rect.height}, [&](Pixel p) {
    return compose_over(flash, scaled_product(strength, alpha(p)), p);
  });
}

}  // namespace corvalen::gfx
