// The skill screen's line about the member: name, level, state, HP and
// SP without their maxima.
#pragma once

#include <cstdint>

#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct SkillActorWindow : Window {
  // 0: none, an empty line.
  std::int32_t actor_id = 0;

  // 320 x 32 at (x, y), contents 304 x 16.
  static SkillActorWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y);
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
