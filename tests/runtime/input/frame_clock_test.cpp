/*
 * Steps a frame clock by chosen durations and checks the backlog, smoothed frame rate and step
 * count it keeps. A step adds its duration times the speed to the backlog, under a cap that scales
 * with the speed too.
 */
#include "runtime/input/frame_clock.hpp"

#include <gtest/gtest.h>

#include "support/base/fake_clock.hpp"

namespace corvalen::runtime {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

TEST(FrameClock, BacklogIsCappedByTheSpeed) {
  FrameClock clock;
  // Three steps offer 300 ms, and the cap at the default speed keeps 200.
  for (int i = 0; i < 3; ++i) clock.advance(milliseconds(100));
  EXPECT_EQ(clock.backlog, milliseconds(200));
  EXPECT_EQ(clock.advance_count, 3);

  FrameClock fast;
  fast.speed = 3.0f;
  // Offers 5 x 200 x 3 = 3000 ms against a cap of 3 x 200 = 600.
  for (int i = 0; i < 5; ++i) fast.advance(milliseconds(200));
  EXPECT_EQ(fast.backlog, milliseconds(600));

  // At speed 0 the cap is 0 as well, so backlog already gathered is dropped.
  fast.speed = 0.0f;
  fast.advance(milliseconds(10));
  EXPECT_EQ(fast.backlog, nanoseconds(0));
}

TEST(FrameClock, SmoothedFrameRate) {
  FrameClock clock;
  // The first step sets the average outright: 1 / 0.5 s = 2.
  clock.advance(milliseconds(500));
  EXPECT_FLOAT_EQ(clock.smoothed_fps, 2.0f);
  for (int i = 0; i < 300; ++i) clock.advance(nanoseconds(16666667));
  EXPECT_NEAR(clock.smoothed_fps, 60.0f, 0.01f);
  const float before = clock.smoothed_fps;
  // A zero step has no rate to average in, yet it is counted: 1 + 300 + 1 = 302.
  clock.advance(nanoseconds(0));
  EXPECT_EQ(clock.smoothed_fps, before);
  EXPECT_EQ(clock.advance_count, 302);
  clock.advance(nanoseconds(1));
  EXPECT_GT(clock.smoothed_fps, before);  // 1000 at most per step

  // The count stops at the largest value, since one more would overflow.
  clock.advance_count = std::numeric_limits<std::int32_t>::max();
  clock.advance(milliseconds(1));
  EXPECT_EQ(clock.advance_count, std::numeric_limits<std::int32_t>::max());
}

TEST(FrameClock, TickReadsTheMonotonicClockOnly) {
  test::FakeClock source;
  source.monotonic = milliseconds(1234);
  FrameClock clock;
  clock.tick(source, milliseconds(16));
  EXPECT_EQ(clock.last_tick, milliseconds(1234));
  EXPECT_EQ(clock.backlog, milliseconds(16));
  EXPECT_EQ(source.monotonic_reads, 1u);
  EXPECT_EQ(source.wall_reads, 0u);
}

TEST(FrameClock, HugeStepsSaturate) {
  FrameClock clock;
  clock.backlog_cap = nanoseconds::max();
  // The scaled step is far beyond 64 bits, so it must be clamped, not converted as it is.
  clock.speed = 1e30f;
  clock.advance(nanoseconds::max());
  EXPECT_EQ(clock.backlog, nanoseconds::max());
}

}  // namespace
}  // namespace corvalen::runtime
