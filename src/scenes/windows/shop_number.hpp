// The quantity of one item to buy or sell: its name, the count and the
// total price in the gold display. Nothing is drawn until an item is chosen.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct ShopNumberWindow : Window {
  // 0: none.
  std::int32_t item_id = 0;
  // At least 1.
  std::int32_t max_count = 1;
  // Per piece; the halved price when selling.
  std::int32_t price = 0;
  // 1..max_count.
  std::int32_t count = 1;

  static ShopNumberWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                               std::int32_t height);
  // Takes the item with a count of 1 and draws it.
  void set_item(const runtime::GameParts& game, std::int32_t id, std::int32_t most, std::int32_t piece_price);
  void refresh(const runtime::GameParts& game);
  // One repeated RIGHT, LEFT, UP or DOWN step on the count, with the cursor
  // sound and a redraw; true when the count changed.
  bool update_count(const runtime::GameParts& game);
  // price x count, saturating.
  std::int32_t total() const;
};

}  // namespace corvalen::scenes
