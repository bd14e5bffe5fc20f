/*
 * Pins down how loop_window combines a stream's total length with optional start, length and end
 * values. Each row gives one combination and the window expected from it: start, end and whether
 * there is a loop. A total of 0 or -1 counts as unknown, and an end of -1 in the result means that
 * the end is not known.
 */
#include "audio/decoder/loop_window.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace corvalen::audio {
namespace {

// This is 2^64 - 1, which fits the unsigned start and end but not the signed positions in a
// window.
constexpr std::uint64_t kHugeStart = std::numeric_limits<std::uint64_t>::max();

TEST(LoopWindow, TagsBecomeTheWindow) {
  struct Case {
    const char* what;
    std::int64_t total;
    std::optional<std::uint64_t> start;
    std::optional<std::int64_t> length;
    std::optional<std::uint64_t> end;
    LoopWindow expected;
  };
  // A length takes precedence over an end, even when it is negative: -5 with an end of 200 gives
  // 1000, the total, not 200. A valid length is added to the start and cut to a known total, so
  // 900 + 300 becomes 1000. Without a total, 100 plus the largest signed value stays at that
  // largest value instead of overflowing. The end never falls below the start; such a window is
  // empty but still counts as a loop.
  const Case cases[] = {
      {"an end past the stream is cut to it", 1000, 100, std::nullopt, 2000, {100, 1000, true}},
      {"a start past the stream gives an empty window at its end", 1000, 1500, std::nullopt, std::nullopt,
       {1000, 1000, true}},
      {"a length without a known total", 0, 100, 50, 400, {100, 150, true}},
      {"no start, no loop", -1, std::nullopt, 50, 400, {0, -1, false}},
      {"a start alone loops to the known end", 1000, 100, std::nullopt, std::nullopt, {100, 1000, true}},
      {"a start alone with no known end", 0, 100, std::nullopt, std::nullopt, {100, -1, true}},
      {"a length wins over an end", 1000, 100, 300, 200, {100, 400, true}},
      {"a length past the stream is cut to it", 1000, 900, 300, std::nullopt, {900, 1000, true}},
      {"a negative length leaves the end alone and ignores the end tag", 1000, 100, -5, 200, {100, 1000, true}},
      {"a negative length with no known end", -1, 100, -5, 200, {100, -1, true}},
      {"an end before the start becomes the start", 1000, 500, std::nullopt, 100, {500, 500, true}},
      {"an end before the start, no known total", 0, 500, std::nullopt, 100, {500, 500, true}},
      {"an end beyond the signed range is ignored", 1000, 100, std::nullopt, kHugeStart, {100, 1000, true}},
      {"a start beyond the signed range is no loop", 0, kHugeStart, std::nullopt, std::nullopt, {0, -1, false}},
      {"a huge start is cut to a known total", 1000, kHugeStart, std::nullopt, std::nullopt, {1000, 1000, true}},
      {"a length near the signed limit saturates", 0, 100, std::numeric_limits<std::int64_t>::max(), std::nullopt,
       {100, std::numeric_limits<std::int64_t>::max(), true}},
      {"a start exactly at the end", 1000, 1000, 10, std::nullopt, {1000, 1000, true}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(loop_window(c.total, c.start, c.length, c.end), c.expected) << c.what;
}

}  // namespace
}  // namespace corvalen::audio
