/*
 * Drives the debug scene by key presses and checks the windows it shows, the game values it
 * changes and the action it returns. A command leads either straight to a number window or
 * information page, or to a range of ten ids, then to a row of the list, and from there to a
 * switch flip, a number entry or a detail page. The helpers follow this path: choose picks the
 * command, pick the range and the row, and enter_digit finishes the number. Their order matters,
 * because each one starts from the cursor the last one left.
 */
#include "scenes/engine/debug_scene.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "gfx/bitmap/bitmap.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/patch/global_save.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/values/game_strings.hpp"
#include "scenes/menu/menu_screen.hpp"
#include "support/base/golden.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::press;
using test::run_cases;
using test::shows;
using test::text_of;

// The cast to a reference throws if the scene is of another type, so a wrong scene ends the test
// at once.
DebugScene& as_debug(const std::unique_ptr<Scene>& scene) { return dynamic_cast<DebugScene&>(*scene); }

// Each value is the row of the command in the menu, since choose presses DOWN that many times from
// the top. Moving a command in the menu means changing its value here; the rows left out are not
// used by these tests.
enum Command : std::int32_t {
  kSwitches = 2,
  kVariables = 3,
  kStrings = 4,
  kGlobalSwitches = 5,
  kGlobalVariables = 6,
  kGold = 7,
  kItems = 8,
  kParty = 9,
  kTeleport = 11,
  kCallBattle = 12,
  kCommonEvents = 13,
  kMapInfo = 14,
  kInterpreter = 15,
  kPictures = 16,
};

// With times 0 nothing is pressed, which is how row 0 or range 0 is chosen.
void tap(MenuScreen& screen, Scene& scene, InputButton button, int times) {
  for (int i = 0; i < times; ++i) test::press_and_settle(screen, scene, button);
}

// The debug screen with the command chosen.
std::unique_ptr<Scene> choose(MenuScreen& screen, std::int32_t command) {
  auto scene = screen.open(requests::Debug{});
  tap(screen, *scene, InputButton::DOWN, command);
  press(screen, *scene, InputButton::DECISION);
  // Drops the sounds made on the way, so a test that asks for sounds hears only its own presses.
  screen.take_sounds();
  return scene;
}

// From the ranges: range `range` of page 0, then row `row` of the list.
SceneAction pick(MenuScreen& screen, Scene& scene, int range, int row) {
  tap(screen, scene, InputButton::DOWN, range);
  // The first DECISION opens the list of the range, the second picks the row. Ids start at 1, so
  // range 1 and row 1 mean 1 * 10 + 1 + 1 = 12.
  press(screen, scene, InputButton::DECISION);
  tap(screen, scene, InputButton::DOWN, row);
  return press(screen, scene, InputButton::DECISION);
}

// Raises the last digit of the number window by `n` and takes the value.
SceneAction enter_digit(MenuScreen& screen, Scene& scene, int n) {
  // Starts from the value the window shows, so a gold of 12 with n = 4 gives 16. The digit wraps
  // from 9 to 0 without a carry.
  tap(screen, scene, InputButton::UP, n);
  return press(screen, scene, InputButton::DECISION);
}

// Without commands the event stands for one that must not be started; the count of two is looked
// for on the stack later.
lcf::CommonEvent common_event(std::int32_t id, bool with_commands) {
  lcf::CommonEvent common;
  common.id = id;
  common.name = "CE" + std::to_string(id);
  if (with_commands) common.event_commands = {lcf::EventCommand{}, lcf::EventCommand{}};
  return common;
}

