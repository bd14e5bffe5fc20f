/*
 * Plays visits to a shop one frame at a time and checks the mode, the windows, the gold, the items
 * held and the sounds. A case usually sets prices and items first, then starts a shop, whose
 * starting sounds are dropped, so that take_sounds tells just what the buttons caused. Each
 * press_on, hold_on or idle is one update of the scene. Cases run on a ShopScreen of their own
 * with 500 gold, so nothing carries over from one to the next.
 */
#include "scenes/shop/shop_scene.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "runtime/base/engine_rules.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/shop/shop_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;
using test::item::kPotion;
using test::item::kStone;
using test::item::kTonic;
using test::shows;
using test::ShopScreen;
using Sounds = std::vector<std::string>;

bool pops(const SceneAction& action) { return std::holds_alternative<actions::Pop>(action); }

std::int32_t held(ShopScreen& screen, std::int32_t id) { return runtime::party_item_count(screen.game().party, id); }

// From the menu of a shop, the buy list with the cursor on row `row`, then
// the quantity.
void choose_to_buy(ShopScreen& screen, ShopScene& shop, std::int32_t row) {
  // The menu cursor must still be on its first entry, Buy, and the list cursor on row 0; the rows
  // are counted from there.
  screen.press_on(shop, InputButton::DECISION);
  // A failed ASSERT leaves only this function, so the calling case goes on after it.
  ASSERT_EQ(shop.mode(), ShopMode::BuySelect);
  // Moving needs only a repeated button, so held frames step the cursor without a new press.
  for (std::int32_t i = 0; i < row; ++i) screen.hold_on(shop, InputButton::DOWN);
  screen.press_on(shop, InputButton::DECISION);
  ASSERT_EQ(shop.mode(), ShopMode::BuyNumber);
}

