// The host's time turned into fixed game steps of 1/60 s. Pure: the host
// runtime keeps the accumulators and hands them in on every tick.
#pragma once

#include <cstdint>

namespace corvalen::ios {

// Game time of one fixed step, and the least time that counts as one.
inline constexpr double kStepSeconds = 1.0 / 60.0;
inline constexpr double kStepThreshold = 1.0 / 60.0 - 0.000001;

// Seconds of game time not yet turned into steps, and of host time since
// the last step. Both 0 after a start and after a resume.
struct StepAccumulators {
  double step = 0.0;
  double real = 0.0;
};

struct StepPlan {
  // Steps to run now (at most 11).
  std::uint32_t steps = 0;
  // The host time the frame clock receives when steps run, clamped to
  // 0.001..1.0 s.
  double real_time = 0.0;
  StepAccumulators after;
};

// `elapsed` host seconds at `speed` game seconds per host second: at most
// 0.25 s is taken a call and at most ceil(speed) + 1 steps run (1 to 10
// plus 1); the step accumulator keeps at most that many steps. A time that
// is not a positive finite number runs one step. The real accumulator
// restarts whenever steps run.
StepPlan plan_steps(StepAccumulators in, double elapsed, double speed);

}  // namespace corvalen::ios
