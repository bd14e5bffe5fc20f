#include "gfx/image/builtin_bitmaps.hpp"

#include "gfx/builtin/images.hpp"
#include "gfx/image/decode_image.hpp"

namespace corvalen::gfx {
namespace {

// Every game state decodes both pictures when it is built: they are decoded
// once, and each caller gets a copy of its own to change.
std::shared_ptr<const Bitmap> decode_exfont() {
  auto sheet = decode_image(builtin::builtin_exfont_png(), true, kAnalyzeAlpha);
  return sheet ? *sheet : Bitmap::create(156, 48, true);
}

std::shared_ptr<const Bitmap> decode_system_graphic() {
  auto graphic = decode_image(builtin::builtin_system_graphic_png(), true, kAnalyzeAlpha | kAnalyzeSampledColours);
  if (graphic) return *graphic;
  auto black = Bitmap::create(160, 80, false);
  black->analyze(kAnalyzeSampledColours);
  return black;
}

}  // namespace

std::shared_ptr<Bitmap> builtin_exfont() {
  static const std::shared_ptr<const Bitmap> decoded = decode_exfont();
  return std::make_shared<Bitmap>(*decoded);
}

std::shared_ptr<Bitmap> builtin_system_graphic() {
  static const std::shared_ptr<const Bitmap> decoded = decode_system_graphic();
  return std::make_shared<Bitmap>(*decoded);
}

}  // namespace corvalen::gfx
