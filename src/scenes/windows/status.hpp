// The status screen's windows about one actor: its profile (face, name,
// class in 2003 games, title, state, level), its HP, SP and EXP against
// their maxima, and its four battle parameters.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

// Each shows nothing while its actor id names no actor.
struct StatusProfileWindow : Window {
  std::int32_t actor_id = 0;
  void refresh(const runtime::GameParts& game);
};

struct StatusGaugeWindow : Window {
  std::int32_t actor_id = 0;
  void refresh(const runtime::GameParts& game);
};

struct StatusParamWindow : Window {
  std::int32_t actor_id = 0;
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