TEST(DebugScene, RangesAndLists) {
  // Each case is a description and a body that gets a menu screen. An ASSERT inside a body leaves
  // only that body.
  run_cases({
      {"the start: the eighteen commands; the rest hidden",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::Debug{});
         const DebugScene& s = as_debug(scene);
         EXPECT_EQ(s.command_window()->item_count, 18);
         EXPECT_EQ(s.command_window()->commands.back(), "Settings");
         EXPECT_EQ(s.mode(), DebugMode::Menu);
         EXPECT_FALSE(s.list_window()->visible);
         EXPECT_EQ(s.number_window()->opacity, 255);
       }},
      {"page 49, range 9 lists 4991 to 5000; RIGHT on 49 stays; LEFT on page 0 does nothing",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kSwitches);
         const DebugScene& s = as_debug(scene);
         press(screen, *scene, InputButton::LEFT);
         EXPECT_EQ(s.page(), 0);
         // Without a page to the left the key is ignored, and that includes its sound.
         EXPECT_TRUE(screen.take_sounds().empty());
         // 49 presses reach the last page and the fiftieth must stay there. Range 9 of page 49
         // then starts at (49 * 10 + 9) * 10 + 1 = 4991.
         tap(screen, *scene, InputButton::RIGHT, 50);
         EXPECT_EQ(s.page(), 49);
         EXPECT_EQ(screen.take_sounds().back(), "cursor");
         tap(screen, *scene, InputButton::DOWN, 9);
         EXPECT_EQ(s.range_window()->commands[9], "4991-5000");
         EXPECT_EQ(s.list_window()->first_id, 4991);
         EXPECT_TRUE(text_of(*s.list_window(), "5000: "));
       }},
      {"a switch flips at once: [ON] in colour 0, [OFF] in 3; the map re-evaluates its pages",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kSwitches);
         const DebugListWindow& list = *as_debug(scene).list_window();
         // The numbers after the text are x, y and colour. Rows are 16 apart, starting at 2, so
         // row 6 below is at 2 + 6 * 16 = 98.
         EXPECT_TRUE(shows(list, {"0001: S1", 0, 2, 3}));
         // Cleared first, so that the flag can only come from the switch flip.
         screen.game().map.need_refresh = false;
         pick(screen, *scene, 0, 6);
         EXPECT_TRUE(screen.game().switches.get(7));
         EXPECT_TRUE(screen.game().map.need_refresh);
         EXPECT_TRUE(shows(list, {"0007: S7", 0, 98, 0}));
         EXPECT_EQ(text_of(list, "[ON]")->y, 98);
         EXPECT_EQ(as_debug(scene).mode(), DebugMode::List);
       }},
      {"variables take negative values through the sign",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kVariables);
         pick(screen, *scene, 0, 0);
         const NumberInputWindow& number = *as_debug(scene).number_window();
         EXPECT_TRUE(number.show_sign);
         EXPECT_EQ(number.digits, 7);
         tap(screen, *scene, InputButton::UP, 5);
         // The cursor starts on the last of seven digits: six presses reach the first digit and
         // the seventh the sign, where UP turns the 5 into -5.
         tap(screen, *scene, InputButton::LEFT, 7);
         press(screen, *scene, InputButton::UP);
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(screen.game().variables.get(1), -5);
         EXPECT_TRUE(text_of(*as_debug(scene).list_window(), "-5"));
       }},
      {"items: two digits, no sign; 0 removes the item",
       [](MenuScreen& screen) {
         screen.give(2, 3);
         auto scene = choose(screen, kItems);
         // Range 0 and row 1 are item 2, of which the party has three.
         pick(screen, *scene, 0, 1);
         const NumberInputWindow& number = *as_debug(scene).number_window();
         EXPECT_EQ(number.digits, 2);
         EXPECT_FALSE(number.show_sign);
         EXPECT_EQ(number.value, 3);
         enter_digit(screen, *scene, 7);
         EXPECT_EQ(runtime::party_item_count(screen.game().party, 2), 0) << "3 + 7 digit steps wrap to 0";
       }},
      {"party: a member's id removes it, another adds it",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kParty);
         // The number window is already open and starts at 1, so this press takes id 1. Actor 1 is
         // in the party and leaves it.
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(screen.game().party.party, std::vector<std::int16_t>{2});
         tap(screen, *scene, InputButton::DOWN, 0);
         press(screen, *scene, InputButton::DECISION);
         // The window starts at 1 again, and two steps up give 3. Actor 3 is not in the party, so
         // it joins at the end.
         enter_digit(screen, *scene, 2);
         EXPECT_EQ(screen.game().party.party, (std::vector<std::int16_t>{2, 3}));
       }},
      {"gold: the entered amount becomes the party's gold",
       [](MenuScreen& screen) {
         screen.game().party.gold = 12;
         auto scene = choose(screen, kGold);
         EXPECT_EQ(as_debug(scene).number_window()->digits, 7);
         enter_digit(screen, *scene, 4);
         EXPECT_EQ(screen.game().party.gold, 16);
         // Gold is entered straight from the menu, so taking the value leads back there and not to
         // a list.
         EXPECT_EQ(as_debug(scene).mode(), DebugMode::Menu);
       }},
      {"teleport to map 12 (5, 7) in mode 1 closes the screen",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kTeleport);
         pick(screen, *scene, 1, 1);
         EXPECT_EQ(as_debug(scene).number_window()->digits, 3);
         // The first number is x: the screen stays open and the same window starts again at 0 for
         // y. Only the second number stores the teleport and closes the screen.
         EXPECT_TRUE(std::holds_alternative<actions::None>(enter_digit(screen, *scene, 5)));
         EXPECT_EQ(as_debug(scene).number_window()->value, 0);
         EXPECT_TRUE(test::pops_to_map(enter_digit(screen, *scene, 7)));
         const runtime::PendingTeleport& t = screen.game().pending_teleport;
         // The whole request is compared, so the direction must stay -1 along with the map, the
         // position and the mode.
         EXPECT_EQ(t, (runtime::PendingTeleport{.map_id = 12, .x = 5, .y = 7, .direction = -1, .mode = 1,
                                                .pending = true}));
       }},
      {"CANCEL during x or during y goes back to the map list",
       [](MenuScreen& screen) {
         // 0 cancels while x is asked for, 1 enters an x first and cancels during y. In neither
         // case may a half-entered teleport be left pending.
         for (const int entered : {0, 1}) {
           auto scene = choose(screen, kTeleport);
           pick(screen, *scene, 0, 0);
           if (entered) enter_digit(screen, *scene, 1);
           press(screen, *scene, InputButton::CANCEL);
           EXPECT_EQ(as_debug(scene).mode(), DebugMode::List);
           EXPECT_FALSE(screen.game().pending_teleport.pending);
         }
       }},
      {"a common event with commands runs on the map; an empty one does nothing",
       [](MenuScreen& screen) {
         auto& commons = screen.game().database.commonevents;
         commons = {common_event(1, false), common_event(2, true)};
         auto& stack = screen.game().map.foreground_exec_state.stack;
         // One frame is already running, so the event must be pushed on top as index 1 and not
         // replace it.
         stack.resize(1);
         auto scene = choose(screen, kCommonEvents);
         EXPECT_TRUE(std::holds_alternative<actions::None>(pick(screen, *scene, 0, 0)));
         EXPECT_EQ(stack.size(), 1u);
         // The empty event left the list open with the cursor on row 0, so one step down is event
         // 2.
         press(screen, *scene, InputButton::DOWN);
         EXPECT_TRUE(test::pops_to_map(press(screen, *scene, InputButton::DECISION)));
         ASSERT_EQ(stack.size(), 2u);
         EXPECT_EQ(stack[1].id, 2);
         EXPECT_EQ(stack[1].event_id, 2);
         EXPECT_EQ(stack[1].commands.size(), 2u);
         EXPECT_EQ(stack[1].current_command, 0);
       }},
      {"Call Battle replaces the screen by the troop's battle",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kCallBattle);
         // Row 2 of the first range is troop 3.
         const SceneAction action = pick(screen, *scene, 0, 2);
         const auto* replace = std::get_if<actions::Replace>(&action);
         // get_if gives null for any other action, and the ASSERT stops the body before the
         // pointer is used; the same holds for the request below.
         ASSERT_NE(replace, nullptr);
         const auto* battle = std::get_if<requests::Battle>(&replace->request);
         ASSERT_NE(battle, nullptr);
         // The requests are compared whole, so the fields not set here must have their defaults.
         runtime::BattleRequest expected;
         expected.troop_id = 3;
         expected.escape_allowed = true;
         expected.defeat_allowed = true;
         EXPECT_EQ(battle->request, expected);
       }},
      {"global switches and variables change in memory; no global save is written",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kGlobalSwitches);
         pick(screen, *scene, 0, 2);
         EXPECT_TRUE(screen.game().global_save.switch_on(3));
         // Global switch 3 is on row 2, at 2 + 2 * 16 = 34, and colour 0 marks it as on.
         EXPECT_TRUE(shows(*as_debug(scene).list_window(), {"G0003:", 0, 34, 0}));
         scene = choose(screen, kGlobalVariables);
         // Range 1, row 1 is global variable 12.
         pick(screen, *scene, 1, 1);
         enter_digit(screen, *scene, 4);
         EXPECT_EQ(screen.game().global_save.variable(12), 4);
         EXPECT_TRUE(text_of(*as_debug(scene).list_window(), "G0012:"));
         // Both folders are checked, so a file written to either of them fails the test.
         EXPECT_FALSE(std::filesystem::exists(screen.save_dir / "Save.lgs"));
         EXPECT_FALSE(std::filesystem::exists(screen.game_dir / "Save.lgs"));
       }},
      {"a string variable never set shows its id and a colon only",
       [](MenuScreen& screen) {
         (void)screen.game().strings.set(6, "hello");
         auto scene = choose(screen, kStrings);
         const DebugListWindow& list = *as_debug(scene).list_window();
         EXPECT_TRUE(text_of(list, "0005:"));
         EXPECT_TRUE(text_of(list, "hello"));
         // Row 5 is string 6, the one set above.
         pick(screen, *scene, 0, 5);
         EXPECT_EQ(as_debug(scene).text_window()->text, "S[0006] = hello");
         EXPECT_EQ(as_debug(scene).mode(), DebugMode::String);
         // The text is only shown, so DECISION changes nothing and goes back to the list as CANCEL
         // would.
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(as_debug(scene).mode(), DebugMode::List);
       }},
      {"DEBUG_MENU closes the screen like CANCEL",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::Debug{});
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::DEBUG_MENU)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cancel"});
       }},
  });
}