TEST(ShopScene, BuyingSellingAndLeaving) {
  test::run_shop_cases({
      {"a buy-only shop starts in its list with the first item's help and leaves on CANCEL",
       [](ShopScreen& screen) {
         auto shop = screen.shop({kTonic, kPotion}, true, false);
         EXPECT_EQ(shop->mode(), ShopMode::BuySelect);
         EXPECT_EQ(shop->help_window()->text, "Tonic description");
         EXPECT_EQ(shop->party_window()->item_id, kTonic);
         EXPECT_TRUE(shop->buy_window()->visible && shop->buy_window()->active);
         // Text, x, y and colour of one drawn run; in these cases colour 0 is the normal text and
         // 3 the greyed one.
         EXPECT_TRUE(shows(*shop->message_window(), {"Buy what?", 0, 2, 0}));
         EXPECT_TRUE(pops(screen.press_on(*shop, InputButton::CANCEL)));
         EXPECT_EQ(screen.take_sounds(), Sounds{"cancel"});
       }},
      {"a sell-only shop starts in the inventory and leaves on CANCEL",
       [](ShopScreen& screen) {
         screen.give(kStone, 1);
         auto shop = screen.shop({kPotion}, false, true);
         EXPECT_EQ(shop->mode(), ShopMode::SellSelect);
         EXPECT_EQ(shop->sell_window()->index, 0);
         EXPECT_FALSE(shop->party_window()->visible);
         EXPECT_FALSE(shop->buy_window()->visible);
         EXPECT_TRUE(pops(screen.press_on(*shop, InputButton::CANCEL)));
       }},
      {"neither buying nor selling: both greyed and refused, leaving works",
       [](ShopScreen& screen) {
         auto shop = screen.shop({kPotion}, false, false);
         EXPECT_EQ(shop->mode(), ShopMode::Menu);
         const Window& message = *shop->message_window();
         EXPECT_TRUE(shows(message, {"Greeting", 0, 2, 0}));
         EXPECT_TRUE(shows(message, {"Buy", 12, 18, 3}));
         EXPECT_TRUE(shows(message, {"Sell", 12, 34, 3}));
         EXPECT_TRUE(shows(message, {"Leave", 12, 50, 0}));
         EXPECT_FALSE(pops(screen.press_on(*shop, InputButton::DECISION)));
         screen.hold_on(*shop, InputButton::DOWN);
         // The greeting takes the line at y 0, so the entries start at y 16, 32 and 48, with their
         // text 2 pixels lower; one step down is Sell at y 32.
         EXPECT_EQ(shop->message_window()->cursor_rect, (gfx::PixelRect{0, 32, 304, 16}));
         EXPECT_FALSE(pops(screen.press_on(*shop, InputButton::DECISION)));
         EXPECT_EQ(shop->mode(), ShopMode::Menu);
         screen.hold_on(*shop, InputButton::DOWN);
         EXPECT_TRUE(pops(screen.press_on(*shop, InputButton::DECISION)));
         // Five frames since the start: Buy refused, a step, Sell refused, a step, Leave taken.
         EXPECT_EQ(screen.take_sounds(), (Sounds{"buzzer", "cursor", "buzzer", "cursor", "decision"}));
         EXPECT_EQ(shop->shop_result(), 0);
       }},
      {"CANCEL in the menu leaves with the cancel sound",
       [](ShopScreen& screen) {
         auto shop = screen.shop({kPotion});
         EXPECT_TRUE(pops(screen.press_on(*shop, InputButton::CANCEL)));
         EXPECT_EQ(screen.take_sounds(), Sounds{"cancel"});
       }},
      {"price 0: as many as there is room for, a total of 0, free, and never sellable",
       [](ShopScreen& screen) {
         screen.give(kPotion, 9);
         auto shop = screen.shop({kPotion});
         choose_to_buy(screen, *shop, 0);
         // Price 0 sets no bound from the gold, which leaves the room alone: 99 - 9 = 90.
         EXPECT_EQ(shop->number_window()->max_count, 90);
         EXPECT_TRUE(shows(*shop->number_window(), {"0", 156, 64, 0}));
         screen.press_on(*shop, InputButton::DECISION);
         EXPECT_EQ(screen.game().party.gold, 500);
         // The count starts at 1: 9 + 1 = 10.
         EXPECT_EQ(held(screen, kPotion), 10);
         // The first CANCEL only ends the purchased text; the second leaves the list for the menu.
         screen.press_on(*shop, InputButton::CANCEL);
         screen.press_on(*shop, InputButton::CANCEL);
         ASSERT_EQ(shop->mode(), ShopMode::Menu);
         screen.hold_on(*shop, InputButton::DOWN);
         screen.press_on(*shop, InputButton::DECISION);
         ASSERT_EQ(shop->mode(), ShopMode::SellSelect);
         screen.take_sounds();
         screen.press_on(*shop, InputButton::DECISION);
         EXPECT_EQ(shop->mode(), ShopMode::SellSelect);
         EXPECT_EQ(screen.take_sounds(), Sounds{"buzzer"});
       }},
      {"gold 150, price 40, 97 held of 99: two at most",
       [](ShopScreen& screen) {
         screen.price(kPotion, 40);
         screen.give(kPotion, 97);
         screen.game().party.gold = 150;
         auto shop = screen.shop({kPotion});
         choose_to_buy(screen, *shop, 0);
         // The gold would reach for 150 / 40 = 3, but there is room for 99 - 97 = 2, and the
         // smaller bound counts.
         EXPECT_EQ(shop->number_window()->max_count, 2);
         // A step of ten from 1 would be 11; it stops at the bound of 2 and still moves. Then 2 x
         // 40 leaves 150 - 80 = 70.
         screen.hold_on(*shop, InputButton::UP);
         EXPECT_EQ(shop->number_window()->count, 2);
         screen.press_on(*shop, InputButton::DECISION);
         EXPECT_EQ(screen.game().party.gold, 70);
         EXPECT_EQ(held(screen, kPotion), 99);
       }},
      {"an unknown id, an item too dear and one held at the most are refused",
       [](ShopScreen& screen) {
         // One more than the 500 gold the party starts with, so just too dear.
         screen.price(kTonic, 501);
         screen.give(kPotion, 99);
         auto shop = screen.shop({999, kTonic, kPotion}, true, false);
         for (int row = 0; row < 3; ++row) {
           // Drops the cursor sound of the step at the end of the round before.
           screen.take_sounds();
           screen.press_on(*shop, InputButton::DECISION);
           EXPECT_EQ(shop->mode(), ShopMode::BuySelect) << row;
           EXPECT_EQ(screen.take_sounds(), Sounds{"buzzer"}) << row;
           screen.hold_on(*shop, InputButton::DOWN);
         }
       }},
      {"selling at price 7 pays 3 a piece",
       [](ShopScreen& screen) {
         screen.price(kStone, 7);
         screen.give(kStone, 4);
         auto shop = screen.shop({}, false, true);
         screen.press_on(*shop, InputButton::DECISION);
         ASSERT_EQ(shop->mode(), ShopMode::SellNumber);
         // Half the price, rounded down: 7 / 2 = 3.
         EXPECT_EQ(shop->number_window()->price, 3);
         EXPECT_EQ(shop->number_window()->max_count, 4);
         EXPECT_EQ(shop->party_window()->item_id, kStone);
         EXPECT_TRUE(shop->party_window()->visible);
         screen.hold_on(*shop, InputButton::RIGHT);
         screen.press_on(*shop, InputButton::DECISION);
         EXPECT_EQ(shop->mode(), ShopMode::Sold);
         EXPECT_TRUE(shows(*shop->message_window(), {"Sold", 0, 2, 0}));
         // RIGHT made the count 2, so 500 + 2 x 3 = 506, and 2 of the 4 stones are left.
         EXPECT_EQ(screen.game().party.gold, 506);
         EXPECT_EQ(held(screen, kStone), 2);
         EXPECT_EQ(shop->shop_result(), 1);
         screen.press_on(*shop, InputButton::CANCEL);
         EXPECT_EQ(shop->mode(), ShopMode::SellSelect);
       }},
      {"the purchased text stays 60 updates or until a key, then the list in the new colours; the regreeting",
       [](ShopScreen& screen) {
         screen.price(kPotion, 300);
         auto shop = screen.shop({kPotion});
         EXPECT_TRUE(shows(*shop->buy_window(), {"300", 150, 2, 0}));
         choose_to_buy(screen, *shop, 0);
         screen.press_on(*shop, InputButton::DECISION);
         ASSERT_EQ(shop->mode(), ShopMode::Bought);
         EXPECT_TRUE(shows(*shop->message_window(), {"Purchased", 0, 2, 0}));
         EXPECT_FALSE(shop->party_window()->visible);
         EXPECT_EQ(screen.game().party.gold, 200);
         // 59 updates leave the text up; the idle one after the loop is the 60th and ends it.
         for (int frame = 1; frame < 60; ++frame) screen.idle(*shop);
         EXPECT_EQ(shop->mode(), ShopMode::Bought);
         screen.idle(*shop);
         EXPECT_EQ(shop->mode(), ShopMode::BuySelect);
         // 200 gold are left against a price of 300, so the list must be drawn anew after the
         // deal, with name and price greyed.
         EXPECT_EQ(test::text_of(*shop->buy_window(), "300")->colour, 3);
         EXPECT_EQ(test::text_of(*shop->buy_window(), "Potion")->colour, 3);
         // A key ends the wait at once.
         screen.price(kPotion, 100);
         // The lowered price counts at once: 100 against the 200 gold left, so the item greyed a
         // moment ago can be bought.
         screen.press_on(*shop, InputButton::DECISION);
         screen.press_on(*shop, InputButton::DECISION);
         ASSERT_EQ(shop->mode(), ShopMode::Bought);
         // This CANCEL is used up by ending the text, so a second one is needed to reach the menu.
         screen.press_on(*shop, InputButton::CANCEL);
         EXPECT_EQ(shop->mode(), ShopMode::BuySelect);
         screen.press_on(*shop, InputButton::CANCEL);
         EXPECT_EQ(shop->mode(), ShopMode::Menu);
         EXPECT_TRUE(shows(*shop->message_window(), {"Regreeting", 0, 2, 0}));
       }},
      {"quantities step by one and by ten: 11 down to 1, 12 down to 2, 95 up to 99",
       [](ShopScreen& screen) {
         auto shop = screen.shop({kPotion});
         choose_to_buy(screen, *shop, 0);
         const ShopNumberWindow& n = *shop->number_window();
         // The potion costs 0 here and none are held, so only the limit of 99 bounds the count.
         ASSERT_EQ(n.max_count, 99);
         screen.hold_on(*shop, InputButton::UP);
         EXPECT_EQ(n.count, 11);
         screen.hold_on(*shop, InputButton::DOWN);
         EXPECT_EQ(n.count, 1);
         screen.hold_on(*shop, InputButton::DOWN);
         screen.hold_on(*shop, InputButton::LEFT);
         EXPECT_EQ(n.count, 1);
         screen.hold_on(*shop, InputButton::UP);
         screen.hold_on(*shop, InputButton::RIGHT);
         EXPECT_EQ(n.count, 12);
         EXPECT_TRUE(shows(n, {"12", 156, 32, 0}));
         screen.hold_on(*shop, InputButton::DOWN);
         EXPECT_EQ(n.count, 2);
         // From 2, nine tens make 92 and three ones 95, near enough to 99 that the next ten is cut
         // short.
         for (int i = 0; i < 9; ++i) screen.hold_on(*shop, InputButton::UP);
         screen.hold_on(*shop, InputButton::RIGHT);
         screen.hold_on(*shop, InputButton::RIGHT);
         screen.hold_on(*shop, InputButton::RIGHT);
         EXPECT_EQ(n.count, 95);
         screen.take_sounds();
         screen.hold_on(*shop, InputButton::UP);
         EXPECT_EQ(n.count, 99);
         screen.hold_on(*shop, InputButton::UP);
         screen.hold_on(*shop, InputButton::RIGHT);
         EXPECT_EQ(n.count, 99);
         // One sound for the step from 95 to 99; the two tries at the bound change nothing and
         // stay silent.
         EXPECT_EQ(screen.take_sounds(), Sounds{"cursor"});
         screen.press_on(*shop, InputButton::CANCEL);
         EXPECT_EQ(shop->mode(), ShopMode::BuySelect);
       }},
      {"shop_result: 0 without a deal, 1 after one even when left from the menu",
       [](ShopScreen& screen) {
         screen.price(kPotion, 10);
         auto shop = screen.shop({kPotion});
         EXPECT_EQ(shop->shop_result(), 0);
         choose_to_buy(screen, *shop, 0);
         screen.press_on(*shop, InputButton::DECISION);
         // Here DECISION only ends the purchased text; it buys nothing more.
         screen.press_on(*shop, InputButton::DECISION);
         screen.press_on(*shop, InputButton::CANCEL);
         ASSERT_EQ(shop->mode(), ShopMode::Menu);
         EXPECT_TRUE(pops(screen.press_on(*shop, InputButton::CANCEL)));
         EXPECT_EQ(shop->shop_result(), 1);
       }},
      {"1,000,000,000 x 5 shows 2,147,483,647 and sells up to a raised gold limit",
       [](ShopScreen& screen) {
         screen.limits().set(runtime::LimitKind::Gold, INT32_MAX);
         // Sells at half, 1,000,000,000. Five pieces make 5,000,000,000, beyond 32 bits, so the
         // total shown stops at 2,147,483,647.
         screen.price(kStone, 2'000'000'000);
         screen.give(kStone, 5);
         auto shop = screen.shop({}, false, true);
         screen.press_on(*shop, InputButton::DECISION);
         for (int i = 0; i < 4; ++i) screen.hold_on(*shop, InputButton::RIGHT);
         ASSERT_EQ(shop->number_window()->count, 5);
         EXPECT_TRUE(test::text_of(*shop->number_window(), "2147483647").has_value());
         screen.press_on(*shop, InputButton::DECISION);
         EXPECT_EQ(screen.game().party.gold, INT32_MAX);
       }},
      {"a negative price buys as computed, without overflow",
       [](ShopScreen& screen) {
         // The negated value does not fit in a signed 32-bit integer, so plain 32-bit sums would
         // overflow.
         screen.price(kPotion, INT32_MIN);
         screen.limits().set(runtime::LimitKind::Gold, INT32_MAX);
         auto shop = screen.shop({kPotion});
         choose_to_buy(screen, *shop, 0);
         // A price below 0 cannot use up the gold, so the room of 99 is the bound.
         EXPECT_EQ(shop->number_window()->max_count, 99);
         screen.hold_on(*shop, InputButton::UP);
         screen.press_on(*shop, InputButton::DECISION);
         // Paying less than nothing adds gold: 500 + 11 x 2,147,483,648 is far past the limit and
         // is cut to it.
         EXPECT_EQ(screen.game().party.gold, INT32_MAX);
         EXPECT_EQ(held(screen, kPotion), 11);
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
