// The shop an event opens over the map: buy from a fixed list, sell from
// the inventory at half price, a quantity for each deal. When it leaves it
// tells the event whether any deal was made (shop_result 1, else 0).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scenes/scene.hpp"
#include "scenes/shop/shop_message.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/item_list.hpp"
#include "scenes/windows/shop_number.hpp"
#include "scenes/windows/shop_party.hpp"
#include "scenes/windows/shop_possession.hpp"
#include "scenes/windows/shopbuy.hpp"

namespace corvalen::scenes {

enum class ShopMode : std::uint8_t {
  Menu = 0,
  BuySelect = 1,
  BuyNumber = 2,
  Bought = 3,
  SellSelect = 4,
  SellNumber = 5,
  Sold = 6,
};

class ShopScene final : public Scene {
 public:
  // `message_style` picks the set of shop terms.
  ShopScene(std::vector<std::int32_t> shop_items, std::int32_t message_style, bool can_buy, bool can_sell)
      : shop_items_(std::move(shop_items)), message_style_(message_style), can_buy_(can_buy), can_sell_(can_sell) {}

  SceneType scene_type() const override { return SceneType::Shop; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }
  std::uint8_t shop_result() const override { return transaction_made_ ? 1 : 0; }

  ShopMode mode() const { return mode_; }
  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<ShopMessageWindow>& message_window() const { return message_window_; }
  const std::optional<Window>& gold_window() const { return gold_window_; }
  const std::optional<ShopBuyWindow>& buy_window() const { return buy_window_; }
  const std::optional<ItemListWindow>& sell_window() const { return sell_window_; }
  const std::optional<ShopNumberWindow>& number_window() const { return number_window_; }
  const std::optional<ShopPartyWindow>& party_window() const { return party_window_; }
  const std::optional<ShopPossessionWindow>& possession_window() const { return possession_window_; }

 private:
  // BuySelect, BuyNumber, SellSelect or SellNumber with their windows.
  void set_mode(const runtime::GameParts& game, ShopMode mode);
  void enter_menu(const runtime::GameParts& game);
  // Bought or Sold: only the message and the gold stay.
  void show_deal(const runtime::GameParts& game, ShopMode mode);
  void update_buy_selection(const runtime::GameParts& game);
  // The party and possession windows show the item.
  void show_item(const runtime::GameParts& game, std::int32_t item_id);
  void set_help(const runtime::GameParts& game, const lcf::Item* item);
  void redraw_gold(const runtime::GameParts& game);
  void show_lists(bool buy, bool sell);
  void show_side_windows(bool shown);

  SceneAction update_mode(const runtime::GameParts& game);
  SceneAction buy_select(const runtime::GameParts& game);
  SceneAction sell_select(const runtime::GameParts& game);
  void choose_to_buy(const runtime::GameParts& game);
  void choose_to_sell(const runtime::GameParts& game);
  void update_number(const runtime::GameParts& game, ShopMode back);
  void buy(const runtime::GameParts& game);
  void sell(const runtime::GameParts& game);
  void wait_after_deal(const runtime::GameParts& game, ShopMode next);

  std::vector<std::int32_t> shop_items_;
  std::int32_t message_style_;
  bool can_buy_;
  bool can_sell_;
  std::optional<HelpWindow> help_window_;
  std::optional<ShopMessageWindow> message_window_;
  std::optional<Window> gold_window_;
  std::optional<ShopBuyWindow> buy_window_;
  std::optional<ItemListWindow> sell_window_;
  std::optional<ShopNumberWindow> number_window_;
  std::optional<ShopPartyWindow> party_window_;
  std::optional<ShopPossessionWindow> possession_window_;
  std::int32_t wait_counter_ = 0;
  bool transaction_made_ = false;
  ShopMode mode_ = ShopMode::Menu;
};

}  // namespace corvalen::scenes
