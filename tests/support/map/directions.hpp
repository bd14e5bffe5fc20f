// Character directions by name, for the map tests.
#pragma once

#include <cstdint>

namespace corvalen::test::direction {

inline constexpr std::int32_t kUp = 0;
inline constexpr std::int32_t kRight = 1;
inline constexpr std::int32_t kDown = 2;
inline constexpr std::int32_t kLeft = 3;

}  // namespace corvalen::test::direction
