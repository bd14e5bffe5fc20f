// The face of the actor being named.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct NameFaceWindow : Window {
  bool show_face = true;
  std::int32_t actor_id = 0;

  // Contents of the inner size at once; drawn.
  static NameFaceWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::int32_t actor_id);
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
