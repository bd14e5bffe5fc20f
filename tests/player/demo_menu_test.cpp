// The demo's menus played from a new game on the fixed clock: Heal by Alex
// and a Potion on Brina, the Bell (its switch turns the bell tower's page
// on), a Wing to the garden, and the 2003 form's nine menu commands; the
// menu screens on the way are pinned by the goldens of the scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "player/demo_player.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/golden.hpp"
#include "scenes/menu/equip_scene.hpp"
#include "scenes/menu/menu_scene.hpp"

namespace corvalen::test {
namespace {

// A new game, the autorun's gifts given, then the main menu.
void open_menu(DemoPlayer& demo) {
  demo.settle_on(SceneType::Title);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  demo.wait(10);
  go(demo, {InputButton::CANCEL}, SceneType::Menu);
}

std::int32_t hp(DemoPlayer& demo, std::int32_t actor) {
  return demo.game().actors[static_cast<std::size_t>(actor - 1)].saved.current_hp;
}

TEST(DemoMenus, HealPotionBellAndWing) {
  DemoPlayer demo;
  open_menu(demo);
  runtime::GameState& game = demo.game();
  EXPECT_EQ(hp(demo, 2), 50);
  EXPECT_EQ(game.party.gold, 500);
  expect_golden(demo, "MainMenuOverDemo");

  // Skill, Alex, Heal on Brina: 30 HP for 3 SP (the robe halves 5).
  go(demo, {InputButton::DOWN, InputButton::DECISION, InputButton::DECISION}, SceneType::Skill);
  expect_golden(demo, "SkillListHalfCost");
  go(demo, {InputButton::DECISION}, SceneType::ActorTarget);
  tap(demo, {InputButton::DOWN, InputButton::DECISION});
  EXPECT_EQ(hp(demo, 2), 80);
  EXPECT_EQ(game.actors[0].saved.current_sp, 27);
  go(demo, {InputButton::CANCEL}, SceneType::Skill);
  go(demo, {InputButton::CANCEL}, SceneType::Menu);
  go(demo, {InputButton::CANCEL}, SceneType::Menu);

  // Item, a Potion on Brina.
  go(demo, {InputButton::UP, InputButton::DECISION}, SceneType::Item);
  expect_golden(demo, "ItemListWithDescription");
  go(demo, {InputButton::DECISION}, SceneType::ActorTarget);
  tap(demo, {InputButton::DOWN, InputButton::DECISION});
  EXPECT_EQ(hp(demo, 2), 100);
  EXPECT_EQ(runtime::party_item_count(game.party, demo::kPotion), 2);

  // The Tonic (second entry) reaches the whole party.
  go(demo, {InputButton::CANCEL}, SceneType::Item);
  go(demo, {InputButton::RIGHT, InputButton::DECISION}, SceneType::ActorTarget);
  expect_golden(demo, "ActorTargetWholeParty");
  go(demo, {InputButton::CANCEL}, SceneType::Item);

  // The Bell (fourth entry): the menu closes and the bell tower shows.
  go(demo, {InputButton::DOWN, InputButton::DECISION}, SceneType::Map);
  EXPECT_TRUE(game.switches.get(demo::kBellSwitch));
  demo.wait(2);
  const runtime::GameEvent* tower = game.map.find_event(5);
  ASSERT_NE(tower, nullptr);
  ASSERT_TRUE(tower->active_page.has_value());
  EXPECT_EQ(tower->page()->character_name, "hero");
  EXPECT_EQ(tower->page()->character_index, demo::kBellTowerCharacter);

  // A Wing (now the fourth entry) to the garden: no transition, one left.
  go(demo, {InputButton::CANCEL}, SceneType::Menu);
  go(demo, {InputButton::DECISION}, SceneType::Item);
  go(demo, {InputButton::DOWN, InputButton::RIGHT, InputButton::DECISION}, SceneType::Teleport);
  expect_golden(demo, "TeleportDestinations");
  tap(demo, {InputButton::RIGHT, InputButton::DECISION});
  demo.step_until([&] { return game.map.player.map_id == demo::kGardenMapId; });
  EXPECT_FALSE(game.graphics.transition.running());
  EXPECT_EQ(game.map.player.position_x, demo::kGardenX);
  EXPECT_EQ(game.map.player.position_y, demo::kGardenY);
  EXPECT_EQ(runtime::party_item_count(game.party, demo::kWing), 1);
  EXPECT_EQ(demo.harness().scene_types().back(), static_cast<std::uint8_t>(SceneType::Map));
}

TEST(DemoMenus, The2003FormListsNineCommands) {
  DemoPlayer demo(true);
  open_menu(demo);
  const auto* menu = dynamic_cast<const scenes::MenuScene*>(demo.harness().player().scenes().top());
  ASSERT_NE(menu, nullptr);
  expect_golden(demo, "MainMenuRpg2003Commands");
  EXPECT_EQ(menu->command_window()->commands,
            (std::vector<std::string>{"Item", "Skill", "Equip", "Status", "Row", "Order", "Active", "Save",
                                      "Quit Game"}));
}

}  // namespace
}  // namespace corvalen::test

