#include "scenes/spriteset_map/picture_window.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/bitmap/pixel.hpp"
#include "runtime/state/game_state.hpp"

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
  EXPECT_GT(bitmap->width(), 1u);
  EXPECT_TRUE(any_visible(*bitmap));
}

TEST(PictureWindow, FramesOnlyFromSixteenPixels) {
  runtime::GameState game;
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
  EXPECT_EQ(render_picture_window(game, framed(1 << 16, 1 << 16)), nullptr);
  ASSERT_FALSE(game.log.records().empty());
  EXPECT_EQ(game.log.records().back().level, lcf::LogLevel::Warning);
  EXPECT_NE(render_picture_window(game, framed(1024, 1024)), nullptr);
}

}  // namespace
}  // namespace corvalen::scenes
