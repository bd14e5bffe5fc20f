/*
 * Exercises the skill scene: paging between members, and what DECISION does with different kinds
 * of skill. Most cases set the SP and any target first, then open the scene with the cursor on one
 * skill and press once. The returned action tells whether the scene stays open, pushes the target
 * screen or goes back to the map. SP, switches, the pending teleport and the queued sounds show
 * what was paid and what took effect.
 */
#include "scenes/menu/skill_scene.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <variant>

#include "runtime/actors/game_actor.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_targets.hpp"
#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
namespace skill = corvalen::test::menu_skill;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::pops_to_map;
using test::press;
using test::run_cases;

// A scene of another type makes the cast throw std::bad_cast, which ends the test at once.
SkillScene& as_skills(const std::unique_ptr<Scene>& scene) { return dynamic_cast<SkillScene&>(*scene); }

// Alex's skill screen with the cursor on the skill, then DECISION.
SceneAction use(MenuScreen& screen, std::unique_ptr<Scene>& scene, std::int32_t skill_id) {
  // The row is the skill id less one, which holds only while Alex's list has the ids from 1 upward
  // without a gap. An id below 1 would wrap to a huge unsigned row. The scene is stored in the
  // caller's pointer, so it outlives this call and can be inspected afterwards.
  scene = screen.open(requests::Skill{.member_index = 0, .skill_index = static_cast<std::uint32_t>(skill_id - 1)});
  // Leaves only the sounds of the DECISION frame for the caller to check.
  screen.take_sounds();
  screen.press({InputButton::DECISION});
  return scene->update(screen.game());
}

