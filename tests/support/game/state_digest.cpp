/*
 * Folds a game state into one 64-bit number by running a single FNV-1a hash first over the save's
 * bytes and then over 624 words of the random generator. The state is taken as const and the
 * generator is copied, so a digest in the middle of a run does not shift the random numbers that
 * follow.
 */
#include "support/game/state_digest.hpp"

#include <array>
#include <span>

#include "lcf/save/lsd.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Takes the running hash so that calls can be chained; an empty span returns it unchanged.
std::uint64_t fnv1a(std::uint64_t hash, std::span<const std::uint8_t> bytes) {
  for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * kFnvPrime;
  return hash;
}

}  // namespace

std::uint64_t state_digest(const runtime::GameState& state) {
  const bool engine_2003 = runtime::has_engine_flags(state.engine_flags, runtime::engine_flags::kRpg2003);
  // The fixed arguments 1 and 0.0 keep equal states from differing through them.
  const auto bytes = lcf::write_lsd(state.make_save(1, 0.0), engine_2003, state.encoding);
  // Only an unknown encoding fails the write; the generator still counts.
  std::uint64_t hash = fnv1a(kFnvOffset, bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>{});
  // 624 outputs of a copy determine the generator's whole state.
  runtime::GameRng copy = state.rng;
  for (int i = 0; i < 624; ++i) {
    const std::uint32_t word = copy.next_u32();
    // Splits the word lowest byte first by shifting, so the digest does not depend on the
    // machine's byte order: 0x01020304 is hashed as 04, 03, 02, 01.
    const std::array<std::uint8_t, 4> word_bytes{static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
                                                 static_cast<std::uint8_t>(word >> 16),
                                                 static_cast<std::uint8_t>(word >> 24)};
    hash = fnv1a(hash, word_bytes);
  }
  return hash;
}

}  // namespace corvalen::test
