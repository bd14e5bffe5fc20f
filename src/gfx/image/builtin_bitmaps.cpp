#include "gfx/image/builtin_bitmaps.hpp"

#include "gfx/builtin/images.hpp"
#include "gfx/image/decode_image.hpp"

namespace corvalen::gfx {

std::shared_ptr<Bitmap> builtin_exfont() {
  auto sheet = decode_image(builtin::builtin_exfont_png(), true, kAnalyzeAlpha);
  return sheet ? *sheet : Bitmap::create(156, 48, true);
}

std::shared_ptr<Bitmap> builtin_system_graphic() {
  auto graphic = decode_image(builtin::builtin_system_graphic_png(), true, kAnalyzeAlpha | kAnalyzeSampledColours);
  if (graphic) return *graphic;
  auto black = Bitmap::create(160, 80, false);
  black->analyze(kAnalyzeSampledColours);
  return black;
}

}  // namespace corvalen::gfx
