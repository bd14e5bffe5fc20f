/*
 * Lets the player pick how many pieces of one item to trade. `set_item` starts a new choice at a
 * count of 1, and `update_count` then turns each held or pressed direction into a step. Both
 * redraw through `refresh`, which works out the total from price and count each time.
 */
#include "scenes/windows/shop_number.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "scenes/windows/gold.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {

using runtime::InputButton;

ShopNumberWindow ShopNumberWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height) {
  ShopNumberWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  return w;
}

void ShopNumberWindow::set_item(const runtime::GameParts& game, std::int32_t id, std::int32_t most, std::int32_t piece_price) {
  item_id = id;
  // A limit of 0 or less becomes 1, so the starting count of 1 is always within range.
  max_count = std::max(most, 1);
  price = piece_price;
  count = 1;
  refresh(game);
}

std::int32_t ShopNumberWindow::total() const { return lcf::saturating_mul(price, count); }

void ShopNumberWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const std::int32_t right = std::max(width - 16, 0);
  if (const lcf::Item* item = runtime::find_record(game.database.items, item_id))
    draw_text(game, 0, 32, 0, item->name);
  draw_text(game, 132, 32, 0, "x");
  draw_text(game, right, 32, 0, fmt::format("{:>2}", count), 2);
  draw_gold(*this, game, total(), right, 64);
}

bool ShopNumberWindow::update_count(const runtime::GameParts& game) {
  const runtime::InputState& input = game.input;
  const std::int32_t before = count;
  // One chain, so at most one step is taken per call, and RIGHT goes before LEFT, UP and DOWN.
  if (input.is_repeated(InputButton::RIGHT) && count < max_count) {
    ++count;
  } else if (input.is_repeated(InputButton::LEFT) && count >= 2) {
    --count;
  } else if (input.is_repeated(InputButton::UP) && count < max_count) {
    // Stops at the limit: 95 with a limit of 99 becomes 99.
    count = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{count} + 10, max_count));
  } else if (input.is_repeated(InputButton::DOWN) && count >= 2) {
    // 12 drops to 2, while anything from 11 down goes to 1 and never below.
    count = count >= 12 ? count - 10 : 1;
  }
  if (count == before) return false;
  play_system_se(game, kCursorSe);
  refresh(game);
  return true;
}

}  // namespace corvalen::scenes
