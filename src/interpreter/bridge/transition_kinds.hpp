// The screen transition kinds of the graphics layer (0 to 37) that the
// editor's transition choices (0 to 19) stand for, for erasing and for
// showing the screen. Shared by the erase and show commands and the saved
// transitions of the game-state bridge.
#pragma once

#include <array>
#include <cstdint>

#include "gfx/transition/transition.hpp"

namespace corvalen::interpreter {

// Any choice outside 0..19 gives no transition.
constexpr std::int32_t transition_kind(bool erase, std::int32_t choice) {
  constexpr std::array<std::int32_t, 20> kErase = {1,  2,  3,  4,  6,  8,  10, 12, 14, 19,
                                                   20, 21, 22, 24, 26, 28, 29, 32, 34, 36};
  constexpr std::array<std::int32_t, 20> kShow = {0,  2,  3,  4,  5,  7,  9,  11, 13, 15,
                                                  16, 17, 18, 23, 25, 27, 30, 31, 33, 35};
  if (choice < 0 || choice >= static_cast<std::int32_t>(kErase.size())) return gfx::kNoTransition;
  const auto position = static_cast<std::size_t>(choice);
  return erase ? kErase[position] : kShow[position];
}

}  // namespace corvalen::interpreter
