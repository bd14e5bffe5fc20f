/*
 * Runs the shop as a small state machine over a set of windows made once in start. Each update
 * advances the passive windows and then the current mode, which may change the mode, make a deal
 * or pop the scene. A deal goes from a list to the quantity window, then to a thank-you text and
 * back to the list. The mode changes decide which windows are visible and take input, so they
 * should go through set_mode, enter_menu or show_deal.
 */
#include "scenes/shop/shop_scene.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/windows/gold.hpp"
#include "scenes/windows/menu_area.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

// Updates the purchased or sold text stays up without a key.
constexpr std::int32_t kDealWait = 60;

// A window not yet made is skipped. Visibility and input are separate flags, though the calls here
// give both the same value.
template <typename W>
void show_window(std::optional<W>& window, bool shown, bool takes_input) {
  if (!window) return;
  window->visible = shown;
  window->active = takes_input;
}

}  // namespace

// The rows fill 240 pixels: help 32, the middle 128 and the message 80. In the middle, a left part
// of 184 sits beside a right column of party 48, possession 48 and gold 32.
void ShopScene::start(const runtime::GameParts& game) {
  const MenuOrigin o = menu_origin(game);
  HelpWindow help;
  static_cast<Window&>(help) = Window::with_system_graphic(game, o.x, o.y, kMenuWidth, 32);
  help_window_ = std::move(help);
  message_window_ = ShopMessageWindow::make(game, o.x, o.y + 160, kMenuWidth, 80, message_style_, can_buy_, can_sell_);
  gold_window_ = Window::with_system_graphic(game, o.x + 184, o.y + 128, 136, 32);
  refresh_gold_window(*gold_window_, game);
  buy_window_ = ShopBuyWindow::make(game, o.x, o.y + 32, 184, 128, shop_items_);
  // The sell list is filled when it is shown (set_mode): it stays hidden
  // until then, and a shop that only buys never needs its contents.
  sell_window_ = ItemListWindow::make(game, o.x, o.y + 32, kMenuWidth, 128);
  sell_window_->purpose = ItemListWindow::Purpose::Sale;
  number_window_ = ShopNumberWindow::make(game, o.x, o.y + 32, 184, 128);
  party_window_ = ShopPartyWindow::make(game, o.x + 184, o.y + 32, 136, 48);
  party_window_->refresh(game);
  possession_window_ = ShopPossessionWindow::make(game, o.x + 184, o.y + 80, 136, 48);
  possession_window_->refresh(game);
  // A shop with one side opens straight in its list and has no command menu. With both flags set,
  // or neither, it starts with the greeting.
  if (can_buy_ && !can_sell_) {
    set_mode(game, ShopMode::BuySelect);
    update_buy_selection(game);
  } else if (can_sell_ && !can_buy_) {
    set_mode(game, ShopMode::SellSelect);
  } else {
    enter_menu(game);
  }
}

void ShopScene::redraw_gold(const runtime::GameParts& game) {
  if (gold_window_) refresh_gold_window(*gold_window_, game);
}

// The two lists start at the same corner and overlap, so callers show at most one.
void ShopScene::show_lists(bool buy, bool sell) {
  show_window(buy_window_, buy, buy);
  show_window(sell_window_, sell, sell);
}

void ShopScene::show_side_windows(bool shown) {
  if (party_window_) party_window_->visible = shown;
  if (possession_window_) possession_window_->visible = shown;
}

// Not for Menu, which has its own enter_menu. The wait counter restarts and the gold is redrawn on
// each change.
void ShopScene::set_mode(const runtime::GameParts& game, ShopMode mode) {
  mode_ = mode;
  wait_counter_ = 0;
  const auto m = static_cast<std::int32_t>(mode);
  // The message kinds from BuySelect on are numbered one above the modes: BuySelect is mode 1 and
  // text 2, SellNumber is mode 5 and text 6. Menu would wrongly map to Regreeting, so both enums
  // must keep their order.
  if (message_window_) message_window_->show(game, static_cast<ShopMessageKind>(m + 1));
  if (mode == ShopMode::BuySelect) {
    if (buy_window_) buy_window_->refresh(game);
    show_lists(true, false);
  } else {
    show_lists(false, mode == ShopMode::SellSelect);
    if (mode == ShopMode::SellSelect && sell_window_) {
      // Refilled on each entry, since a sale changes what the party holds.
      sell_window_->refresh(game);
      // Puts the cursor on the first row when nothing is selected yet, but only if that row holds
      // a real item id. An index already set is kept, so the player returns to the same place
      // after a sale.
      if (sell_window_->index < 0 && sell_window_->item_count > 0 && sell_window_->items.front() > 0) {
        sell_window_->index = 0;
        sell_window_->update_cursor_rect();
      }
    }
  }
  const bool counting = mode == ShopMode::BuyNumber || mode == ShopMode::SellNumber;
  show_window(number_window_, counting, counting);
  // The sell list takes the full menu width and would lie over the party and possession windows,
  // so they are hidden with it.
  show_side_windows(mode != ShopMode::SellSelect);
  redraw_gold(game);
}

