// Times that event commands give in tenths of a second, as game frames
// (60 a second). The product wraps in 32 bits like the game's own.
#pragma once

#include <cstdint>

#include "lcf/arith.hpp"

namespace corvalen::interpreter {

inline std::int32_t frames_of_tenths(std::int32_t tenths) {
  return lcf::wrapping_mul(tenths, std::int32_t{60}) / 10;
}

// The frames a command waits for such a time: a time of 0 still waits one.
inline std::int32_t wait_frames_of_tenths(std::int32_t tenths) {
  return tenths == 0 ? 1 : frames_of_tenths(tenths);
}

}  // namespace corvalen::interpreter
