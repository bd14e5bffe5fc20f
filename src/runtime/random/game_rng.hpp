// The one random generator of a running game. Every random rule draws from
// it in a fixed order, so a run with the same seed and the same input
// repeats exactly (input replay relies on that). Its state is never saved.
#pragma once

#include <cstdint>
#include <random>

namespace corvalen::runtime {

class GameRng {
 public:
  // The standard MT19937 initialisation from one seed.
  explicit GameRng(std::uint32_t seed = 5489) : engine_(seed) {}

  void seed(std::uint32_t value) { engine_.seed(value); }

  // The next output of the published MT19937 sequence.
  std::uint32_t next_u32() { return static_cast<std::uint32_t>(engine_()); }

  // Uniform in [lowest, highest] by rejection: outputs below
  // (2^32 - span) mod span are drawn again. The whole 32-bit range takes
  // one output as it is. At least one output is always consumed.
  std::int32_t range(std::int32_t lowest, std::int32_t highest);

  // Uniform below `n` (above 0) by the same rejection rule.
  std::uint32_t below(std::uint32_t n);

  // `value` moved at random by up to half of value * variance / 10 either
  // way. Draws nothing when variance is 0 or below, or when value is 0 or
  // below and `allow_non_positive` is false.
  std::int32_t apply_variance(std::int32_t value, std::int32_t variance, bool allow_non_positive);

  // The forced mode that some callers honour (they return the forced value
  // fitted to their range and draw nothing); the operations above ignore it.
  bool forced = false;
  std::int32_t forced_value = 0;

 private:
  std::mt19937 engine_;
};

}  // namespace corvalen::runtime
