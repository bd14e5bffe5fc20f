/*
 * Draws the random numbers behind battle rules, with a forced value standing in for the draw when
 * the generator is in that mode. The variance function settles the cases that need no roll and
 * passes the rest to the spread, which takes its offset from the range draw.
 */
#include "battle/model/battle_random.hpp"

#include <algorithm>

#include "lcf/arith.hpp"

namespace corvalen::battle {

std::int32_t battle_range(runtime::GameRng& rng, std::int32_t lowest, std::int32_t highest) {
  if (rng.forced) return std::clamp(rng.forced_value, lowest, std::max(lowest, highest));
  return rng.range(lowest, highest);
}

std::int32_t spread(runtime::GameRng& rng, std::int32_t value, std::int32_t numerator) {
  const auto product = lcf::saturating_cast<std::int32_t>(std::int64_t{value} * numerator / 10);
  // At least 1, so a tiny value can still move: 5 with numerator 1 gives a product of 0, a width
  // of 1 and a result of 5 or 6.
  const std::int32_t width = std::max(product, 1);
  const std::int32_t moved = lcf::saturating_sub(value, width / 2);
  return lcf::saturating_add(moved, battle_range(rng, 0, width));
}

std::int32_t battle_variance(runtime::GameRng& rng, std::int32_t value, std::int32_t variance,
                             bool allow_non_positive) {
  if (variance <= 0 || (value <= 0 && !allow_non_positive)) return value;
  return spread(rng, value, variance);
}

std::size_t random_index(runtime::GameRng& rng, std::size_t count) {
  if (rng.forced) return static_cast<std::size_t>(std::clamp<std::int64_t>(rng.forced_value, 0,
                                                                             static_cast<std::int64_t>(count) - 1));
  return rng.below(static_cast<std::uint32_t>(count));
}

}  // namespace corvalen::battle
