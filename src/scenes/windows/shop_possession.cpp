/*
 * Draws two label rows and, beside them, how many of one item the party holds and how many its
 * members wear. make only builds the frame and its drawing area; show_item stores an id and hands
 * over to refresh, which redraws everything from the game state.
 */
#include "scenes/windows/shop_possession.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "lcf/database/database.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/party/party_status.hpp"

namespace corvalen::scenes {

ShopPossessionWindow ShopPossessionWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                                std::int32_t height) {
  ShopPossessionWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  return w;
}

void ShopPossessionWindow::show_item(const runtime::GameParts& game, std::int32_t id) {
  // The same id draws nothing, so counts that changed for it need a direct refresh. A new window
  // already holds 0: show_item with 0 leaves even the labels undrawn.
  if (item_id == id) return;
  item_id = id;
  refresh(game);
}

void ShopPossessionWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const std::int32_t right = std::max(width - 16, 0);
  draw_text(game, 0, 2, 1, game.database.terms.possessed_items);
  draw_text(game, 0, 18, 1, game.database.terms.equipped_items);
  if (item_id <= 0) return;
  draw_text(game, right, 2, 0, fmt::format("{}", runtime::party_item_count(game.party, item_id)), 2);
  draw_text(game, right, 18, 0,
            fmt::format("{}", runtime::party_equipped_count(game.party, item_id, game.actors)), 2);
}

}  // namespace corvalen::scenes
