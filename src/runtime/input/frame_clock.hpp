// The timing record that the host tick feeds with the real time between
// host frames: the game time owed as a capped backlog, a smoothed frame
// rate and a count of steps.
#pragma once

#include <chrono>
#include <cstdint>

#include "runtime/input/clock.hpp"

namespace corvalen::runtime {

struct FrameClock {
  using Duration = std::chrono::nanoseconds;

  Duration last_tick{0};
  Duration backlog{0};
  Duration backlog_cap = std::chrono::milliseconds(200);
  std::int32_t frame_rate = 60;
  float speed = 1.0f;  // the fast-forward factor; at 0 or below no time is owed
  float smoothed_fps = 0.0f;
  std::int32_t advance_count = 0;

  // Stores the clock's monotonic time as last_tick, then advances by `step`.
  void tick(Clock& clock, Duration step);
  // Adds step * speed to the backlog, capped at backlog_cap * speed;
  // smooths the frame rate of a non-zero step (1 / step, at most 1000) and
  // counts the step (up to the largest i32).
  void advance(Duration step);
};

}  // namespace corvalen::runtime
