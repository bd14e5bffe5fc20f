// Every random rule of a battle draws through these. Unlike the plain
// generator operations they honour the generator's forced mode: there the
// forced value, fitted to the range asked for, is the answer and nothing
// is drawn, so a forced value decides every roll of a battle.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "runtime/random/game_rng.hpp"

namespace corvalen::battle {

// The generator's own rejection rule (`GameRng::below`) for a span fixed
// here, so that its two divisions become multiplications.
template <std::uint32_t N>
std::uint32_t below_fixed(runtime::GameRng& rng) {
  constexpr std::uint32_t threshold = (0u - N) % N;
  std::uint32_t output = rng.next_u32();
  while (output < threshold) output = rng.next_u32();
  return output % N;
}

// Uniform in [lowest, highest] (lowest <= highest).
std::int32_t battle_range(runtime::GameRng& rng, std::int32_t lowest, std::int32_t highest);

// A chance p succeeds when this is below p: 0..99. Inline, like the
// release roll: they are most of a turn's draws, a score of them a hit.
inline std::int32_t percent_roll(runtime::GameRng& rng) {
  if (rng.forced) return std::clamp(rng.forced_value, 0, 99);
  return static_cast<std::int32_t>(below_fixed<100>(rng));
}

// The draw of a release by damage: 1..100, as `battle_range`(1, 100).
inline std::int32_t release_roll(runtime::GameRng& rng) {
  if (rng.forced) return std::clamp(rng.forced_value, 1, 100);
  return 1 + static_cast<std::int32_t>(below_fixed<100>(rng));
}

// `value` spread by up to half of value x variance / 10 either way; the
// product is formed in 64 bits and saturated. Unchanged (no draw) when the
// variance is 0 or below, or the value is 0 or below and not allowed.
std::int32_t battle_variance(runtime::GameRng& rng, std::int32_t value, std::int32_t variance,
                             bool allow_non_positive);

// `value` - w / 2 + a draw in 0..w, with w = max(1, value x numerator / 10):
// the spread of attack and self-destruction damage.
std::int32_t spread(runtime::GameRng& rng, std::int32_t value, std::int32_t numerator);

// One of `count` (above 0) candidates: draws below the threshold
// (2^32 - count) mod count are rejected, the kept draw is taken mod count.
std::size_t random_index(runtime::GameRng& rng, std::size_t count);

}  // namespace corvalen::battle