// Once a deal has been made in this visit, the shopkeeper uses the second greeting.
void ShopScene::enter_menu(const runtime::GameParts& game) {
  mode_ = ShopMode::Menu;
  wait_counter_ = 0;
  if (message_window_)
    message_window_->show(game, transaction_made_ ? ShopMessageKind::Regreeting : ShopMessageKind::Greeting);
  show_lists(false, false);
  show_window(number_window_, false, false);
  show_side_windows(false);
  redraw_gold(game);
}

// The mode must be Bought or Sold, as anything but Bought shows the sold text. Resetting the
// counter here starts the wait that wait_after_deal counts.
void ShopScene::show_deal(const runtime::GameParts& game, ShopMode mode) {
  mode_ = mode;
  wait_counter_ = 0;
  if (message_window_)
    message_window_->show(game, mode == ShopMode::Bought ? ShopMessageKind::Purchased : ShopMessageKind::Sold);
  show_lists(false, false);
  show_window(number_window_, false, false);
  show_side_windows(false);
  redraw_gold(game);
}

// A null item blanks the help line.
void ShopScene::set_help(const runtime::GameParts& game, const lcf::Item* item) {
  if (help_window_) help_window_->set_text(game, item ? std::string_view(item->description) : std::string_view());
}

void ShopScene::show_item(const runtime::GameParts& game, std::int32_t item_id) {
  if (party_window_) party_window_->show_item(game, item_id);
  if (possession_window_) possession_window_->show_item(game, item_id);
}

// set_mode leaves the side windows and the help text alone, so this follows it when the buy list
// opens or returns after a deal. Cancelling a quantity skips it, as the selected item has not
// changed.
void ShopScene::update_buy_selection(const runtime::GameParts& game) {
  const std::int32_t id = buy_window_ ? buy_window_->selected_id() : 0;
  show_item(game, id);
  set_help(game, runtime::find_record(game.database.items, id));
}

// The message window is updated before the mode, so a command chosen in this frame is acted on at
// once. The lists and the quantity window are not updated here but in the modes that use them.
SceneAction ShopScene::update(const runtime::GameParts& game) {
  if (help_window_) help_window_->update(game);
  if (message_window_) message_window_->update(game);
  if (gold_window_) gold_window_->update(game);
  if (party_window_) {
    party_window_->update(game);
    party_window_->advance(game);
  }
  if (possession_window_) possession_window_->update(game);
  return update_mode(game);
}

SceneAction ShopScene::update_mode(const runtime::GameParts& game) {
  switch (mode_) {
    case ShopMode::Menu:
      if (message_window_ && message_window_->decided) {
        // The answer is cleared as it is read, so one choice acts once.
        message_window_->decided = false;
        if (message_window_->chosen == kShopBuyCommand) {
          // The list first reads keys in the next update, so the press that chose the command does
          // not also choose an item.
          set_mode(game, ShopMode::BuySelect);
          update_buy_selection(game);
        } else if (message_window_->chosen == kShopSellCommand) {
          set_mode(game, ShopMode::SellSelect);
        } else {
          return actions::Pop{};
        }
      }
      break;
    case ShopMode::BuySelect: return buy_select(game);
    case ShopMode::BuyNumber: update_number(game, ShopMode::BuySelect); break;
    case ShopMode::Bought: wait_after_deal(game, ShopMode::BuySelect); break;
    case ShopMode::SellSelect: return sell_select(game);
    case ShopMode::SellNumber: update_number(game, ShopMode::SellSelect); break;
    case ShopMode::Sold: wait_after_deal(game, ShopMode::SellSelect); break;
  }
  return actions::None{};
}

// The list moves before the keys are read, so Decision applies to the row now selected. Cancel
// goes back to the menu only if the shop also buys from the player; otherwise it closes the shop.
SceneAction ShopScene::buy_select(const runtime::GameParts& game) {
  if (buy_window_ && buy_window_->update(game)) update_buy_selection(game);
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    if (!can_sell_) return actions::Pop{};
    enter_menu(game);
  } else if (game.input.is_triggered(InputButton::DECISION)) {
    choose_to_buy(game);
  }
  return actions::None{};
}

// Mirrors buy_select: a shop that only sells off the party's items closes on Cancel. The help text
// is rewritten when the list's update returns true.
SceneAction ShopScene::sell_select(const runtime::GameParts& game) {
  if (sell_window_ && sell_window_->update(game) && help_window_) sell_window_->update_help(game, *help_window_);
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    if (!can_buy_) return actions::Pop{};
    enter_menu(game);
  } else if (game.input.is_triggered(InputButton::DECISION)) {
    choose_to_sell(game);
  }
  return actions::None{};
}

