// Font files from the host through the TrueType loader, then the metrics
// and rendering of a few code points, plain and in System colours. Checks
// what the font promises: a loaded font measures every code point at its
// size and renders a bitmap for it, and painting stays inside the canvas.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/text/font.hpp"

namespace {

namespace gfx = corvalen::gfx;

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto system = gfx::builtin_system_graphic();
  const auto font = gfx::Font::from_truetype(std::span(data, size), 16, gfx::Font::builtin(3, false, 12), "fuzz");
  if (!font) return 0;
  auto canvas = gfx::Bitmap::create(48, 32, true);
  constexpr std::array<char32_t, 6> kCodePoints = {U'A', U'g', U' ', 0x4E00, 0xFFFD, 0x1F600};
  for (const char32_t c : kCodePoints) {
    const gfx::GlyphMetrics metrics = (*font)->glyph_metrics(c);
    require(metrics.height >= 1);
    const gfx::RenderedGlyph glyph = (*font)->render_glyph(c);
    require(glyph.bitmap != nullptr);
    (*font)->draw_glyph(*canvas, 4, 4, 0xffffffffu, c);
    (*font)->draw_glyph_system_color(*canvas, 20, 8, *system, 3, c);
  }
  require(canvas->width() == 48 && canvas->height() == 32);
  return 0;
}
