/*
 * Renders whole text windows to bitmaps and checks their size, whether anything is visible, and
 * the null result for a window that is too large. Most windows are filled in by hand. The last one
 * is created by an event command run through the interpreter, which covers the path from command
 * parameters through the game state to the finished pixels. The game passed to the renderer also
 * receives the warning about a refused window.
 */
#include "scenes/spriteset_map/picture_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gfx/bitmap/pixel.hpp"
#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/golden.hpp"

namespace corvalen::scenes {
namespace {

bool any_visible(const gfx::Bitmap& bitmap) {
  return std::ranges::any_of(bitmap.pixels(), [](gfx::Pixel p) { return gfx::alpha(p) != 0; });
}

runtime::GameWindow framed(std::int32_t width, std::int32_t height) {
  runtime::GameWindow window;
  window.id = 4;
  window.width = width;
  window.height = height;
  window.draw_frame = true;
  return window;
}

TEST(PictureWindow, FittedTextWindow) {
  runtime::GameState game;
  runtime::GameWindow window;
  window.draw_frame = false;
  window.border_margin = false;
  window.texts.push_back({.text = "AB\r\nC", .font_size = 0, .line_spacing = 0});
  const auto bitmap = render_picture_window(game, window);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->height(), 28u);
  // The width depends on the real font, so only more than 1 is asked for, the width a window
  // without text gets.
  EXPECT_GT(bitmap->width(), 1u);
  EXPECT_TRUE(any_visible(*bitmap));
}

TEST(PictureWindow, FramesOnlyFromSixteenPixels) {
  runtime::GameState game;
  // Below 16 pixels a bitmap of the full size is still returned, but it stays transparent.
  const auto flat = render_picture_window(game, framed(200, 10));
  ASSERT_NE(flat, nullptr);
  EXPECT_EQ(flat->width(), 200u);
  EXPECT_FALSE(any_visible(*flat));
  const auto tall = render_picture_window(game, framed(200, 16));
  ASSERT_NE(tall, nullptr);
  EXPECT_TRUE(any_visible(*tall));
}

TEST(PictureWindow, BeyondTheImageCapNothingIsMadeAndItIsLogged) {
  runtime::GameState game;
  // 65536 x 65536 is 2^32 pixels, which would wrap to 0 in 32-bit arithmetic.
  EXPECT_EQ(render_picture_window(game, framed(1 << 16, 1 << 16)), nullptr);
  ASSERT_FALSE(game.log.records().empty());
  EXPECT_EQ(game.log.records().back().level, lcf::LogLevel::Warning);
  // The same game can still render a window of 2^20 pixels after the refusal.
  EXPECT_NE(render_picture_window(game, framed(1024, 1024)), nullptr);
}

// Maniac_ShowStringPicture's window as the game draws it: the text in a
// 96 x 32 frame of the built-in window skin.
TEST(PictureWindow, ManiacStringPictureWindow) {
  runtime::GameState game;
  game.game_config.maniac.value = 1;
  std::vector<std::int32_t> p(23, 0);
  p[1] = 3;                              // picture 3
  p[4] = 100;                            // magnification
  p[6] = p[7] = p[8] = p[9] = 100;       // tone
  p[18] = 96;                            // window width
  p[19] = 32;                            // and height
  p[20] = 12;                            // font size
  // The literal is split after \x01 because the A of the name is a hex digit and would be taken
  // into the escape.
  const lcf::EventCommand show{3007, 0, "\x01" "Archive" "\x01" "\x01", p};
  interpreter::GameStateBridge bridge(game);
  interpreter::Interpreter events(true);
  ASSERT_TRUE(events.execute_command(show, bridge, interpreter::null_battle_bridge()));
  // Picture 3 has its window at index 2, so the list must hold at least three entries before it is
  // read.
  ASSERT_GE(game.windows.list.size(), 3u);
  const auto bitmap = render_picture_window(game, game.windows.list[2]);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width(), 96u);
  EXPECT_EQ(bitmap->height(), 32u);
  EXPECT_TRUE(test::matches_golden_image("interpreter", "ManiacStringPictureWindow", bitmap->width(),
                                         bitmap->height(), bitmap->pixels()));
}

}  // namespace
}  // namespace corvalen::scenes
