/*
 * Opens the party menu on a small game and checks its command list, greyed entries, sounds, member
 * selection and drawn status texts. Each case changes the party, database, limits or engine flags
 * before opening the scene, since starting it builds the windows from that data. Input then goes
 * through press, which runs one update frame and returns the scene's action. Results are read from
 * that action, the windows, the game state and the queue of sounds.
 */
#include "scenes/menu/menu_scene.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::pops_to_map;
using test::press;
using test::run_cases;
using test::shows;

// The reference cast throws std::bad_cast when the request made another kind of scene, so a wrong
// scene ends the test instead of being read as a menu.
MenuScene& as_menu(const std::unique_ptr<Scene>& scene) { return dynamic_cast<MenuScene&>(*scene); }

// Returns a copy, so a list taken before a press keeps its labels when the command window changes.
std::vector<std::string> labels(const MenuScene& menu) { return menu.command_window()->commands; }

TEST(MenuScene, CommandsWindowsAndMemberSelection) {
  run_cases({
      {"a 2003 list keeps the valid codes in order",
       [](MenuScreen& screen) {
         // Codes 12 and 0 name no command and leave no gap: five codes give three labels, for 1, 5
         // and 9.
         screen.game().database.system.menu_commands = {1, 12, 5, 0, 9};
         auto scene = screen.open(requests::Menu{});
         EXPECT_EQ(labels(as_menu(scene)), (std::vector<std::string>{"Item", "Status", "End Game"}));
       }},
      {"a 2000 game always shows the fixed list",
       [](MenuScreen& screen) {
         screen.game().engine_flags = runtime::engine_flags::kRpg2000;
         // In the 2003 list these codes would give Status, Row and Order. None of them appears
         // below, which shows that the 2000 list ignores the database codes.
         screen.game().database.system.menu_commands = {5, 6, 7};
         // A changed term shows that the fixed list still takes its labels from the database.
         screen.game().database.terms.menu_save = "Record";
         auto scene = screen.open(requests::Menu{});
         EXPECT_EQ(labels(as_menu(scene)), (std::vector<std::string>{"Item", "Skill", "Equip", "Record", "End Game"}));
       }},
      {"one member: Order is greyed and buzzes",
       [](MenuScreen& screen) {
         screen.game().party.party = {1};
         screen.game().database.system.menu_commands = {7, 9};
         auto scene = screen.open(requests::Menu{});
         const CommandWindow& commands = *as_menu(scene).command_window();
         // After the text come x, y and colour. Colour 3 marks a disabled command; enabled ones
         // are drawn in colour 0.
         EXPECT_TRUE(shows(commands, {"Order", 0, 2, 3}));
         // Empties the queue, so that the check below sees only the sound of the next press.
         screen.take_sounds();
         EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, InputButton::DECISION)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
       }},
      {"an empty party greys the member commands only",
       [](MenuScreen& screen) {
         screen.game().party.party.clear();
         screen.game().database.system.menu_commands = {1, 2, 3, 4, 5, 6, 7, 8, 9};
         auto scene = screen.open(requests::Menu{});
         // The codes run from 1 to 9, so each flag's position is its code less one: only 4, 8 and
         // 9 stay enabled without members.
         EXPECT_EQ(as_menu(scene).command_window()->enabled,
                   (std::vector<bool>{false, false, false, true, false, false, false, true, true}));
       }},
      {"the ATB command flips the mode and relabels itself",
       [](MenuScreen& screen) {
         screen.game().database.system.menu_commands = {8};
         auto scene = screen.open(requests::Menu{});
         EXPECT_EQ(labels(as_menu(scene)), std::vector<std::string>{"Active"});
         press(screen, *scene, InputButton::DECISION);
         // Mode 0 is labelled "Active" and mode 1 "Wait", so the label names the current mode, not
         // the one a press would bring.
         EXPECT_EQ(screen.game().system.atb_mode, 1);
         // Checks the drawn text as well as the label, so the row must be redrawn in the same
         // frame as the change.
         EXPECT_TRUE(shows(*as_menu(scene).command_window(), {"Wait", 0, 2, 0}));
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(screen.game().system.atb_mode, 0);
         EXPECT_EQ(labels(as_menu(scene)), std::vector<std::string>{"Active"});
       }},
      {"a request index beyond the list starts on the last command",
       [](MenuScreen& screen) {
         screen.game().database.system.menu_commands = {1, 2, 9};
         // Three commands have indexes 0 to 2, so 7 is clamped to 2.
         auto scene = screen.open(requests::Menu{.command_index = 7});
         EXPECT_EQ(as_menu(scene).command_window()->index, 2);
       }},
      {"member selection stays across the skill screen",
       [](MenuScreen& screen) {
         screen.game().party.party = {1, 2, 3};
         screen.game().database.system.menu_commands = {1, 2, 9};
         auto scene = screen.open(requests::Menu{});
         press(screen, *scene, InputButton::DOWN);
         // With the cursor on code 2, this press only moves the input to the member list; the
         // skill screen is pushed by the next DECISION.
         press(screen, *scene, InputButton::DECISION);
         EXPECT_TRUE(as_menu(scene).selecting_actor());
         press(screen, *scene, InputButton::DOWN);
         press(screen, *scene, InputButton::DOWN);
         // The action is kept in a local because the pointers taken below point into it.
         const SceneAction pushed = press(screen, *scene, InputButton::DECISION);
         const auto* push = std::get_if<actions::Push>(&pushed);
         // A failed ASSERT returns from this lambda before the null pointer is used; the remaining
         // cases still run.
         ASSERT_NE(push, nullptr);
         const auto* skill = std::get_if<requests::Skill>(&push->request);
         ASSERT_NE(skill, nullptr);
         // The request carries the position in the party, not the actor id: two DOWN presses lead
         // from 0 to 2, which is actor 3.
         EXPECT_EQ(skill->member_index, 2u);
         // No scene stack runs here, so the case itself tells the menu that the skill screen has
         // closed.
         scene->resume(screen.game(), SceneType::Skill);
         // A frame without buttons, so that the DECISION from before cannot count again after the
         // return.
         screen.press({});
         scene->update(screen.game());
         EXPECT_TRUE(as_menu(scene).selecting_actor());
         EXPECT_EQ(as_menu(scene).status_window()->index, 2);
         press(screen, *scene, InputButton::CANCEL);
         EXPECT_FALSE(as_menu(scene).selecting_actor());
         EXPECT_TRUE(as_menu(scene).command_window()->active);
         EXPECT_EQ(as_menu(scene).command_window()->index, 1);
         // An empty rectangle is how the status window shows no cursor once the commands have the
         // input again.
         EXPECT_EQ(as_menu(scene).status_window()->cursor_rect, (gfx::PixelRect{0, 0, 0, 0}));
       }},
      {"Row toggles the highlighted member and stays in member selection",
       [](MenuScreen& screen) {
         screen.game().database.system.menu_commands = {6};
         auto scene = screen.open(requests::Menu{});
         // The first DECISION enters member selection on the first member; the toggle needs the
         // second one, after DOWN.
         press(screen, *scene, InputButton::DECISION);
         press(screen, *scene, InputButton::DOWN);
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(screen.actor(2).saved.row, 1);
         EXPECT_EQ(screen.actor(1).saved.row, 0);
         EXPECT_TRUE(as_menu(scene).selecting_actor());
         // The second member's cursor starts at y 58, the same step between members that the SP
         // check in the last case adds.
         EXPECT_EQ(as_menu(scene).status_window()->cursor_rect, (gfx::PixelRect{52, 58, 232 - 68, 48}));
       }},
      {"a 2000 EXP line past 999,999 has no label and fields of 7",
       [](MenuScreen& screen) {
         // The bundle is const, yet its members can be assigned and the scene sees the changes, as
         // they refer to the game's own parts.
         const runtime::GameParts& game = screen.game();
         game.engine_flags = runtime::engine_flags::kRpg2000;
         // One above 999,999, so the limit has seven digits and each EXP field becomes seven
         // characters wide.
         screen.limits().set(runtime::LimitKind::Exp, 1000000);
         game.party.party = {1};
         runtime::GameActor& alex = screen.actor(1);
         alex.saved.exp = 150;
         alex.exp_table = {0, 320, 900};
         auto scene = screen.open(requests::Menu{});
         // Four spaces and three digits fill each field of seven: 150 is the current EXP and 320
         // the next threshold in the table above.
         EXPECT_TRUE(shows(*as_menu(scene).status_window(), {"    150/    320", 56, 34, 0}));
       }},
      {"the HP column moves left as the HP digits grow",
       [](MenuScreen& screen) {
         // Each further digit in the limit moves the column 12 to the left: 162 for three digits,
         // 150 for four and 138 for five.
         for (const auto& [limit, x] : {std::pair{999, 162}, {9999, 150}, {10000, 138}}) {
           screen.limits().set(runtime::LimitKind::ActorMaxHp, limit);
           // The scene is opened again for each limit, after the limit is set, because the texts
           // are laid out from it.
           auto scene = screen.open(requests::Menu{});
           EXPECT_TRUE(shows(*as_menu(scene).status_window(), {"HP", x, 18, 1})) << limit;
           // This SP label belongs to the second member: 58 for the row and 34 within it.
           EXPECT_TRUE(shows(*as_menu(scene).status_window(), {"SP", x, 58 + 34, 1})) << limit;
         }
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