TEST(DebugScene, InformationPages) {
  run_cases({
      {"the map information",
       [](MenuScreen& screen) {
         // The parts are reached through references, so the assignments below change the running
         // game although this object is const.
         const runtime::GameParts& game = screen.game();
         game.map.player.map_id = 2;
         game.map.player.position_x = 3;
         game.map.player.position_y = 4;
         game.map.loaded_map.width = 30;
         game.map.loaded_map.height = 25;
         game.system.frame_count = 77;
         auto scene = choose(screen, kMapInfo);
         const DebugTextWindow& text = *as_debug(scene).text_window();
         EXPECT_TRUE(shows(text, {"Map ID: 2 (Map2)", 2, 2, 0}));
         EXPECT_TRUE(text_of(text, "Size: 30x25"));
         EXPECT_TRUE(text_of(text, "Player: (3, 4)"));
         EXPECT_TRUE(text_of(text, "Frames: 77"));
         press(screen, *scene, InputButton::CANCEL);
         EXPECT_EQ(as_debug(scene).mode(), DebugMode::Menu);
       }},
      {"three frames, the top as #0; a frame from another map names EV0007",
       [](MenuScreen& screen) {
         auto& stack = screen.game().map.foreground_exec_state.stack;
         // The last frame of the vector is the top and is listed first, so stack[2] shows as #0
         // and stack[0] as #2.
         stack.resize(3);
         stack[0].maniac_event_info = 16;
         stack[0].event_id = 7;
         stack[0].maniac_event_id = 7;
         stack[1].maniac_event_info = 32;
         stack[1].maniac_event_id = 1;
         // This frame gets no event id, so its name stays empty and two spaces are left before the
         // line number.
         stack[2].current_command = 4;
         // Gives stack[1] its name, CE1. The id 7 of stack[0] has no event in the loaded map, so
         // that frame shows the id and a note instead of a name.
         screen.game().database.commonevents = {common_event(1, true)};
         auto scene = choose(screen, kInterpreter);
         const InterpreterStackWindow& view = *as_debug(scene).interpreter_window();
         EXPECT_TRUE(shows(view, {"#0:  (line 4)", 0, 2, 0}));
         EXPECT_TRUE(shows(view, {"#1: CE1 (line 0)", 0, 18, 0}));
         EXPECT_TRUE(shows(view, {"#2: [(EV0007) from another map..] (line 0)", 0, 34, 0}));
         auto frame = gfx::Bitmap::create(320, 240, true);
         scene->draw(screen.game(), *frame);
         const auto pixels = frame->pixels();
         // The image check covers what the text checks cannot see, such as frames and colours as
         // drawn.
         EXPECT_TRUE(corvalen::test::matches_golden_image("scenes", "DebugInterpreterStack", 320, 240,
                                                          {pixels.data(), pixels.size()}));
       }},
      {"no frames",
       [](MenuScreen& screen) {
         auto scene = choose(screen, kInterpreter);
         // An empty stack gives one line in colour 3, the colour that the lists use for off.
         EXPECT_TRUE(shows(*as_debug(scene).interpreter_window(), {"No active interpreter stack.", 0, 2, 3}));
       }},
      {"picture 42 beyond the list is inactive",
       [](MenuScreen& screen) {
         screen.game().pictures.list.resize(2);
         screen.game().pictures.list[1].name = "sun";
         auto scene = choose(screen, kPictures);
         EXPECT_TRUE(text_of(*as_debug(scene).list_window(), "[ON]"));
         // Range 4, row 1 is picture 4 * 10 + 1 + 1 = 42. The list holds two pictures, so the id
         // has to be checked before it is used as an index.
         pick(screen, *scene, 4, 1);
         EXPECT_TRUE(shows(*as_debug(scene).picture_window(), {"Picture #42: Inactive", 4, 2, 3}));
         press(screen, *scene, InputButton::CANCEL);
         EXPECT_EQ(as_debug(scene).mode(), DebugMode::List);
         press(screen, *scene, InputButton::CANCEL);
         // The two CANCELs led from the picture to the list and then to the ranges; four steps up
         // return to range 0. The list still has its cursor on row 1, so the second DECISION opens
         // picture 2 without a step down.
         tap(screen, *scene, InputButton::UP, 4);
         press(screen, *scene, InputButton::DECISION);
         press(screen, *scene, InputButton::DECISION);
         EXPECT_TRUE(shows(*as_debug(scene).picture_window(), {"ID: 2  Name: sun", 4, 2, 0}));
         EXPECT_TRUE(text_of(*as_debug(scene).picture_window(), "Pos: (0.0, 0.0)  Fixed: false"));
       }},
      {"a text of 20 lines shows 14",
       [](MenuScreen& screen) {
         std::string text;
         for (int i = 1; i <= 20; ++i) text += "line " + std::to_string(i) + "\r\n";
         // The window is made without the scene, so the cut at its lower edge is tested alone.
         auto window = DebugTextWindow::make(screen.game(), 0, 0, 320, 240);
         window.set_text(screen.game(), text);
         EXPECT_EQ(window.glyph_runs.size(), 14u);
         EXPECT_TRUE(shows(window, {"line 14", 2, 210, 0}));
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
