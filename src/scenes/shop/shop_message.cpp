/*
 * Draws the shopkeeper's line and, for the two greetings, runs the three-row command menu beneath
 * it. The scene picks a text through show, update moves the cursor on key presses, and the answer
 * is left in decided and chosen until the scene collects it.
 */
#include "scenes/shop/shop_message.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "runtime/input/input_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;
using Texts = std::array<std::string, 11>;

// The three sets must list their texts in the same order, because kKindText and the command
// indexes below address them by position.
Texts shop_texts(const lcf::Terms& t, std::int32_t style) {
  switch (style) {
    case 1:
      return {t.shop_greeting2,    t.shop_regreeting2,  t.shop_buy2,        t.shop_sell2,
              t.shop_leave2,       t.shop_buy_select2,  t.shop_buy_number2, t.shop_purchased2,
              t.shop_sell_select2, t.shop_sell_number2, t.shop_sold2};
    case 2:
      return {t.shop_greeting3,    t.shop_regreeting3,  t.shop_buy3,        t.shop_sell3,
              t.shop_leave3,       t.shop_buy_select3,  t.shop_buy_number3, t.shop_purchased3,
              t.shop_sell_select3, t.shop_sell_number3, t.shop_sold3};
    default:
      return {t.shop_greeting1,    t.shop_regreeting1,  t.shop_buy1,        t.shop_sell1,
              t.shop_leave1,       t.shop_buy_select1,  t.shop_buy_number1, t.shop_purchased1,
              t.shop_sell_select1, t.shop_sell_number1, t.shop_sold1};
  }
}

// Where each kind's text sits in the set.
constexpr std::array<std::size_t, 8> kKindText = {0, 1, 5, 6, 7, 8, 9, 10};
// The command labels fill positions 2 to 4, which kKindText jumps over: BuySelect has value 2 but
// its text is at 5.
constexpr std::size_t kBuyText = 2;
constexpr std::size_t kSellText = 3;
constexpr std::size_t kLeaveText = 4;

bool shows_commands(ShopMessageKind kind) {
  return kind == ShopMessageKind::Greeting || kind == ShopMessageKind::Regreeting;
}

}  // namespace

// The texts and the two permissions must be set before refresh, which draws from them. A height of
// 80 leaves 64 pixels of contents, enough for four rows of 16.
ShopMessageWindow ShopMessageWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                          std::int32_t height, std::int32_t style, bool can_buy, bool can_sell) {
  ShopMessageWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  w.texts = shop_texts(game.database.terms, style);
  w.style = style;
  w.can_buy = can_buy;
  w.can_sell = can_sell;
  w.refresh(game);
  return w;
}

void ShopMessageWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  const auto k = static_cast<std::size_t>(kind);
  // A kind outside 0 to 7 leaves the line blank instead of reading past the table.
  if (static_cast<std::int32_t>(kind) >= 0 && k < kKindText.size()) draw_text(game, 0, 2, 0, texts[kKindText[k]]);
  if (!shows_commands(kind)) {
    set_cursor_rect({0, 0, 0, 0});
    return;
  }
  draw_text(game, 12, 18, can_buy ? 0 : 3, texts[kBuyText]);
  draw_text(game, 12, 34, can_sell ? 0 : 3, texts[kSellText]);
  draw_text(game, 12, 50, 0, texts[kLeaveText]);
  place_cursor();
}

// The first row belongs to the shopkeeper's line, so cursor 1 gives y 32, two pixels above the
// sell text at 34.
void ShopMessageWindow::place_cursor() { set_cursor_rect({0, 16 + 16 * cursor, std::max(width - 16, 0), 16}); }

// The kind is set before refresh because refresh decides by it whether to draw the commands. The
// cursor goes back to buy for a greeting.
void ShopMessageWindow::show(const runtime::GameParts& game, ShopMessageKind shown) {
  kind = shown;
  decided = false;
  if (shows_commands(kind)) cursor = 0;
  refresh(game);
  active = shows_commands(kind);
}

void ShopMessageWindow::update(const runtime::GameParts& game) {
  Window::update(game);
  if (!active || !shows_commands(kind)) return;
  const runtime::InputState& input = game.input;
  if (input.is_repeated(InputButton::DOWN)) {
    play_system_se(game, kCursorSe);
    // Wraps from leave (2) to buy: (2 + 1) % 3 is 0.
    cursor = (cursor + 1) % 3;
    place_cursor();
  } else if (input.is_repeated(InputButton::UP)) {
    play_system_se(game, kCursorSe);
    // Adding 2 steps back by one without a negative remainder: 0 becomes 2, and 2 becomes 1.
    cursor = (cursor + 2) % 3;
    place_cursor();
  } else if (input.is_triggered(InputButton::DECISION)) {
    // A refused command leaves decided false, so the menu simply goes on.
    if ((cursor == kShopBuyCommand && !can_buy) || (cursor == kShopSellCommand && !can_sell)) {
      play_system_se(game, kBuzzerSe);
      return;
    }
    play_system_se(game, kDecisionSe);
    decided = true;
    chosen = cursor;
  } else if (input.is_triggered(InputButton::CANCEL)) {
    // Cancel answers as leave whichever row the cursor is on.
    play_system_se(game, kCancelSe);
    decided = true;
    chosen = kShopLeaveCommand;
  }
}

}  // namespace corvalen::scenes
