#include "ios/host/host_counters.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace corvalen::ios {
namespace {

TEST(HostCountersTest, CountsStayAtTheirLargestValue) {
  constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();
  SaturatingCount count(kLargest - 1);
  count.raise();
  EXPECT_EQ(count.value(), kLargest);
  count.raise();
  EXPECT_EQ(count.value(), kLargest);
}

// The save generation follows the game's save counter: a change seen after
// a step raises it once, a start only takes the game's counter as seen, and
// a save the host asks for raises it whatever the counter says.
TEST(HostCountersTest, SaveGenerationRules) {
  enum class Event { Restart, Watch, HostSave };
  struct Step {
    Event event;
    std::int32_t save_count;
    bool changed;  // the answer of a watch
    std::uint64_t generation;
  };
  const std::vector<Step> steps = {
      {Event::Watch, 0, false, 0},    {Event::Watch, 1, true, 1},     {Event::Watch, 1, false, 1},
      {Event::Restart, 5, false, 1},  {Event::Watch, 5, false, 1},    {Event::HostSave, 6, false, 2},
      {Event::Watch, 6, false, 2},    {Event::HostSave, 6, false, 3}, {Event::Watch, 2, true, 4},
  };
  HostCounters counters;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    switch (step.event) {
      case Event::Restart:
        counters.restart(step.save_count);
        break;
      case Event::Watch:
        EXPECT_EQ(counters.watch_save_count(step.save_count), step.changed) << i;
        break;
      case Event::HostSave:
        counters.count_save(step.save_count);
        break;
    }
    EXPECT_EQ(counters.save_generation(), step.generation) << i;
  }
  EXPECT_EQ(counters.steps(), 0u);
  EXPECT_EQ(counters.screenshot_generation(), 0u);
}

}  // namespace
}  // namespace corvalen::ios
