// A fingerprint of a running game for determinism tests: FNV-1a over the
// bytes of its save (as the player would write it) and over the state of
// its random generator, which the save does not hold.
#pragma once

#include <cstdint>

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::test {

std::uint64_t state_digest(const runtime::GameState& state);

}  // namespace corvalen::test
