// Where the game reads time: a monotonic clock for frame timing and touch
// taps, and the wall clock for what people read as dates. The game state
// holds one; tests hand in a fake one.
#pragma once

#include <chrono>

namespace corvalen::runtime {

class Clock {
 public:
  virtual ~Clock() = default;
  // Time since an arbitrary fixed start; never goes back.
  virtual std::chrono::nanoseconds monotonic_now() = 0;
  // Time since the Unix epoch (negative before it).
  virtual std::chrono::nanoseconds wall_now() = 0;
};

// The system's steady and real-time clocks.
class SystemClock final : public Clock {
 public:
  std::chrono::nanoseconds monotonic_now() override {
    return std::chrono::steady_clock::now().time_since_epoch();
  }
  std::chrono::nanoseconds wall_now() override { return std::chrono::system_clock::now().time_since_epoch(); }
};

}  // namespace corvalen::runtime
