/*
 * Checks what DECISION does for each kind of item: the action handed back, whether the item is
 * spent, and what changes in the game. A case gives the items first and then calls use, which
 * opens the screen, sets the cursor and returns the action of one update. The action either closes
 * the menu down to the map, pushes another scene with a request that names the item, or is None
 * together with the buzzer. Switches, the pending teleport and the inventory are then read from
 * the game.
 */
#include "scenes/menu/item_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_targets.hpp"
#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
namespace item = corvalen::test::menu_item;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::pops_to_map;
using test::press;
using test::run_cases;

// Throws std::bad_cast if the opened scene is not the item screen.
ItemScene& as_items(const std::unique_ptr<Scene>& scene) { return dynamic_cast<ItemScene&>(*scene); }

// Opens the item screen with the cursor on the item and presses DECISION.
SceneAction use(MenuScreen& screen, std::unique_ptr<Scene>& scene, std::int32_t item_id) {
  // Stored through the caller's pointer so that the scene outlives this call. A scene left from an
  // earlier use is replaced.
  scene = screen.open(requests::Item{});
  // The scene hands out its window as const; the cast lets the helper set the cursor directly
  // instead of walking there with the arrow buttons.
  ItemListWindow& list = const_cast<ItemListWindow&>(*as_items(scene).item_window());
  const auto at = std::ranges::find(list.items, item_id);
  // The item must have been given before the call, as the screen lists what the party holds when
  // it opens.
  EXPECT_NE(at, list.items.end());
  list.index = static_cast<std::int32_t>(at - list.items.begin());
  // Drops earlier sounds, also those of a previous use, so that only this DECISION is heard.
  screen.take_sounds();
  screen.press({InputButton::DECISION});
  return scene->update(screen.game());
}

TEST(ItemScene, UsingItems) {
  run_cases({
      {"an empty inventory has no cursor and buzzes",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::Item{});
         EXPECT_EQ(as_items(scene).item_window()->index, -1);
         screen.press({InputButton::DECISION});
         EXPECT_TRUE(std::holds_alternative<actions::None>(scene->update(screen.game())));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
       }},
      {"a switch item turns its switch on, is spent and closes the menu at once",
       [](MenuScreen& screen) {
         screen.give(item::kBell, 1);
         // Cleared first, so that finding it set below proves the switch item asked for the
         // refresh.
         screen.game().map.need_refresh = false;
         std::unique_ptr<Scene> scene;
         EXPECT_TRUE(pops_to_map(use(screen, scene, item::kBell)));
         EXPECT_TRUE(screen.game().switches.get(corvalen::test::kBellSwitch));
         EXPECT_TRUE(screen.game().map.need_refresh);
         // One was given, so spending it leaves none.
         EXPECT_EQ(runtime::party_item_count(screen.game().party, item::kBell), 0);
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});
       }},
      {"an escape item without a target goes to the target screen",
       [](MenuScreen& screen) {
         screen.give(item::kSmoke, 1);
         std::unique_ptr<Scene> scene;
         const SceneAction action = use(screen, scene, item::kSmoke);
         const auto* push = std::get_if<actions::Push>(&action);
         ASSERT_NE(push, nullptr);
         const auto* target = std::get_if<requests::ActorTarget>(&push->request);
         ASSERT_NE(target, nullptr);
         EXPECT_EQ(target->item_id, item::kSmoke);
         // The request can name an item or a skill; 0 here means that no skill is involved.
         EXPECT_EQ(target->skill_id, 0);
         // With no target set, nothing may travel yet and the choice is left to the pushed scene.
         EXPECT_FALSE(screen.game().pending_teleport.pending);
       }},
      {"an escape item with a target travels there and turns its switch on",
       [](MenuScreen& screen) {
         screen.give(item::kSmoke, 2);
         // Map 2 at x 3 and y 4, with switch 15 to be turned on at the escape.
         screen.game().targets.set_escape_target(2, 3, 4, true, 15);
         std::unique_ptr<Scene> scene;
         EXPECT_TRUE(pops_to_map(use(screen, scene, item::kSmoke)));
         const runtime::PendingTeleport& teleport = screen.game().pending_teleport;
         EXPECT_EQ(teleport, (runtime::PendingTeleport{.map_id = 2, .x = 3, .y = 4, .direction = -1, .mode = 2,
                                                       .by_main = false, .pending = true}));
         EXPECT_TRUE(screen.game().switches.get(15));
         // Two were given and one is left, so a single use spends exactly one.
         EXPECT_EQ(runtime::party_item_count(screen.game().party, item::kSmoke), 1);
       }},
      {"a teleport item opens the destinations with its negated id",
       [](MenuScreen& screen) {
         const runtime::GameParts& game = screen.game();
         // Records are stored at id - 1: item 12 is at index 11 and skill 40 at index 39.
         game.database.items[11].type = 9;
         game.database.items[11].skill_id = 40;
         // The skill list has to reach 40 entries before index 39 is written.
         game.database.skills.resize(40);
         game.database.skills[39].id = 40;
         game.database.skills[39].type = 1;
         screen.give(12, 1);
         std::unique_ptr<Scene> scene;
         const SceneAction action = use(screen, scene, 12);
         const auto* push = std::get_if<actions::Push>(&action);
         ASSERT_NE(push, nullptr);
         const auto* teleport = std::get_if<requests::Teleport>(&push->request);
         ASSERT_NE(teleport, nullptr);
         // The minus sign marks the user as an item, so 12 cannot be taken for an actor's id.
         EXPECT_EQ(teleport->user, -12);
         EXPECT_EQ(teleport->skill_id, 40);
       }},
      {"medicine is never refused outside battle; plain items and equipment are",
       [](MenuScreen& screen) {
         screen.give(item::kPotion, 1);
         screen.give(item::kStone, 1);
         screen.give(item::kCharm, 1);
         std::unique_ptr<Scene> scene;
         EXPECT_TRUE(std::holds_alternative<actions::Push>(use(screen, scene, item::kPotion)));
         for (const std::int32_t refused : {item::kStone, item::kCharm}) {
           EXPECT_TRUE(std::holds_alternative<actions::None>(use(screen, scene, refused)));
           // Each use drops the sounds before its DECISION, so a single buzzer is expected for
           // each item. The id is printed to tell which one failed.
           EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"}) << refused;
         }
       }},
      {"moving the cursor shows the new description at once",
       [](MenuScreen& screen) {
         screen.give(item::kPotion, 1);
         screen.give(item::kTonic, 1);
         auto scene = screen.open(requests::Item{});
         // The cursor starts on the first item, so its description is there before any button.
         EXPECT_EQ(as_items(scene).help_window()->text, "Potion description");
         screen.press({InputButton::RIGHT});
         // This one update has to move the cursor and change the help text; a text that followed a
         // frame later would still describe the potion.
         scene->update(screen.game());
         EXPECT_EQ(as_items(scene).help_window()->text, "Tonic description");
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