namespace corvalen::test {
namespace {

// The 2003 form: the Iron Sword on Alex (its preview), his status, Brina
// put first, then End Game and Yes back to the title.
TEST(DemoMenus, EquipStatusOrderAndEndGame) {
  DemoPlayer demo(true);
  open_menu(demo);
  runtime::GameState& game = demo.game();

  go(demo, {InputButton::DOWN, InputButton::DOWN, InputButton::DECISION, InputButton::DECISION}, SceneType::Equip);
  tap(demo, {InputButton::DECISION, InputButton::RIGHT});
  expect_golden(demo, "EquipPreviewBetterWeapon");
  tap(demo, {InputButton::DECISION});
  EXPECT_EQ(game.actors[0].saved.equipped[0], demo::kIronSword);
  EXPECT_EQ(runtime::party_item_count(game.party, demo::kIronSword), 0);

  // Back to the menu's member choice, then to its commands.
  go(demo, {InputButton::CANCEL}, SceneType::Menu);
  go(demo, {InputButton::CANCEL}, SceneType::Menu);
  go(demo, {InputButton::DOWN, InputButton::DECISION, InputButton::DECISION}, SceneType::Status);
  expect_golden(demo, "StatusRpg2003");

  // Order: Brina, then Alex, then Yes.
  go(demo, {InputButton::CANCEL}, SceneType::Menu);
  go(demo, {InputButton::CANCEL}, SceneType::Menu);
  go(demo, {InputButton::DOWN, InputButton::DOWN, InputButton::DECISION}, SceneType::Order);
  tap(demo, {InputButton::DOWN, InputButton::DECISION, InputButton::UP, InputButton::DECISION});
  expect_golden(demo, "OrderConfirmYesNo");
  go(demo, {InputButton::DECISION}, SceneType::Menu);
  EXPECT_EQ(game.party.party, (std::vector<std::int16_t>{2, 1}));
  EXPECT_EQ(game.map.player.sprite_id, 1);

  go(demo, {InputButton::DOWN, InputButton::DOWN, InputButton::DOWN, InputButton::DECISION}, SceneType::EndGame);
  expect_golden(demo, "EndGameQuestion");
  go(demo, {InputButton::UP, InputButton::DECISION}, SceneType::Title);
  EXPECT_EQ(demo.harness().scene_types(), std::vector<std::uint8_t>{static_cast<std::uint8_t>(SceneType::Title)});
}

// The 2000 menu offers no Status: game code pushes it.
TEST(DemoMenus, StatusPushedIn2000) {
  DemoPlayer demo;
  open_menu(demo);
  demo.game().pending_scene_action = runtime::scene_actions::Push{runtime::scene_requests::Status{}};
  demo.settle_on(SceneType::Status);
  expect_golden(demo, "StatusRpg2000");
}

TEST(DemoMenus, EndGameWithoutTitleScreenStartsANewGame) {
  DemoPlayer demo;
  open_menu(demo);
  runtime::GameState& game = demo.game();
  game.title_screen_enabled = false;
  // The 2000 menu: Item, Skill, Equip, Save, Quit Game.
  go(demo, {InputButton::UP, InputButton::DECISION}, SceneType::EndGame);
  go(demo, {InputButton::UP, InputButton::DECISION}, SceneType::Map);
  EXPECT_EQ(demo.harness().scene_types(), std::vector<std::uint8_t>{static_cast<std::uint8_t>(SceneType::Map)});
  EXPECT_EQ(game.party.gold, 0);
}

}  // namespace
}  // namespace corvalen::test

