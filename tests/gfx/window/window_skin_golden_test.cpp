// Windows drawn from the built-in System graphic, pinned in a golden:
// stretched and tiled backgrounds, the frame, both cursor phases, the four
// arrows, the pause sign, opening windows and contents with text.
#include <gtest/gtest.h>

#include <string>

#include "gfx/coded_pattern.hpp"
#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/text/font.hpp"
#include "gfx/text/text_draw.hpp"
#include "gfx/window/skinned_window.hpp"
#include "gfx/window/window_skin.hpp"
#include "support/base/golden.hpp"

namespace corvalen::gfx {
namespace {

WindowSkin window(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, const char* text) {
  WindowSkin w = test_window::skinned_window(x, y, width, height);
  // The contents are the window less 8 pixels of padding on each side, so 150 x 64 gives 134 x 48.
  // Both sizes must exceed 16, because the difference is cast to unsigned and a negative one would
  // become huge.
  w.contents = Bitmap::create(static_cast<std::uint32_t>(width - 16), static_cast<std::uint32_t>(height - 16), true);
  const auto font = Font::builtin(3, false, 12);
  const auto exfont = Font::exfont(builtin_exfont());
  draw_text(*w.contents, 2, 1, {*font, *exfont, *w.system_graphic, 0, 0}, text);
  return w;
}

TEST(WindowSkinGoldenTest, WindowSkinBuiltinSystemGraphic) {
  auto canvas = test::checker(320, 240);
  std::vector<WindowSkin> windows;
  windows.push_back(window(4, 4, 150, 64, "Stretched"));
  // back() is taken anew after each push_back, because growing the vector may move the windows.
  windows.back().cursor_rect = {0, 16, 100, 16};
  windows.push_back(window(164, 4, 150, 64, "Tiled $A"));
  windows.back().stretch = false;
  windows.back().cursor_rect = {0, 16, 100, 16};
  // Past 10 the second cursor phase is drawn; the window before this one shows the first.
  windows.back().cursor_count = 15;
  windows.push_back(window(4, 76, 100, 60, "Arrows"));
  windows.back().up_arrow = windows.back().down_arrow = windows.back().left_arrow = windows.back().right_arrow = true;
  windows.push_back(window(112, 76, 100, 60, "Pause"));
  windows.back().pause = true;
  windows.push_back(window(220, 76, 96, 60, "Opening"));
  windows.back().open_frames = 4;
  // Openness is the number of rows shown on either side of the middle: 14 shows 28 of the 60 rows,
  // and the 5 below shows 10, too few to reach the side pieces between the 8-row top and bottom.
  windows.back().openness = 14;
  windows.push_back(window(4, 144, 140, 60, "Opening"));
  windows.back().open_frames = 4;
  windows.back().openness = 5;
  windows.push_back(window(152, 144, 164, 60, "Translucent"));
  windows.back().opacity = 200;
  windows.back().back_opacity = 128;
  // A negative origin moves the contents down, here by 8.
  windows.back().oy = -8;
  for (WindowSkin& w : windows) draw_window_skin(w, *canvas);
  EXPECT_TRUE(test::matches_golden_image("gfx", "WindowSkinBuiltinSystemGraphic", canvas->width(), canvas->height(),
                                         canvas->pixels()));
}

}  // namespace
}  // namespace corvalen::gfx
