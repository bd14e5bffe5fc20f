#include "runtime/random/game_rng.hpp"

#include <algorithm>

#include "lcf/arith.hpp"

namespace corvalen::runtime {

std::uint32_t GameRng::below(std::uint32_t n) {
  // 2^32 mod n, computed without leaving 32 bits.
  const std::uint32_t threshold = (0u - n) % n;
  std::uint32_t output = next_u32();
  while (output < threshold) output = next_u32();
  return output % n;
}

std::int32_t GameRng::range(std::int32_t lowest, std::int32_t highest) {
  const std::uint32_t span_minus_one = static_cast<std::uint32_t>(highest) - static_cast<std::uint32_t>(lowest);
  if (span_minus_one == 0xFFFFFFFFu) return lcf::wrapping_add(lowest, static_cast<std::int32_t>(next_u32()));
  return lcf::wrapping_add(lowest, static_cast<std::int32_t>(below(span_minus_one + 1)));
}

std::int32_t GameRng::apply_variance(std::int32_t value, std::int32_t variance, bool allow_non_positive) {
  if (variance <= 0 || (value <= 0 && !allow_non_positive)) return value;
  // value * variance in 32 bits, as the games compute it.
  const std::int32_t spread = std::max(lcf::wrapping_mul(value, variance) / 10, 1);
  // spread >= 1, so spread + 1 cannot wrap to 0 in unsigned arithmetic.
  const auto r = static_cast<std::int32_t>(below(static_cast<std::uint32_t>(spread) + 1));
  return lcf::wrapping_sub(lcf::wrapping_add(value, r), spread / 2);
}

}  // namespace corvalen::runtime
