/*
 * Feeds host frame times to plan_steps and checks how many fixed steps come out, how much clock
 * time they cover and what is carried over. Two accumulators go in and come back: one holds time
 * not yet turned into steps, the other the real time since steps last ran.
 */
#include "ios/host/step_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace corvalen::ios {
namespace {

TEST(StepClockTest, HostTimeBecomesSteps) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    StepAccumulators in;
    double elapsed;
    double speed;
    std::uint32_t steps;
    double real_time;  // ignored without steps
    StepAccumulators after;
  };
  // The step caps 2, 3 and 11 for speeds 1, 1.5 and 10 equal the speed rounded up plus one, and
  // the leftover is held to that many steps. Zero, negative and non-finite times run one step
  // without touching the step accumulator. Real time resets once a step runs, so 0.016 + 0.001
  // reports 0.017 and leaves 0.
  const std::vector<Case> cases = {
      {"one step", {}, kStepSeconds, 1.0, 1, kStepSeconds, {0.0, 0.0}},
      {"too short", {}, 0.001, 1.0, 0, 0.0, {0.001, 0.001}},
      {"short ones add up", {0.016, 0.016}, 0.001, 1.0, 1, 0.017, {0.017 - kStepSeconds, 0.0}},
      {"a long pause takes 0.25 s", {}, 1.0, 1.0, 2, 0.25, {2 * kStepSeconds, 0.0}},
      {"fast-forward x10", {}, kStepSeconds, 10.0, 10, kStepSeconds, {0.0, 0.0}},
      {"fast-forward caps at 11 steps", {}, 0.25, 10.0, 11, 0.25, {11 * kStepSeconds, 0.0}},
      {"fractional speed rounds the count up", {}, 0.25, 1.5, 3, 0.25, {3 * kStepSeconds, 0.0}},
      {"zero runs one step", {0.5, 0.002}, 0.0, 1.0, 1, 0.002 + kStepSeconds, {0.5, 0.0}},
      {"negative", {0.5, 0.0}, -1.0, 1.0, 1, kStepSeconds, {0.5, 0.0}},
      {"infinite", {}, kInf, 1.0, 1, kStepSeconds, {0.0, 0.0}},
      {"not a number", {}, std::nan(""), 1.0, 1, kStepSeconds, {0.0, 0.0}},
      {"clock time at least 1 ms", {kStepSeconds, 0.0}, 1e-6, 1.0, 1, 0.001, {1e-6, 0.0}},
      {"clock time at most 1 s", {0.0, 5.0}, 0.0, 1.0, 1, 1.0, {0.0, 0.0}},
  };
  for (const Case& c : cases) {
    const StepPlan plan = plan_steps(c.in, c.elapsed, c.speed);
    EXPECT_EQ(plan.steps, c.steps) << c.name;
    if (c.steps > 0) {
      EXPECT_NEAR(plan.real_time, c.real_time, 1e-12) << c.name;
    }
    EXPECT_NEAR(plan.after.step, c.after.step, 1e-12) << c.name;
    EXPECT_NEAR(plan.after.real, c.after.real, 1e-12) << c.name;
  }
}

}  // namespace
}  // namespace corvalen::ios