namespace corvalen::test {
namespace {

// The status window's texts by row (the top of their glyphs), left to
// right: each row of parameters is its label, its value and, with the
// preview, the arrow and the preview value.
std::map<float, std::vector<const scenes::GlyphRun*>> rows_of_text(const scenes::Window& window) {
  std::map<float, std::vector<const scenes::GlyphRun*>> rows;
  for (const scenes::GlyphRun& run : window.glyph_runs) {
    if (!run.clusters.empty()) rows[run.clusters.front().y].push_back(&run);
  }
  for (auto& [y, row] : rows) {
    std::ranges::sort(row, {}, [](const scenes::GlyphRun* run) { return run->clusters.front().x; });
  }
  return rows;
}

float left_of(const scenes::GlyphRun& run) { return run.clusters.front().x; }
float right_of(const scenes::GlyphRun& run) { return run.clusters.back().x + run.clusters.back().w; }

// The equip screen with the agility term of a translation: the Iron
// Sword's preview of Alex. A term of ten letters moves the columns right
// and shows whole; one too long for the window is cut short before its
// value. No label runs into its value and nothing leaves the window.
TEST(DemoMenus, EquipColumnsMakeRoomForLongTerms) {
  struct Case {
    const char* agility;
    bool whole;
    const char* golden;
  };
  for (const Case c : {Case{"Wendigkeit", true, "EquipStatusTenLetterTerm"},
                       Case{"Beweglichkeitswert", false, nullptr}}) {
    SCOPED_TRACE(c.agility);
    DemoPlayer demo;
    open_menu(demo);
    demo.game().database.terms.agility = c.agility;
    go(demo, {InputButton::DOWN, InputButton::DOWN, InputButton::DECISION, InputButton::DECISION}, SceneType::Equip);
    tap(demo, {InputButton::DECISION, InputButton::RIGHT});
    const auto* equip = dynamic_cast<const scenes::EquipScene*>(demo.harness().player().scenes().top());
    ASSERT_NE(equip, nullptr);
    const scenes::EquipStatusWindow& status = *equip->status_window();
    ASSERT_TRUE(status.show_preview);

    const auto rows = rows_of_text(status);
    // The name, then the four parameters.
    ASSERT_EQ(rows.size(), 5u);
    for (auto row = std::next(rows.begin()); row != rows.end(); ++row) {
      const std::vector<const scenes::GlyphRun*>& texts = row->second;
      ASSERT_EQ(texts.size(), 4u);
      EXPECT_LE(right_of(*texts[0]), left_of(*texts[1])) << texts[0]->text << " runs into " << texts[1]->text;
      EXPECT_GE(left_of(*texts[0]), 0.0f);
      EXPECT_LE(right_of(*texts.back()), static_cast<float>(status.contents->width())) << texts.back()->text;
    }
    const std::string shown = rows.rbegin()->second.front()->text;
    if (c.whole) {
      EXPECT_EQ(shown, c.agility);
    } else {
      EXPECT_LT(shown.size(), std::string(c.agility).size());
      EXPECT_EQ(std::string(c.agility).substr(0, shown.size()), shown);
    }
    if (c.golden) expect_golden(demo, c.golden);
  }
}

}  // namespace
}  // namespace corvalen::test
