// The clock of tests: both times are set or advanced by hand, and every
// read is counted, so a test can tell whether code read the time at all.
#pragma once

#include <chrono>
#include <cstdint>

#include "runtime/input/clock.hpp"

namespace corvalen::test {

class FakeClock final : public runtime::Clock {
 public:
  std::chrono::nanoseconds monotonic_now() override {
    ++monotonic_reads;
    return monotonic;
  }
  std::chrono::nanoseconds wall_now() override {
    ++wall_reads;
    return wall;
  }

  // Moves both clocks on by `step`.
  void advance(std::chrono::nanoseconds step) {
    monotonic += step;
    wall += step;
  }

  std::chrono::nanoseconds monotonic{0};
  std::chrono::nanoseconds wall{0};
  std::uint64_t monotonic_reads = 0;
  std::uint64_t wall_reads = 0;
};

}  // namespace corvalen::test
