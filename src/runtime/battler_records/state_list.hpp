// A battler's conditions: one signed 16-bit counter per state id, index
// id - 1. A state is held while its counter is above 0.
#pragma once

#include <cstdint>
#include <vector>

namespace corvalen::runtime {

using StateList = std::vector<std::int16_t>;

// The state that means a battler is knocked out.
inline constexpr std::int32_t kDeathState = 1;

// False for ids below 1 or past the list.
inline bool holds_state(const StateList& states, std::int32_t id) {
  return id >= 1 && static_cast<std::uint64_t>(id) <= states.size() && states[static_cast<std::size_t>(id - 1)] > 0;
}

}  // namespace corvalen::runtime
