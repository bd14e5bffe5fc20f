// The dispatcher a sprite draws through.
#include <cmath>

#include "gfx/transform/transformed_blit.hpp"
#include "gfx/transform/transformed_pixel.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {
namespace {

// x - truncate(origin · zoom) and friends, saturating.
std::int32_t placed(std::int32_t position, double shift) {
  return lcf::saturating_sub(position, lcf::saturating_cast<std::int32_t>(shift));
}


using detail::floor_to_int;

}  // namespace

// Picks one blit by the first case that applies: wave, rotation, plain copy, stretch. An unwaved,
// unrotated sprite whose zoom is zero, negative or NaN on either axis matches no case and draws
// nothing.
void draw_transformed(Bitmap& destination, std::int32_t x, std::int32_t y, std::int32_t origin_x,
                      std::int32_t origin_y, const Bitmap& source, double zoom_x, double zoom_y, double angle,
                      double wave_phase, PixelRect source_rect, Opacity opacity, std::int32_t wave_depth,
                      BlitMode mode) {
  if (opacity.invisible()) return;
  if (wave_depth != 0) {
    // A waved sprite is never rotated.
    blit_waved(destination, placed(x, origin_x * zoom_x), placed(y, origin_y * zoom_y), source, source_rect,
               wave_depth, zoom_x, zoom_y, wave_phase, opacity, mode);
  } else if (angle != 0) {  // NaN included
    // Position and origin go in separately here, while the other cases subtract the origin first.
    blit_rotated(destination, x, y, origin_x, origin_y, source, angle, zoom_x, zoom_y, source_rect, opacity, mode);
  } else if (zoom_x == 1 && zoom_y == 1) {
    // The plain blit keeps its fast paths for ordinary sprites.
    destination.blit(lcf::saturating_sub(x, origin_x), lcf::saturating_sub(y, origin_y), source, source_rect, opacity,
                     mode);
  } else if (zoom_x > 0 && zoom_y > 0) {
    // Floor and truncation differ only for a negative product: x 100, origin -5 and zoom 1.5 give
    // -7.5, floored to -8, so the left edge is 108 rather than 107. A side that floors to 0, such
    // as 1 pixel at zoom 0.5, makes `blit_scaled` return without drawing.
    const PixelRect target{placed(x, std::floor(origin_x * zoom_x)), placed(y, std::floor(origin_y * zoom_y)),
                           floor_to_int(source_rect.width * zoom_x), floor_to_int(source_rect.height * zoom_y)};
    blit_scaled(destination, target, source, source_rect, opacity, mode);
  }
}

}  // namespace corvalen::gfx
