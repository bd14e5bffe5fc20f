// The shop's goods: one row per id on sale with the item's name and its
// price, greyed when the party cannot afford it or holds the most it may.
// Ids naming no item keep their row, empty.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/list_entries.hpp"

namespace corvalen::scenes {

struct ShopBuyWindow : ListEntries {
  std::vector<std::int32_t> shop_items;

  // One column with the System graphic, listed at once.
  static ShopBuyWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                            std::vector<std::int32_t> item_ids);

  // Draws every row; the cursor goes to the first row when it had none.
  void refresh(const runtime::GameParts& game);
  // The id under the cursor; 0 when the cursor is outside the list.
  std::int32_t selected_id() const;
};

}  // namespace corvalen::scenes
