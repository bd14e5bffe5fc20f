/*
 * Opens the screen that uses an item or a skill on party members, presses buttons on it and checks
 * HP, SP, item counts, sounds and the returned actions. Each case is a title and a function that
 * gets a menu screen, which opens scenes by request and collects the sounds played. Cases that
 * check sounds empty the collection before the press under test, so that opening the scene or
 * moving the cursor does not count.
 */
#include "scenes/menu/actor_target_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "runtime/actors/game_actor.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/menu/item_scene.hpp"
#include "scenes/menu/menu_screen.hpp"
#include "scenes/windows/menu_status.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
namespace item = corvalen::test::menu_item;
namespace skill = corvalen::test::menu_skill;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::pops_to_map;
using test::press;
using test::run_cases;
using test::shows;

// The cast to a reference throws if the scene is of another type, so a wrong scene fails at once
// instead of giving a null pointer. The unique_ptr keeps ownership, so the result must not outlive
// it.
ActorTargetScene& as_target(const std::unique_ptr<Scene>& scene) { return dynamic_cast<ActorTargetScene&>(*scene); }

TEST(ActorTargetScene, ItemsAndSkillsOnMembers) {
  run_cases({
      {"a whole-party item holds its cursor around everyone and heals all with one use",
       [](MenuScreen& screen) {
         screen.give(item::kTonic, 2);
         screen.actor(1).saved.current_hp = 10;
         screen.actor(2).saved.current_hp = 20;
         auto scene = screen.open(requests::ActorTarget{.member_index = 0, .item_id = item::kTonic});
         const TargetStatusWindow& targets = *as_target(scene).target_window();
         // The cursor is 184 - 68 = 116 wide and 58 * 2 - 10 = 106 high, one frame around both
         // members instead of one around a single row.
         EXPECT_EQ(targets.cursor_rect, (gfx::PixelRect{52, 0, 184 - 68, 58 * 2 - 10}));
         press(screen, *scene, InputButton::DOWN);
         // DOWN must not turn the whole-party choice into a single member.
         EXPECT_EQ(targets.index, kWholePartyIndex);
         screen.take_sounds();
         // One press heals both members by 30, from 10 to 40 and from 20 to 50, but takes a single
         // tonic. One is left, so the screen stays open.
         EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(screen.actor(1).saved.current_hp, 40);
         EXPECT_EQ(screen.actor(2).saved.current_hp, 50);
         EXPECT_EQ(runtime::party_item_count(screen.game().party, item::kTonic), 1);
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"item"});
       }},
      {"the last piece closes the screen and the item list loses it",
       [](MenuScreen& screen) {
         screen.give(item::kPotion, 1);
         screen.give(item::kStone, 1);
         screen.actor(2).saved.current_hp = 10;
         // The item list is opened first and kept alive under the target screen, so it still lists
         // the potion when the last one is used.
         auto items = screen.open(requests::Item{});
         auto scene = screen.open(requests::ActorTarget{.member_index = 0, .item_id = item::kPotion});
         press(screen, *scene, InputButton::DOWN);
         screen.take_sounds();
         // The potion heals member 2 from 10 to 60. None is left afterwards, so the press returns
         // a pop instead of keeping the screen open.
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(screen.actor(2).saved.current_hp, 60);
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"item"});
         // The list drops the used-up potion when it resumes, which leaves only the stone.
         items->resume(screen.game(), SceneType::ActorTarget);
         EXPECT_EQ(dynamic_cast<ItemScene&>(*items).item_window()->items, std::vector<std::int32_t>{item::kStone});
       }},
      {"an item without effect buzzes and keeps its count",
       [](MenuScreen& screen) {
         screen.give(item::kPotion, 2);
         auto scene = screen.open(requests::ActorTarget{.member_index = 0, .item_id = item::kPotion});
         screen.take_sounds();
         // This case lowers nobody's HP, so the potion has nothing to heal and must not be used
         // up.
         EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
         EXPECT_EQ(runtime::party_item_count(screen.game().party, item::kPotion), 2);
       }},
      {"a healing skill works until the SP runs out",
       [](MenuScreen& screen) {
         screen.actor(1).saved.current_sp = 10;
         screen.actor(2).saved.current_hp = 10;
         auto scene = screen.open(requests::ActorTarget{.member_index = 0, .skill_id = skill::kHeal});
         press(screen, *scene, InputButton::DOWN);
         screen.take_sounds();
         // Each use costs the caster, member 1, 5 SP: 10 falls to 5 and then to 0, while member 2
         // gains 40 HP over the two uses. The third press finds no SP left and buzzes.
         for (const std::int32_t sp : {5, 0}) {
           press(screen, *scene, InputButton::DECISION);
           EXPECT_EQ(screen.actor(1).saved.current_sp, sp);
         }
         EXPECT_EQ(screen.actor(2).saved.current_hp, 50);
         press(screen, *scene, InputButton::DECISION);
         // The sounds are collected over all three presses, so their order shows two uses followed
         // by one refusal.
         EXPECT_EQ(screen.take_sounds(), (std::vector<std::string>{"item", "item", "buzzer"}));
       }},
      {"a skill with its own sound plays it",
       [](MenuScreen& screen) {
         screen.actor(1).saved.current_sp = 30;
         // The lowered HP gives the skill something to heal; without an effect it could not show
         // its own sound.
         screen.actor(1).saved.current_hp = 10;
         auto scene = screen.open(requests::ActorTarget{.member_index = 0, .skill_id = skill::kMendAll});
         screen.take_sounds();
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"mend"});
       }},
      {"the info window shows the cost halved by half-SP armour",
       [](MenuScreen& screen) {
         const runtime::GameParts& game = screen.game();
         // The charm is put on before the screen opens, so the window is built with the reduced
         // cost. Half of the skill's 5 SP is 2.5, and the window shows 3, so the half is rounded
         // up.
         screen.actor(1).set_equipment(5, item::kCharm, game.database, game.engine_limits, game.engine_flags);
         auto scene = screen.open(requests::ActorTarget{.member_index = 0, .skill_id = skill::kHeal});
         const TargetInfoWindow& info = *as_target(scene).info_window();
         EXPECT_TRUE(shows(info, {"Heal", 0, 2, 0}));
         EXPECT_TRUE(shows(info, {"Cost", 0, 26, 1}));
         const auto cost = test::text_of(info, "3");
         // Asserted before the dereference below, since the search gives an empty result when the
         // window has no such text.
         ASSERT_TRUE(cost.has_value());
         EXPECT_EQ(cost->colour, 0);
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
