// One weather particle as the game screen keeps it. Rain and snow use the
// position and life; the sandstorm uses every field; for fog and sandstorm
// the x of the first two records are frame counters that the drawing
// reads.
#pragma once

#include <cstdint>

namespace corvalen::gfx {

struct WeatherParticle {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t life = 0;
  std::int32_t age = 0;
  float vx = 0;
  float vy = 0;
  float ax = 0;
  float ay = 0;

  friend constexpr bool operator==(const WeatherParticle&, const WeatherParticle&) = default;
};

}  // namespace corvalen::gfx
