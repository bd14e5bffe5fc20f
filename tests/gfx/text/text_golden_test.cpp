// The look of text pinned in goldens: the twenty System colours with their
// shadow and the shadow colour alone, at the built-in size and enlarged,
// with ExFont glyphs; and TrueType text from DejaVu Sans.
#include <gtest/gtest.h>

#include <string>

#include "gfx/text/font.hpp"
#include "gfx/text/text_draw.hpp"
#include "gfx/text/text_fixtures.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx {
namespace {

// Opaque and neither black nor white, so light text, dark shadows and blended edges can all show
// against it.
constexpr Pixel kBackground = 0xff503018u;

::testing::AssertionResult matches(const char* behaviour, const Bitmap& canvas) {
  return test::matches_golden_image("gfx", behaviour, canvas.width(), canvas.height(), canvas.pixels());
}

TEST(TextGoldenTest, SystemColourText) {
  auto canvas = Bitmap::create_filled(320, 180, kBackground);
  const auto system = test_text::system_graphic();
  const auto exfont = Font::exfont(test_text::exfont_sheet());
  std::int32_t y = 4;
  for (std::uint32_t size : {12u, 18u}) {
    const auto font = Font::builtin(3, false, size);
    const std::int32_t line = static_cast<std::int32_t>(size) + 4;
    // The colours stand ten to a row at size 12 and five at size 18, in cells 310 / 10 = 31 and
    // 310 / 5 = 62 pixels wide.
    const std::int32_t across = size == 12 ? 10 : 5;
    for (std::int32_t colour = 0; colour < 20; ++colour) {
      // Colour 13 at size 12 is column 3, row 1: x = 4 + 3 x 31 = 97 and y = 4 + 16 = 20.
      draw_text(*canvas, 4 + (colour % across) * (310 / across), y + (colour / across) * line,
                {*font, *exfont, *system, colour, 0}, "Ag" + std::to_string(colour));
    }
    // The division comes first: 20 / 10 x 16 = 32 pixels for two rows. With both sizes drawn, y
    // ends at 162, which leaves room for the last line in the 180 rows.
    y += 20 / across * line;
    draw_text(*canvas, 4, y, {*font, *exfont, *system, -1, 0}, "-1: shadow colour, no shadow");
    y += line;
  }
  const auto font = Font::builtin(3, false, 12);
  // The thirteen letters show the whole first row of cells. The bracket codes name column, then
  // row, so they show the two ends of row 3.
  draw_text(*canvas, 4, y, {*font, *exfont, *system, 0, 0}, "$A$B$C$D$E$F$G$H$I$J$K$L$M$[0,3]$[12,3]");
  EXPECT_TRUE(matches("SystemColourText", *canvas));
}

TEST(TextGoldenTest, TrueTypeTextDejaVu) {
  auto canvas = Bitmap::create_filled(320, 110, kBackground);
  const auto system = test_text::system_graphic();
  const auto exfont = Font::exfont(test_text::exfont_sheet());
  std::int32_t y = 4;
  std::int32_t colour = 0;
  for (std::int32_t size : {12, 16, 24}) {
    // The built-in font stands behind DejaVu Sans for the Han character, which that face lacks.
    const auto font = test_text::truetype(test_text::kDejaVuSans, size, Font::builtin(0, false, 12));
    ASSERT_TRUE(font);
    draw_text(*canvas, 4, y, {*font, *exfont, *system, colour++, 0}, "Quick glyphs: Åg, ÿ $A 漢");
    y += size + 6;
  }
  const auto font = test_text::truetype(test_text::kDejaVuSans, 20);
  std::int32_t x = 4;
  // draw_glyph does not move a pen, so the loop adds up the widths itself.
  for (char32_t c : std::u32string(U"Plain white: Wj")) x += font->draw_glyph(*canvas, x, y, 0xffffffffu, c).width;
  EXPECT_TRUE(matches("TrueTypeTextDejaVu", *canvas));
}

}  // namespace
}  // namespace corvalen::gfx
