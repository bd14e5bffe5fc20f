/*
 * Hands out a kept black bitmap, replacing it when the size changes; holders of the replaced one
 * keep it alive.
 */
#include "gfx/transition/black_screen.hpp"

namespace corvalen::gfx {

std::shared_ptr<const Bitmap> black_screen(std::uint32_t width, std::uint32_t height) {
  thread_local std::shared_ptr<const Bitmap> kept;
  if (!kept || kept->width() != width || kept->height() != height) {
    kept = Bitmap::create_filled(width, height, 0xff000000);
  }
  return kept;
}

}  // namespace corvalen::gfx
