#include "scenes/spriteset_map/timer_sprite.hpp"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace corvalen::scenes
