/*
 * Fills a new bitmap with random pixels whose alpha follows the requested kind, then analyses it
 * where the kind calls for that.
 */
#include "random_bitmaps.hpp"

namespace corvalen::test {

using namespace gfx;

std::shared_ptr<Bitmap> random_bitmap(SourceKind kind, std::uint32_t width, std::uint32_t height,
                                      std::mt19937& random) {
  auto bitmap = Bitmap::create(width, height, kind != SourceKind::OpaqueWithLowAlpha);
  for (Pixel& p : bitmap->pixels()) {
    const Pixel colour = random() & 0xffffff;
    const std::uint32_t a = random() & 0xff;
    switch (kind) {
      case SourceKind::TwoLevel: p = with_alpha(colour, a < 128 ? 0 : 255); break;
      case SourceKind::Transparent: p = colour; break;
      // Runs of full and empty alpha with some pixels in between, like sprites.
      default: p = with_alpha(colour, a < 96 ? 0 : a < 192 ? 255 : a); break;
    }
  }
  // The two skipped kinds must keep the alpha class they were created with, which analysis could
  // replace with one that fits their pixels.
  if (kind != SourceKind::OpaqueWithLowAlpha && kind != SourceKind::Unanalysed) bitmap->analyze(kAnalyzeAlpha);
  return bitmap;
}

}  // namespace corvalen::test
