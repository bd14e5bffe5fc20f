/*
 * Checks how the scene stack carries out actions and which calls the scenes receive, and in what
 * order. Recording scenes share one log, so a test can compare the exact sequence across scenes as
 * well as the types left on the stack. A table covers single actions passed to apply; separate
 * tests cover update, where a scene's own action, the game's pending action and a selected game
 * meet. The final test follows the frame as it is lent to a scene for drawing.
 */
#include "player/scene_stack.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "player/placeholder_scene.hpp"
#include "player/recording_scene.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::player {
namespace {

using runtime::SceneType;
using test::CallLog;
using test::RecordingScene;
using test::RecordingSetup;
namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;

// Defaults to no results. In the expected calls the missing values show up as 2 for the shop and
// 255 for the battle, so 0 is a real result for both kinds.
RecordingSetup scene(std::string name, SceneType type, std::uint8_t shop = scenes::kNoShopResult,
                     std::uint8_t battle = scenes::kNoBattleResult) {
  return {.name = std::move(name), .type = type, .shop = shop, .battle = battle};
}

struct StackCase {
  std::string name = {};
  // Listed from the bottom up; the last entry is the top scene when the action is applied.
  std::vector<RecordingSetup> stack = {};
  runtime::SceneAction action = {};
  // Holds calls to the recording scenes only. A scene the stack builds for a request does not
  // write to the log, so its start and first draw are absent.
  std::vector<std::string> calls = {};
  std::vector<std::uint8_t> types_after = {};
  ApplyResult result = {};
  bool title_screen = true;
};

class SceneStackTable : public ::testing::TestWithParam<StackCase> {};

TEST_P(SceneStackTable, CallsTheScenesInOrder) {
  const StackCase& c = GetParam();
  runtime::GameState game;
  CallLog log;
  SceneStack stack;
  // Decides what ReturnToTitle builds when no title is on the stack: a title, or a map if this is
  // false.
  game.title_screen_enabled = c.title_screen;
  for (const auto& setup : c.stack) stack.push(game, std::make_unique<RecordingScene>(setup, log));
  // The pushes above log their own start, draw and transition calls, which are not part of the
  // case.
  log.clear();

  const ApplyResult result = stack.apply(game, c.action);

  EXPECT_EQ(log, c.calls);
  EXPECT_EQ(stack.scene_types(), c.types_after);
  EXPECT_EQ(result.quit, c.result.quit);
  // The exit code means something only when the stack asks to quit.
  if (c.result.quit) {
    EXPECT_EQ(result.exit_code, c.result.exit_code);
  }
}

const RecordingSetup kMap = scene("map", SceneType::Map);
const RecordingSetup kMenu = scene("menu", SceneType::Menu);
const RecordingSetup kTitle = scene("title", SceneType::Title);

// The numbers in the calls are scene types: 0 placeholder, 1 title, 2 map, 3 menu, 4 item, 13
// battle, 14 shop. A Pop transitions the top out and then suspends it, while PopTo only suspends
// the scenes it removes, from the top down. In the row that collects results, the item has shop 2
// (none) and battle 5, the menu shop 0 and battle 7. The map receives shop 0 from the menu and
// battle 5 from the item, the higher scene.
INSTANTIATE_TEST_SUITE_P(
    Actions, SceneStackTable,
    ::testing::Values(
        StackCase{.name = "PushCoversTheTop",
                  .stack = {kMap},
                  .action = actions::Push{requests::Menu{}},
                  .calls = {"map.transition_out(3)", "map.suspend(3)"},
                  .types_after = {2, 3}},
        StackCase{.name = "PopHandsTheShopResultDown",
                  .stack = {kMap, scene("shop", SceneType::Shop, 1)},
                  .action = actions::Pop{},
                  .calls = {"shop.transition_out(2)", "shop.suspend(2)", "map.receive_result(14, 1, 255)",
                            "map.resume(14)", "map.draw", "map.transition_in(14)"},
                  .types_after = {2}},
        StackCase{.name = "PopWithoutResults",
                  .stack = {kMap, kMenu},
                  .action = actions::Pop{},
                  .calls = {"menu.transition_out(2)", "menu.suspend(2)", "map.resume(3)", "map.draw",
                            "map.transition_in(3)"},
                  .types_after = {2}},
        StackCase{.name = "PopOnOneSceneDoesNothing", .stack = {kMap}, .action = actions::Pop{}, .types_after = {2}},
        // The top's battle result and the one below's shop result: each
        // kind is collected apart, the highest scene's first.
        StackCase{.name = "PopToCollectsEachKindApart",
                  .stack = {kMap, scene("menu", SceneType::Menu, 0, 7), scene("item", SceneType::Item, 2, 5)},
                  .action = actions::PopTo{SceneType::Map},
                  .calls = {"item.suspend(2)", "menu.suspend(2)", "map.receive_result(4, 0, 5)", "map.resume(4)",
                            "map.draw", "map.transition_in(4)"},
                  .types_after = {2}},
        StackCase{.name = "PopToWithoutResults",
                  .stack = {kMap, kMenu, scene("item", SceneType::Item)},
                  .action = actions::PopTo{SceneType::Map},
                  .calls = {"item.suspend(2)", "menu.suspend(2)", "map.resume(4)", "map.draw",
                            "map.transition_in(4)"},
                  .types_after = {2}},
        StackCase{.name = "PopToAMissingTypeKeepsTheBottom",
                  .stack = {kMap, kMenu},
                  .action = actions::PopTo{SceneType::Placeholder},
                  .calls = {"menu.suspend(0)", "map.resume(3)", "map.draw", "map.transition_in(3)"},
                  .types_after = {2}},
        StackCase{.name = "PopToTheTopsOwnType",
                  .stack = {kMap, kMenu},
                  .action = actions::PopTo{SceneType::Menu},
                  .types_after = {2, 3}},
        StackCase{.name = "ReturnToTitleResumesTheTitle",
                  .stack = {kTitle, kMap, kMenu},
                  .action = actions::ReturnToTitle{},
                  .calls = {"menu.suspend(1)", "map.suspend(1)", "title.resume(3)", "title.draw",
                            "title.transition_in(3)"},
                  .types_after = {1}},
        StackCase{.name = "ReturnToTitleCoversTheBottomWithANewTitle",
                  .stack = {kMap, kMenu},
                  .action = actions::ReturnToTitle{},
                  .calls = {"map.transition_out(1)", "map.suspend(1)"},
                  .types_after = {2, 1}},
        StackCase{.name = "ReturnToTitleWithoutTitleScreenRestartsOnTheMap",
                  .stack = {kMap, kMenu},
                  .action = actions::ReturnToTitle{},
                  .calls = {"menu.suspend(2)", "map.transition_out(2)", "map.suspend(2)"},
                  .types_after = {2, 2},
                  .title_screen = false},
        StackCase{.name = "ReplaceOnOneScene",
                  .stack = {kMap},
                  .action = actions::Replace{requests::Menu{}},
                  .calls = {"map.transition_out(3)", "map.suspend(3)"},
                  .types_after = {3}},
        StackCase{.name = "QuitWithOneScene",
                  .stack = {kMap},
                  .action = actions::Quit{7},
                  .types_after = {2},
                  .result = {.quit = true, .exit_code = 7}},
        StackCase{.name = "QuitClearsAboveTheBottom",
                  .stack = {kMap, kMenu},
                  .action = actions::Quit{-3},
                  .calls = {"menu.suspend(0)"},
                  .types_after = {2},
                  .result = {.quit = true, .exit_code = -3}},
        StackCase{.name = "BattleRequestGetsABattle",
                  .stack = {kMap},
                  .action = actions::Push{requests::Battle{}},
                  .calls = {"map.transition_out(13)", "map.suspend(13)"},
                  .types_after = {2, 13}}),
    [](const auto& info) { return info.param.name; });

TEST(SceneStack, PushOntoAnEmptyStackComesInFromType0) {
  runtime::GameState game;
  CallLog log;
  SceneStack stack;
  stack.push(game, std::make_unique<RecordingScene>(kMap, log));
  // With no scene below, the previous type is 0. The scene is drawn once before its transition in
  // starts.
  EXPECT_EQ(log, (CallLog{"map.start", "map.draw", "map.transition_in(0)"}));
}

TEST(SceneStack, ReplacedScenesTypeReachesTheNewScene) {
  runtime::GameState game;
  CallLog log;
  SceneStack stack;
  stack.push(game, std::make_unique<RecordingScene>(kMap, log));
  stack.apply(game, actions::Replace{requests::Menu{}});
  // The new menu (a stand-in) leaves on its first update; the map's
  // replacement is then alone at the bottom.
  stack.update(game);
  // A pop changes nothing when one scene is left, as PopOnOneSceneDoesNothing shows, so type 3
  // stays.
  EXPECT_EQ(stack.scene_types(), (std::vector<std::uint8_t>{3}));
}

TEST(SceneStack, ABattleWithoutItsTroopHandsAVictoryDown) {
  runtime::GameState game;
  CallLog log;
  SceneStack stack;
  stack.push(game, std::make_unique<RecordingScene>(kMap, log));
  stack.apply(game, actions::Push{requests::Battle{}});
  log.clear();

  // One update both runs the battle and applies its result, so the map is resumed before this
  // returns. In the call below, 13 is the battle, 2 means no shop result and 0 is the victory.
  stack.update(game);

  // Troop 0 does not exist: the battle ends at once as a victory.
  EXPECT_EQ(log, (CallLog{"map.receive_result(13, 2, 0)", "map.resume(13)", "map.draw", "map.transition_in(13)"}));
}

TEST(SceneStack, PendingActionIsAppliedAfterTheScenesQuit) {
  runtime::GameState game;
  CallLog log;
  SceneStack stack;
  stack.push(game, std::make_unique<PlaceholderScene>());
  // A copy, because the shared constant also feeds the table.
  auto top = kMenu;
  top.action = actions::Quit{3};
  stack.push(game, std::make_unique<RecordingScene>(top, log));
  game.pending_scene_action = actions::Quit{9};

  const StackUpdateResult result = stack.update(game);

  EXPECT_TRUE(result.quit);
  // The scene's Quit{3} is applied first and does not end the update; the pending Quit{9} follows
  // and its code is the one reported.
  EXPECT_EQ(result.exit_code, 9);
  // Reset once applied, so the next update does not run it again.
  EXPECT_TRUE(std::holds_alternative<actions::None>(game.pending_scene_action));
}

TEST(SceneStack, SelectedGameDropsTheActionAndKeepsThePending) {
  runtime::GameState game;
  CallLog log;
  SceneStack stack;
  stack.push(game, std::make_unique<PlaceholderScene>());
  auto browser = scene("browser", SceneType::GameBrowser);
  // Would remove the browser if it were applied; the type check below shows that it was not.
  browser.action = actions::Pop{};
  browser.selected_game = "games/first";
  stack.push(game, std::make_unique<RecordingScene>(browser, log));
  game.pending_scene_action = actions::Push{requests::Menu{}};

  const StackUpdateResult result = stack.update(game);

  EXPECT_FALSE(result.quit);
  EXPECT_EQ(result.selected_game, "games/first");
  // The browser, type 20, is still on the stack, so its Pop was dropped. The placeholder below it
  // has type 0 and is left out of the list.
  EXPECT_EQ(stack.scene_types(), (std::vector<std::uint8_t>{20}));
  // A selected game ends the update before the pending action is looked at, so the Push stays
  // queued.
  EXPECT_TRUE(std::holds_alternative<actions::Push>(game.pending_scene_action));
}

TEST(SceneStack, SceneTypesLeaveOutTheZeros) {
  runtime::GameState game;
  CallLog log;
  const auto types_of = [&](std::vector<SceneType> types) {
    SceneStack stack;
    for (SceneType type : types) stack.push(game, std::make_unique<RecordingScene>(scene("s", type), log));
    return stack.scene_types();
  };
  using Types = std::vector<std::uint8_t>;
  EXPECT_EQ(types_of({}), Types{});
  EXPECT_EQ(types_of({SceneType::Placeholder}), Types{0});
  // Zeros are left out only when some other type is present. A stack of nothing but placeholders
  // keeps them, one per scene, so it can be told from an empty stack.
  EXPECT_EQ(types_of({SceneType::Placeholder, SceneType::Placeholder}), (Types{0, 0}));
  EXPECT_EQ(types_of({SceneType::Placeholder, SceneType::Title}), Types{1});
}

TEST(SceneStack, DrawLendsTheFrameOut) {
  runtime::GameState game;
  CallLog log;
  SceneStack stack;
  auto owned = std::make_unique<RecordingScene>(kMap, log);
  // Taken before ownership moves to the stack. Moving the pointer does not move the scene, so the
  // reference stays valid as long as the stack holds it.
  RecordingScene& map = *owned;
  stack.push(game, std::move(owned));
  // Set after the push, because pushing draws the scene too and these checks are meant for the
  // explicit draw below.
  map.on_draw = [](const runtime::GameParts& state, gfx::Bitmap& frame) {
    // While a scene draws, the game state holds a one-pixel opaque black bitmap and the real frame
    // arrives as the second argument. A scene must draw into that argument, not into the frame in
    // the state.
    EXPECT_EQ(state.graphics.frame.width(), 1u);
    EXPECT_EQ(state.graphics.frame.height(), 1u);
    EXPECT_EQ(state.graphics.frame.pixel(0, 0), 0xFF000000u);
    frame.set_pixel(3, 4, 0xFF00FF00u);
  };

  stack.draw(game);

  // After the draw the full frame is back in the state, with the pixel the scene set.
  EXPECT_EQ(game.graphics.frame.width(), 320u);
  EXPECT_EQ(game.graphics.frame.pixel(3, 4), 0xFF00FF00u);
}

}  // namespace
}  // namespace corvalen::player
