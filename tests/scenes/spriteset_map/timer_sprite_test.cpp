#include "scenes/spriteset_map/timer_sprite.hpp"

#include "lcf/save/save_system.hpp"
#include "runtime/party/game_party.hpp"
#include "support/game/record_owner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>


namespace corvalen::scenes {
namespace {

TEST(TimerSprite, Faces) {
  struct Case {
    std::int32_t frames;
    TimerFace expected;
  };
  const Case cases[] = {
      {5999, {{0, 1, 3, 9}, true}},      // 01:39
      {360000, {{9, 9, 0, 0}, false}},   // 100 minutes: capped at 99, seconds from the full count
      {-120, {{0, 0, 0, 0}, false}},     // negative: 00:00
      {60 * 30 + 29, {{0, 0, 3, 0}, false}},
      {60 * 30 + 30, {{0, 0, 3, 0}, true}},  // the colon shows for 30..59
      {60 * 30 + 59, {{0, 0, 3, 0}, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    EXPECT_EQ(timer_face(c.frames), c.expected);
  }
}

TEST(TimerSprite, Placement) {
  EXPECT_EQ(timer_x(320, 0), 4);
  EXPECT_EQ(timer_x(320, 1), 276);
  EXPECT_EQ(timer_x(416, 0), 52);
  EXPECT_EQ(timer_x(416, 1), 324);
  EXPECT_EQ(timer_y(240, 160, false), 4);
  EXPECT_EQ(timer_y(240, 20, false), 4);
  EXPECT_EQ(timer_y(240, 19, false), 220);  // a message at the top pushes them down
  EXPECT_EQ(timer_y(240, 160, true), 140);
  EXPECT_EQ(timer_y(272, 160, false), 20);
}

// The pixels of the cell-sized area at (x, y).
std::vector<gfx::Pixel> area(const gfx::Bitmap& frame, std::int32_t x, std::int32_t y, std::int32_t width) {
  std::vector<gfx::Pixel> pixels;
  for (std::int32_t row = 0; row < TimerSprite::kHeight; ++row)
    for (std::int32_t column = 0; column < width; ++column) pixels.push_back(frame.pixel(x + column, y + row));
  return pixels;
}

struct TimerGame {
  TimerGame() {
    game.system.graphics_name = "\x01";  // the built-in System graphic
    game.party.timer1_visible = true;
  }
  std::shared_ptr<gfx::Bitmap> draw(std::int32_t frames, std::int32_t message_top = 160) {
    game.party.timer1_frames = frames;
    auto frame = gfx::Bitmap::create_filled(320, 240, 0xFF000000);
    TimerSprite(game, 0).draw(game, message_top, *frame);
    return frame;
  }
  corvalen::test::OwnedGame game;
};

TEST(TimerSprite, DrawsItsDigitCellsWhereItBelongs) {
  TimerGame timers;
  const auto black = gfx::Bitmap::create_filled(320, 240, 0xFF000000);
  const auto at_0139 = timers.draw(5999);
  const auto at_0100 = timers.draw(3600);
  EXPECT_NE(area(*at_0139, 4, 4, 40), area(*black, 4, 4, 40));
  // The minutes cell shows 1 in both; the tens of seconds differ (3 and 0).
  EXPECT_EQ(area(*at_0139, 12, 4, 8), area(*at_0100, 12, 4, 8));
  EXPECT_NE(area(*at_0139, 28, 4, 8), area(*at_0100, 28, 4, 8));
  // A message at the top: the same face at the bottom.
  const auto low = timers.draw(5999, 0);
  EXPECT_EQ(area(*low, 4, 220, 40), area(*at_0139, 4, 4, 40));
  EXPECT_EQ(area(*low, 4, 4, 40), area(*black, 4, 4, 40));
}

TEST(TimerSprite, HiddenTimersDrawNothing) {
  const auto black = gfx::Bitmap::create_filled(320, 240, 0xFF000000);
  TimerGame timers;
  timers.game.in_battle = true;  // visible, but not in battles
  EXPECT_TRUE(std::ranges::equal(timers.draw(5999)->pixels(), black->pixels()));
  timers.game.party.timer1_battle = true;
  EXPECT_FALSE(std::ranges::equal(timers.draw(5999)->pixels(), black->pixels()));
  timers.game.in_battle = false;
  timers.game.party.timer1_visible = false;
  EXPECT_TRUE(std::ranges::equal(timers.draw(5999)->pixels(), black->pixels()));
}

}  // namespace
}  // namespace corvalen::scenes
