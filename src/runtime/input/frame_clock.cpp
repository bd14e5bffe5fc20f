#include "runtime/input/frame_clock.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lcf/arith.hpp"

namespace corvalen::runtime {

namespace {

// `duration` times `factor`, computed on seconds in double precision; a
// result that is not a positive finite number gives 0, a huge one the
// largest duration.
FrameClock::Duration scaled(FrameClock::Duration duration, double factor) {
  const double seconds = std::chrono::duration<double>(duration).count() * factor;
  if (!(seconds > 0.0) || !std::isfinite(seconds)) return FrameClock::Duration{0};
  return FrameClock::Duration{lcf::saturating_cast<std::int64_t>(seconds * 1e9)};
}

}  // namespace

void FrameClock::tick(Clock& clock, Duration step) {
  last_tick = clock.monotonic_now();
  advance(step);
}

void FrameClock::advance(Duration step) {
  if (speed > 0.0f) {
    const Duration scaled_step = scaled(step, speed);
    const Duration scaled_cap = scaled(backlog_cap, speed);
    backlog = std::min(Duration{lcf::saturating_add(backlog.count(), scaled_step.count())}, scaled_cap);
  } else {
    backlog = Duration{0};
  }
  const float t = std::chrono::duration<float>(step).count();
  if (t > 0.0f) {
    const float instant = std::min(1.0f / t, 1000.0f);
    smoothed_fps = smoothed_fps <= 0.0f ? instant : 0.1f * instant + 0.9f * smoothed_fps;
  }
  advance_count = lcf::saturating_add(advance_count, 1);
}

}  // namespace corvalen::runtime
