/*
 * Draws an amount of gold with its currency term, either at a given right edge or across the inner
 * width of a whole window.
 */
#include "scenes/windows/gold.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "lcf/database/database.hpp"
#include "runtime/party/game_party.hpp"

namespace corvalen::scenes {

void draw_gold(Window& window, const runtime::GameParts& game, std::int32_t gold, std::int32_t right, std::int32_t y) {
  const std::string& term = game.database.terms.gold;
  // The term's width shifts the amount left: with `right` at 100 and a term 12 wide, the amount
  // ends at 88.
  const std::int32_t w = measure_text(game, term).width;
  window.draw_text(game, right, y, 1, term, 2);
  window.draw_text(game, right - w, y, 0, fmt::format("{}", gold), 2);
}

void refresh_gold_window(Window& window, const runtime::GameParts& game) {
  window.clear_contents();
  draw_gold(window, game, game.party.gold, std::max(window.width - 2 * window.padding_x, 0), 2);
}

}  // namespace corvalen::scenes