// Refuses with the buzzer when there is no such item, when the gold does not cover one piece, or
// when the party already holds the most it may.
void ShopScene::choose_to_buy(const runtime::GameParts& game) {
  const std::int32_t id = buy_window_ ? buy_window_->selected_id() : 0;
  const lcf::Item* item = runtime::find_record(game.database.items, id);
  const std::int32_t held = runtime::party_item_count(game.party, id);
  const std::int32_t most = runtime::max_item_count(id, game.database, game.engine_limits);
  if (item == nullptr || item->price > game.party.gold || held >= most) {
    play_system_se(game, kBuzzerSe);
    return;
  }
  play_system_se(game, kDecisionSe);
  // The limit is the smaller of free room and what the gold buys. With room for 4, 350 gold and a
  // price of 100, it is min(4, 3) = 3. A price of 0 skips the division and leaves the room as the
  // limit. The checks above ensure at least 1.
  std::int32_t quantity = most - held;
  if (item->price > 0) quantity = std::min(quantity, game.party.gold / item->price);
  if (number_window_) number_window_->set_item(game, id, quantity, item->price);
  set_mode(game, ShopMode::BuyNumber);
}

void ShopScene::choose_to_sell(const runtime::GameParts& game) {
  const lcf::Item* item = sell_window_ ? sell_window_->selected_item(game) : nullptr;
  // The list greys what does not sell by the same rule.
  const std::int32_t id = item ? sell_window_->items[static_cast<std::size_t>(sell_window_->index)] : 0;
  // The null test comes first because an absent sell window also gives a null item, and is_enabled
  // must not be called then.
  if (item == nullptr || !sell_window_->is_enabled(game, id)) {
    play_system_se(game, kBuzzerSe);
    return;
  }
  play_system_se(game, kDecisionSe);
  // The party can sell all it holds. The unit price is halved in whole numbers, so 75 becomes 37.
  if (number_window_) number_window_->set_item(game, id, runtime::party_item_count(game.party, id), item->price / 2);
  // The side windows were hidden beside the sell list; they get the item before set_mode brings
  // them back.
  show_item(game, id);
  set_mode(game, ShopMode::SellNumber);
}

// `back` is the list this quantity came from, and it also tells whether Decision buys or sells.
// The count is updated before the keys are read, so a deal uses this frame's count. Cancel returns
// to the list with nothing exchanged.
void ShopScene::update_number(const runtime::GameParts& game, ShopMode back) {
  if (number_window_) {
    number_window_->update(game);
    if (number_window_->active) number_window_->update_count(game);
  }
  if (game.input.is_triggered(InputButton::CANCEL)) {
    play_system_se(game, kCancelSe);
    set_mode(game, back);
  } else if (game.input.is_triggered(InputButton::DECISION)) {
    if (back == ShopMode::BuySelect) {
      buy(game);
    } else {
      sell(game);
    }
  }
}

// Item, count and total come from the quantity window, filled by choose_to_buy. The gold is
// changed before show_deal, which redraws it. transaction_made_ is not reset afterwards, so one
// deal settles the result told to the event.
void ShopScene::buy(const runtime::GameParts& game) {
  play_system_se(game, kDecisionSe);
  if (number_window_) {
    const ShopNumberWindow& n = *number_window_;
    runtime::lose_party_gold(game.party, n.total(), game.database, game.engine_limits);
    runtime::change_party_item_count(game.party, n.item_id, n.count, game.database, game.engine_limits);
    transaction_made_ = true;
  }
  show_deal(game, ShopMode::Bought);
}

void ShopScene::sell(const runtime::GameParts& game) {
  play_system_se(game, kDecisionSe);
  if (number_window_) {
    const ShopNumberWindow& n = *number_window_;
    runtime::gain_party_gold(game.party, n.total(), game.database, game.engine_limits);
    // A negative count removes items: selling 3 passes -3.
    runtime::change_party_item_count(game.party, n.item_id, -n.count, game.database, game.engine_limits);
    transaction_made_ = true;
  }
  show_deal(game, ShopMode::Sold);
}

// Called once per update after a deal. The text gives way on the 60th call, or sooner on Decision
// or Cancel; the key that closed the deal was read in an earlier update and does not cut it short.
void ShopScene::wait_after_deal(const runtime::GameParts& game, ShopMode next) {
  ++wait_counter_;
  if (wait_counter_ < kDealWait && !game.input.is_triggered(InputButton::DECISION) &&
      !game.input.is_triggered(InputButton::CANCEL))
    return;
  set_mode(game, next);
  if (next == ShopMode::BuySelect) update_buy_selection(game);
}

void ShopScene::draw(const runtime::GameParts& game, gfx::Bitmap& frame) {
  draw_menu_screen(game, frame,
                   {shown(help_window_), shown(buy_window_), shown(sell_window_), shown(number_window_),
                    shown(party_window_), shown(possession_window_), shown(gold_window_), shown(message_window_)});
}

}  // namespace corvalen::scenes
