// The floor that drawing benchmarks are measured against: memcpy of one
// 320 x 240 RGBA frame. A program that links corvalen_bench_memcpy_ratio
// gets a main() that runs its benchmarks (medians of five repetitions
// unless the command line asks otherwise), times that memcpy in the same
// process, and prints every benchmark's median as a ratio to it.
#pragma once

#include <cstddef>

namespace corvalen::bench {

inline constexpr std::size_t kFrameWidth = 320;
inline constexpr std::size_t kFrameHeight = 240;
inline constexpr std::size_t kFrameBytes = kFrameWidth * kFrameHeight * 4;

}  // namespace corvalen::bench
