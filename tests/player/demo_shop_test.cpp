// The garden's people played from a new game on the fixed clock: the
// merchant's shop (a deal and none), the inn (a stay and a refusal) and
// the scribe who renames Brina; the screens on the way are pinned by the
// goldens of the scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/demo_player.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/map_scene/map_scene.hpp"
#include "scenes/shop/shop_scene.hpp"
#include "support/base/golden.hpp"

namespace corvalen::test {
namespace {

using scenes::ShopMode;

// A new game, the start's gifts given, the elder's "To the garden", then
// the party stands on the arrival cell.
void to_garden(DemoPlayer& demo) {
  demo.settle_on(SceneType::Title);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  demo.wait(10);
  tap(demo, {InputButton::DOWN, InputButton::DECISION});
  demo.wait(90);
  demo.press(InputButton::DECISION);
  demo.step_until([&] { return demo.game().map.player.map_id == demo::kGardenMapId; });
  demo.settle_on(SceneType::Map);
  demo.wait(10);
}

const scenes::MapScene& map_scene(DemoPlayer& demo) {
  return dynamic_cast<const scenes::MapScene&>(*demo.harness().player().scenes().top());
}
const scenes::ShopScene& shop_scene(DemoPlayer& demo) {
  return dynamic_cast<const scenes::ShopScene&>(*demo.harness().player().scenes().top());
}

// The map's message once it has typed out, its line and page ends left
// out.
std::string message_text(DemoPlayer& demo) {
  demo.wait(60);
  const auto& window = map_scene(demo).message_window();
  std::string text = window ? window->page_text : std::string();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\f')) text.pop_back();
  return text;
}

std::int32_t held(DemoPlayer& demo, std::int32_t item) { return runtime::party_item_count(demo.game().party, item); }

// Turns to the person and talks; the screen it opens comes up.
void talk(DemoPlayer& demo, InputButton towards, SceneType opens) {
  tap(demo, {towards, InputButton::DECISION});
  demo.settle_on(opens);
}

TEST(DemoShop, BuyTwoPotionsAndSellTheSwordThenLeaveWithoutADeal) {
  DemoPlayer demo;
  to_garden(demo);
  runtime::GameState& game = demo.game();
  ASSERT_EQ(game.party.gold, 500);
  ASSERT_EQ(held(demo, demo::kPotion), 3);

  talk(demo, InputButton::LEFT, SceneType::Shop);
  tap(demo, {InputButton::DECISION});
  ASSERT_EQ(shop_scene(demo).mode(), ShopMode::BuySelect);
  // The Sage Robe: Alex wears it, Brina could.
  tap(demo, {InputButton::DOWN, InputButton::DOWN, InputButton::DOWN});
  demo.wait(1);
  expect_golden(demo, "ShopBuyListPartyMarkers");

  tap(demo, {InputButton::UP, InputButton::UP, InputButton::UP, InputButton::DECISION, InputButton::RIGHT});
  ASSERT_EQ(shop_scene(demo).mode(), ShopMode::BuyNumber);
  EXPECT_EQ(shop_scene(demo).number_window()->count, 2);
  expect_golden(demo, "ShopQuantityAndTotal");
  tap(demo, {InputButton::DECISION});
  EXPECT_EQ(game.party.gold, 500 - 2 * demo::kPotionPrice);
  EXPECT_EQ(held(demo, demo::kPotion), 5);

  // Back to the menu, then sell: the inventory's third entry is the sword.
  tap(demo, {InputButton::CANCEL, InputButton::CANCEL, InputButton::DOWN, InputButton::DECISION});
  ASSERT_EQ(shop_scene(demo).mode(), ShopMode::SellSelect);
  // A sale goes by price: the weapon sells, the Bell, the Wing and the
  // Iron Sword, worth nothing, are greyed, usable or not.
  const scenes::ItemListWindow& sell_list = *shop_scene(demo).sell_window();
  EXPECT_TRUE(sell_list.is_enabled(game, demo::kSword));
  EXPECT_FALSE(sell_list.is_enabled(game, demo::kBell));
  demo.wait(1);
  expect_golden(demo, "ShopSellListByPrice");
  tap(demo, {InputButton::DOWN, InputButton::DECISION, InputButton::DECISION});
  EXPECT_EQ(shop_scene(demo).mode(), ShopMode::Sold);
  EXPECT_EQ(game.party.gold, 500 - 2 * demo::kPotionPrice + demo::kSwordPrice / 2);
  EXPECT_EQ(held(demo, demo::kSword), 0);
  tap(demo, {InputButton::CANCEL, InputButton::CANCEL, InputButton::CANCEL});
  demo.settle_on(SceneType::Map);
  EXPECT_EQ(message_text(demo), "Thank you!");
}

// Each answer of the merchant on a fresh game.
TEST(DemoShop, LeavingWithoutADeal) {
  DemoPlayer demo;
  to_garden(demo);
  talk(demo, InputButton::LEFT, SceneType::Shop);
  ASSERT_EQ(shop_scene(demo).mode(), ShopMode::Menu);
  tap(demo, {InputButton::CANCEL});
  demo.settle_on(SceneType::Map);
  EXPECT_EQ(message_text(demo), "Come again.");
  EXPECT_EQ(demo.game().party.gold, 500);
}

// The offer (its golden), then the answer given.
void inn_offer(DemoPlayer& demo, bool stay) {
  tap(demo, {InputButton::RIGHT, InputButton::DECISION});
  demo.wait(90);
  expect_golden(demo, "InnOfferWithGold");
  if (!stay) tap(demo, {InputButton::DOWN});
  demo.press(InputButton::DECISION);
}

TEST(DemoInn, AStayHealsForTwentyGoldWithTheInnMusicAndAFadeIn) {
  DemoPlayer demo;
  to_garden(demo);
  runtime::GameState& game = demo.game();
  game.actors[0].saved.current_sp = 7;
  ASSERT_EQ(game.actors[1].saved.current_hp, 50);
  inn_offer(demo, true);
  demo.step_until([&] { return game.graphics.transition.running(); });
  EXPECT_EQ(game.graphics.transition.frames, 35);
  EXPECT_EQ(game.party.gold, 500 - demo::kInnPrice);
  EXPECT_EQ(game.actors[1].saved.current_hp, 100);
  EXPECT_EQ(game.actors[0].saved.current_sp, 30);
  EXPECT_EQ(game.system.current_music.name, "Inn");
  demo.step_until([&] { return !game.graphics.transition.running(); });
  EXPECT_EQ(message_text(demo), "Good morning!");
}

TEST(DemoInn, ARefusalChangesNothing) {
  DemoPlayer demo;
  to_garden(demo);
  runtime::GameState& game = demo.game();
  const std::string music = game.system.current_music.name;
  inn_offer(demo, false);
  EXPECT_EQ(message_text(demo), "Another time, then.");
  EXPECT_FALSE(game.graphics.transition.running());
  EXPECT_EQ(game.party.gold, 500);
  EXPECT_EQ(game.actors[1].saved.current_hp, 50);
  EXPECT_EQ(game.system.current_music.name, music);
}

TEST(DemoScribe, RenamesBrinaAndTheNextMessageAndASaveKeepIt) {
  DemoPlayer demo;
  to_garden(demo);
  runtime::GameState& game = demo.game();

  talk(demo, InputButton::UP, SceneType::NameInput);
  // "Brina" goes, "B" from the letter page and "ä" from the symbols.
  for (int i = 0; i < 5; ++i) tap(demo, {InputButton::CANCEL});
  tap(demo, {InputButton::RIGHT, InputButton::DECISION});
  tap(demo, {InputButton::UP, InputButton::DECISION});
  tap(demo, {InputButton::UP, InputButton::UP, InputButton::UP, InputButton::RIGHT, InputButton::RIGHT,
             InputButton::RIGHT, InputButton::RIGHT, InputButton::DECISION});
  demo.wait(1);
  expect_golden(demo, "NameInputSymbolPage");
  tap(demo, {InputButton::DOWN, InputButton::DOWN, InputButton::DOWN, InputButton::RIGHT, InputButton::DECISION});
  demo.settle_on(SceneType::Map);
  EXPECT_EQ(game.actors[1].saved.name, "Bä");
  EXPECT_EQ(message_text(demo), "Bä it is.");

  const auto saved = demo.harness().player().save_game(1);
  ASSERT_TRUE(saved.has_value());
  game.actors[1].saved.name = "Brina";
  ASSERT_TRUE(demo.harness().player().load_game(*saved).has_value());
  EXPECT_EQ(demo.game().actors[1].saved.name, "Bä");
}

}  // namespace
}  // namespace corvalen::test
