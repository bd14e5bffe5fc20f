// A picture's text window drawn with the System graphic of the game
// folder: each run in its own text colour, inside the border margin.
#include <gtest/gtest.h>

#include <set>

#include "gfx/bitmap/bitmap.hpp"
#include "scenes/spriteset_map/picture_window.hpp"
#include "support/map/map_view_game.hpp"

namespace corvalen::scenes {
namespace {

// Sets the alpha to 255, so a partly transparent text pixel compares equal to the solid text
// colour.
gfx::Pixel opaque(gfx::Pixel p) { return p | gfx::rgba(0, 0, 0, 255); }

TEST(PictureWindowPixels, ColourCodesPaintTheirRunsInsideTheMargin) {
  test::MapViewGame fixture;
  runtime::GameWindow window;
  window.border_margin = true;
  // A frame would add visible pixels of its own and spoil the bounds and colours measured below.
  window.draw_frame = false;
  window.texts.push_back({.text = "\\c[3]AB\\c[0]CD", .font_size = 0, .line_spacing = 0});
  const auto bitmap = render_picture_window(fixture.game, window);
  ASSERT_NE(bitmap, nullptr);
  // The bounds start inside out, so the first visible pixel replaces them. If nothing were
  // visible, the margin checks would still pass, but the colour set would be empty and fail.
  std::int64_t left = bitmap->width();
  std::int64_t top = bitmap->height();
  std::int64_t right = -1;
  std::set<gfx::Pixel> colours;
  gfx::Pixel leftmost = 0;
  gfx::Pixel rightmost = 0;
  for (std::int64_t y = 0; y < bitmap->height(); ++y) {
    for (std::int64_t x = 0; x < bitmap->width(); ++x) {
      const gfx::Pixel p = bitmap->pixel(x, y);
      if (gfx::alpha(p) == 0) continue;
      colours.insert(opaque(p));
      top = std::min(top, y);
      if (x < left) {
        left = x;
        leftmost = opaque(p);
      }
      if (x > right) {
        right = x;
        rightmost = opaque(p);
      }
    }
  }
  EXPECT_GE(left, 8);
  EXPECT_GE(top, 8);
  EXPECT_LT(right, static_cast<std::int64_t>(bitmap->width()) - 8);
  // AB stands on the left in colour 3 and CD on the right in colour 0, so the outermost pixels
  // tell which run got which colour.
  EXPECT_EQ(leftmost, test::text_colour(3));
  EXPECT_EQ(rightmost, test::text_colour(0));
  EXPECT_EQ(colours, (std::set<gfx::Pixel>{test::text_colour(3), test::text_colour(0)}));
}

}  // namespace
}  // namespace corvalen::scenes
