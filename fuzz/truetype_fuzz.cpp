// Font files from the host through the TrueType loader, then the metrics
// and rendering of a few code points, plain and in System colours (glyphs
// up to eight times the font's size). Checks what the font promises: a
// loaded font measures every code point at its size and renders a bitmap
// for it, and painting stays inside the canvas.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/text/font.hpp"

namespace {

namespace gfx = corvalen::gfx;

// Glyphs larger than this are rendered but not drawn: a hostile face can
// make a 16-pixel glyph thousands of pixels deep, and painting it in System
// colours then scales a work bitmap of twice its depth squared. Drawing
// takes the same paths for a glyph several times the font's size (larger
// than the canvas too), and the offsets, which reach the arithmetic's
// limits, are drawn whatever the size.
constexpr std::uint32_t kMaxDrawnGlyph = 128;

void require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto system = gfx::builtin_system_graphic();
  // Made once: the fallback keeps the glyphs it scaled, as in a game.
  static const gfx::SharedFont fallback = gfx::Font::builtin(3, false, 12);
  const auto font = gfx::Font::from_truetype(std::span(data, size), 16, fallback, "fuzz");
  if (!font) return 0;
  auto canvas = gfx::Bitmap::create(48, 32, true);
  constexpr std::array<char32_t, 6> kCodePoints = {U'A', U'g', U' ', 0x4E00, 0xFFFD, 0x1F600};
  for (const char32_t c : kCodePoints) {
    const gfx::GlyphMetrics metrics = (*font)->glyph_metrics(c);
    require(metrics.height >= 1);
    const gfx::RenderedGlyph glyph = (*font)->render_glyph(c);
    require(glyph.bitmap != nullptr);
    if (glyph.bitmap->width() > kMaxDrawnGlyph || glyph.bitmap->height() > kMaxDrawnGlyph) continue;
    (*font)->draw_glyph(*canvas, 4, 4, 0xffffffffu, c);
    (*font)->draw_glyph_system_color(*canvas, 20, 8, *system, 3, c);
  }
  require(canvas->width() == 48 && canvas->height() == 32);
  return 0;
}
