#pragma once

#include <cstdint>

#include "lcf/arith.hpp"

namespace corvalen::runtime {

// `offset` moved by `delta` and wrapped into a panorama of `size` pixels
// (offsets are in 1/32 pixel); the remainder keeps the sign of what it
// wraps. No size gives 0.
inline std::int32_t wrap_panorama_offset(std::int64_t offset, std::int64_t delta, std::int32_t size) {
  if (size == 0) return 0;
  const std::int64_t span = std::int64_t{size} * 32;
  return lcf::saturating_cast<std::int32_t>(lcf::saturating_add(lcf::saturating_add(offset, delta), span) % span);
}

}  // namespace corvalen::runtime
