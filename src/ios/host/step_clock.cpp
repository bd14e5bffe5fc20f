/*
 * Adds scaled host time to an accumulator and takes whole steps out of it, leaving the remainder
 * for the next call.
 */
#include "ios/host/step_clock.hpp"

#include <algorithm>
#include <cmath>

namespace corvalen::ios {
namespace {

constexpr double kLongestHostTime = 0.25;

double clock_time(double real) { return std::clamp(real, 0.001, 1.0); }

}  // namespace

StepPlan plan_steps(StepAccumulators in, double elapsed, double speed) {
  StepPlan plan{.after = in};
  if (!std::isfinite(elapsed) || elapsed <= 0.0) {
    plan.steps = 1;
    plan.real_time = clock_time(in.real + kStepSeconds);
    plan.after.real = 0.0;
    return plan;
  }
  const double taken = std::min(elapsed, kLongestHostTime);
  double& step = plan.after.step;
  step += speed * taken;
  const double rounded = std::ceil(speed);
  // The cap at 1e6 keeps the conversion to an unsigned integer defined for huge speeds.
  std::uint32_t count = rounded > 0.0 ? static_cast<std::uint32_t>(std::min(rounded, 1e6)) : 0;
  count = std::clamp<std::uint32_t>(count, 1, 10);
  while (step >= kStepThreshold && plan.steps < count + 1) {
    step -= kStepSeconds;
    ++plan.steps;
  }
  // Drops the backlog: 0.25 s at speed 3 runs 4 steps and keeps 4/60 s, not the 0.683 s left.
  step = std::min(step, (count + 1) * kStepSeconds);
  plan.after.real = in.real + taken;
  if (plan.steps > 0) {
    plan.real_time = clock_time(plan.after.real);
    plan.after.real = 0.0;
  }
  return plan;
}

}  // namespace corvalen::ios