TEST(SkillScene, PagingAndUsingSkills) {
  run_cases({
      {"one member: the page buttons do nothing and stay silent",
       [](MenuScreen& screen) {
         screen.game().party.party = {1};
         auto scene = screen.open(requests::Skill{});
         screen.take_sounds();
         // Both directions are tried, since either could wrap from the only member back to itself
         // and still play a sound.
         for (const InputButton b : {InputButton::PAGE_UP, InputButton::PAGE_DOWN}) {
           screen.press({b});
           scene->update(screen.game());
         }
         EXPECT_EQ(as_skills(scene).member_index(), 0u);
         EXPECT_TRUE(screen.take_sounds().empty());
       }},
      {"PAGE_UP on the first of three goes to the third, its list from the top",
       [](MenuScreen& screen) {
         screen.game().party.party = {1, 2, 3};
         // Cleo gets two skills, so row 1 would be valid for her too. Landing on row 0 then shows
         // a reset to the top and not a clamp to a shorter list.
         screen.actor(3).saved.skills = {1, 2};
         auto scene = screen.open(requests::Skill{.member_index = 0, .skill_index = 1});
         EXPECT_EQ(as_skills(scene).skill_window()->index, 1);
         screen.press({InputButton::PAGE_UP});
         scene->update(screen.game());
         // Paging back from position 0 wraps to 2, the last of three.
         EXPECT_EQ(as_skills(scene).member_index(), 2u);
         EXPECT_EQ(as_skills(scene).skill_window()->actor_id, 3);
         EXPECT_EQ(as_skills(scene).skill_window()->index, 0);
         // Both windows must follow the page; one left behind would show another member's data.
         EXPECT_EQ(as_skills(scene).actor_window()->actor_id, 3);
         // The queue was not emptied after opening, so this also shows that opening the scene
         // plays nothing.
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cursor"});
       }},
      {"too little SP buzzes and changes nothing",
       [](MenuScreen& screen) {
         screen.actor(1).saved.current_sp = 4;
         std::unique_ptr<Scene> scene;
         EXPECT_TRUE(std::holds_alternative<actions::None>(use(screen, scene, skill::kHeal)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
         // The cost is checked before anything is taken: the 4 SP are still there after the
         // buzzer.
         EXPECT_EQ(screen.actor(1).saved.current_sp, 4);
       }},
      {"an escape skill without a target sounds and does nothing else",
       [](MenuScreen& screen) {
         screen.actor(1).saved.current_sp = 30;
         std::unique_ptr<Scene> scene;
         EXPECT_TRUE(std::holds_alternative<actions::None>(use(screen, scene, skill::kEscape)));
         // The sound is that of an accepted choice, yet no SP is paid and the scene stays open,
         // because there is nowhere to go.
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});
         EXPECT_EQ(screen.actor(1).saved.current_sp, 30);
       }},
      {"an escape skill with a target pays, travels and turns its switch on",
       [](MenuScreen& screen) {
         screen.actor(1).saved.current_sp = 30;
         // The 7 is the x checked below, and 16 is the switch that travelling turns on, enabled by
         // the flag before it.
         screen.game().targets.set_escape_target(1, 7, 8, true, 16);
         std::unique_ptr<Scene> scene;
         EXPECT_TRUE(pops_to_map(use(screen, scene, skill::kEscape)));
         // The skill costs 4: 30 becomes 26.
         EXPECT_EQ(screen.actor(1).saved.current_sp, 26);
         // The scene only records the teleport as pending and returns to the map.
         EXPECT_TRUE(screen.game().pending_teleport.pending);
         EXPECT_EQ(screen.game().pending_teleport.x, 7);
         EXPECT_TRUE(screen.game().switches.get(16));
       }},
      {"a switch skill pays, turns its switch on and closes the menu",
       [](MenuScreen& screen) {
         screen.actor(1).saved.current_sp = 30;
         std::unique_ptr<Scene> scene;
         EXPECT_TRUE(pops_to_map(use(screen, scene, skill::kFlip)));
         // The skill costs 2: 30 becomes 28.
         EXPECT_EQ(screen.actor(1).saved.current_sp, 28);
         EXPECT_TRUE(screen.game().switches.get(corvalen::test::kFlipSwitch));
       }},
      {"a negative cost pays in 64 bits and keeps SP within the maximum",
       [](MenuScreen& screen) {
         // Subtracting this cost from 20 gives 2,147,483,668, which is above the largest 32-bit
         // value of 2,147,483,647. The sum therefore needs 64 bits, and the result is then cut to
         // the maximum of 30. Skill ids count from 1, hence the index less one.
         screen.game().database.skills[skill::kFlip - 1].sp_cost = INT32_MIN;
         screen.actor(1).saved.current_sp = 20;
         std::unique_ptr<Scene> scene;
         EXPECT_TRUE(pops_to_map(use(screen, scene, skill::kFlip)));
         EXPECT_EQ(screen.actor(1).saved.current_sp, 30);
       }},
      {"a healing skill goes to the target screen with the member",
       [](MenuScreen& screen) {
         screen.actor(1).saved.current_sp = 30;
         std::unique_ptr<Scene> scene;
         // Kept in a local because both pointers below point into it.
         const SceneAction action = use(screen, scene, skill::kHeal);
         const auto* push = std::get_if<actions::Push>(&action);
         ASSERT_NE(push, nullptr);
         const auto* target = std::get_if<requests::ActorTarget>(&push->request);
         ASSERT_NE(target, nullptr);
         // The target screen is told who uses the skill by party position, and which skill by its
         // id, not by its row in the list.
         EXPECT_EQ(target->member_index, 0u);
         EXPECT_EQ(target->skill_id, skill::kHeal);
       }},
      {"a member past the party shows nothing and buzzes",
       [](MenuScreen& screen) {
         std::unique_ptr<Scene> scene = screen.open(requests::Skill{.member_index = 5});
         EXPECT_TRUE(as_skills(scene).actor_window()->glyph_runs.empty());
         // Without an actor the list still has one row, holding id 0. The cursor has a place to
         // stand, but DECISION finds no skill there and buzzes.
         EXPECT_EQ(as_skills(scene).skill_window()->skills, std::vector<std::int32_t>{0});
         screen.take_sounds();
         screen.press({InputButton::DECISION});
         scene->update(screen.game());
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
