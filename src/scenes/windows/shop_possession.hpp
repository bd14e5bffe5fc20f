// How many of the shop's item the party holds and how many its members
// wear.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct ShopPossessionWindow : Window {
  // 0: none; only the labels show.
  std::int32_t item_id = 0;

  static ShopPossessionWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                   std::int32_t height);
  void refresh(const runtime::GameParts& game);
  // Takes the item and redraws when it is another one.
  void show_item(const runtime::GameParts& game, std::int32_t id);
};

}  // namespace corvalen::scenes
