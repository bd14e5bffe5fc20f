// The status of the savegame import: how far the scan got and what it
// found.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct ImportSaveWindow : Window {
  std::string message;
  // Per cent of the scan done.
  std::int32_t progress = 0;

  static ImportSaveWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height);
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::scenes
