// For harnesses that try one of two ways per input rather than both (when
// both would double the cost of every run): the way follows from the
// parity of the bytes' sum, so the same input always takes the same way
// (replays included) and flipping the lowest bit of any byte tries the
// other.
#pragma once

#include <cstdint>
#include <numeric>
#include <span>

inline bool odd_byte_sum(std::span<const std::uint8_t> bytes) {
  return std::accumulate(bytes.begin(), bytes.end(), 0u) % 2 == 1;
}
