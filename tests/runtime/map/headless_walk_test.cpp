// The headless walk: a seeded input script on a generated busy map. The
// trace of every frame pins the whole movement (player, events, camera)
// and a second run from scratch must repeat it exactly.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include "support/base/golden.hpp"
#include "support/map/map_builder.hpp"
#include "support/map/map_walk.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kSeed = 5489;

std::string walk_trace() {
  constexpr std::int32_t kMoveTypes[] = {0, 1, 2, 3, 4, 5, 6};
  MapWorld world;
  world.database = walk_database();
  world.load(generated_map(40, 30, 40, kMoveTypes, kSeed), 20, 15);
  std::string trace;
  for (const WalkInput& input : walk_script(600, kSeed)) {
    play_input_frame(world, input);
    trace += trace_line(world);
    trace += '\n';
  }
  return trace;
}

TEST(HeadlessWalk, TraceMatchesTheGoldenAndRepeats) {
  const std::string trace = walk_trace();
  EXPECT_EQ(walk_trace(), trace);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(trace.data()), trace.size());
  EXPECT_TRUE(matches_golden_file("runtime", "HeadlessWalkTrace.txt", bytes));
}

}  // namespace
}  // namespace corvalen::test
