/*
 * Lists goods for sale and reports which id the cursor is on. make stores the ids and draws at
 * once; refresh recomputes each row's colour from the party's gold and holdings, so it has to run
 * again after a purchase changes either.
 */
#include "scenes/windows/shopbuy.hpp"

#include <fmt/format.h>

#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/party/game_party.hpp"

namespace corvalen::scenes {

ShopBuyWindow ShopBuyWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height, std::vector<std::int32_t> item_ids) {
  ShopBuyWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.columns = 1;
  w.shop_items = std::move(item_ids);
  w.refresh(game);
  return w;
}

void ShopBuyWindow::refresh(const runtime::GameParts& game) {
  // Clamped before narrowing, so an oversized list cannot become a negative count.
  item_count = static_cast<std::int32_t>(std::min<std::size_t>(shop_items.size(), INT32_MAX));
  size_contents(game, false, "shop");
  // Past the contents cap nothing would show: the rows stay selectable.
  const std::int32_t drawn = contents->width() > 0 ? item_count : 0;
  for (std::int32_t i = 0; i < drawn; ++i) {
    const std::int32_t id = shop_items[static_cast<std::size_t>(i)];
    const lcf::Item* item = runtime::find_record(game.database.items, id);
    // The row stays blank but keeps its place, and selected_id still returns its id.
    if (item == nullptr) continue;
    const bool affordable = item->price <= game.party.gold;
    // Strictly below the limit: with a limit of 99, holding 98 leaves room and holding 99 does
    // not.
    const bool room = runtime::party_item_count(game.party, id) <
                      runtime::max_item_count(id, game.database, game.engine_limits);
    const std::int32_t colour = affordable && room ? 0 : 3;
    const Place place = entry_place(i);
    draw_text(game, place.x, place.y, colour, item->name);
    draw_text(game, place.x + place.column_width - 16, place.y, colour, fmt::format("{}", item->price), 2);
  }
  // A cursor already placed is left alone, even past the end of a shorter list; selected_id then
  // answers 0.
  if (item_count > 0 && index < 0) {
    index = 0;
    update_cursor_rect();
  }
}

std::int32_t ShopBuyWindow::selected_id() const {
  if (index < 0 || static_cast<std::size_t>(index) >= shop_items.size()) return 0;
  return shop_items[static_cast<std::size_t>(index)];
}

}  // namespace corvalen::scenes
