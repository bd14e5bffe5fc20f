/*
 * Runs a map scene frame by frame on a small test game and checks how it orders its work: requests
 * of the main interpreter, parallel events, scene calls by button, messages, game over, and the
 * storing and restoring of interpreters. Many tests use scripts that add 1 to a variable, so the
 * variable tells how often a stretch of commands ran. Scene changes are seen as the action that an
 * update returns; the tests do not carry them out, so the same scene can be updated again
 * afterwards. Tests that need an interpreter to survive its saved form skip where that form comes
 * back empty.
 */
#include "scenes/map_scene/map_scene.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ranges>
#include <string>
#include <variant>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "map_scene_game.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/scene_factory.hpp"
#include "scenes/stand_in_scene.hpp"

namespace corvalen::scenes::test {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = interpreter::requests;
using runtime::SceneType;

constexpr std::int32_t kParallel = runtime::page_trigger::kParallel;
constexpr std::int32_t kAutorun = runtime::page_trigger::kAutorun;

// An autorun common event that keeps the main interpreter busy for a while.
lcf::CommonEvent long_autorun() { return common_event(1, kAutorun, EventScript().Wait({100})); }

// An action other than a push gives false instead of throwing, so this can be used on whatever an
// update returns. Its instances also serve as the expected results in the table of scene calls.
template <typename Request>
bool pushes(const SceneAction& action) {
  const auto* push = std::get_if<actions::Push>(&action);
  return push != nullptr && std::holds_alternative<Request>(push->request);
}

// Matches only the start of the recorded call, so the values after the sound's name do not matter.
// The test has to name the database's decision sound "decision" first.
bool played_decision(const corvalen::test::RecordingAudio& audio) {
  return std::ranges::any_of(audio.calls, [](const std::string& call) { return call.starts_with("play_se_data decision"); });
}

// The saved interpreter state is a placeholder in some builds: tests that
// round-trip an interpreter through it skip there.
bool saved_state_round_trips() {
  // Pushes a waiting script onto a throwaway interpreter and exports it at once. A real export has
  // at least that one frame on its stack, so an empty stack marks the placeholder.
  runtime::GameState game;
  interpreter::GameStateBridge bridge(game);
  interpreter::Interpreter running(true);
  (void)running.push_frame(bridge, 0, interpreter::FrameKind::MapEvent, EventScript().Wait({1}).build(), 1, 1);
  return !running.to_save_state(true, false).stack.empty();
}

TEST(MapScene, MainShowScreenEndsTheFramesUpdate) {
  MapSceneGame g({}, {common_event(1, kParallel, counter(1))});
  const std::uint64_t frames_before = g.game().frame_count;
  // Sets the request by hand, as if an event command had just posted it. Serving it must end the
  // update early, so neither the parallel counter nor frame_count moves until the transition has
  // finished and another frame runs.
  g.scene.main_interpreter().request = requests::ShowScreen{0};
  EXPECT_TRUE(std::holds_alternative<actions::None>(g.frame()));
  EXPECT_EQ(g.variable(1), 0) << "parallel events ran";
  EXPECT_EQ(g.game().frame_count, frames_before) << "the world updated";
  g.finish_transition();
  g.frame();
  EXPECT_EQ(g.variable(1), 1);
  EXPECT_EQ(g.game().frame_count, frames_before + 1);
}

TEST(MapScene, ParallelRequestsAreAllServedAndTheFirstActionWins) {
  MapSceneGame g;
  const std::vector<interpreter::InterpreterRequest> posted = {
      requests::ToTitle{}, requests::QuickTeleport{.map_id = 1, .x = 2, .y = 3}, requests::ExitGame{}};
  // ToTitle already supplies the action to return, yet the teleport behind it must still take
  // place, which the position 2,3 shows. The Quit from ExitGame is dropped because an earlier
  // action exists.
  const auto action = g.scene.serve_parallel_requests(g.game(), posted);
  ASSERT_TRUE(action.has_value());
  EXPECT_TRUE(std::holds_alternative<actions::ReturnToTitle>(*action));
  EXPECT_EQ(g.game().map.player.position_x, 2);
  EXPECT_EQ(g.game().map.player.position_y, 3);
  // Neither of these requests produces a scene action, so the result stays empty.
  EXPECT_FALSE(g.scene.serve_parallel_requests(g.game(), std::vector<interpreter::InterpreterRequest>{
                                                             requests::Yield{}, requests::CallInn{}}));
}

TEST(MapScene, SceneCallsByButtonAndRunningEvent) {
  struct Case {
    const char* what;
    bool event_running;
    bool test_play;
    bool menu_allowed;
    InputButton button;
    std::function<bool(const SceneAction&)> expected;
    bool decision_sound;
  };
  const auto none = [](const SceneAction& a) { return std::holds_alternative<actions::None>(a); };
  const Case cases[] = {
      {"CANCEL opens the menu", false, false, true, InputButton::CANCEL, pushes<runtime::scene_requests::Menu>, true},
      {"CANCEL during an event does nothing", true, false, true, InputButton::CANCEL, none, false},
      {"CANCEL with the menu forbidden", false, false, false, InputButton::CANCEL, none, false},
      {"SETTINGS_MENU over an event", true, false, true, InputButton::SETTINGS_MENU,
       pushes<runtime::scene_requests::Settings>, false},
      {"DEBUG_MENU outside test play", false, false, true, InputButton::DEBUG_MENU, none, false},
      {"DEBUG_MENU in test play", false, true, true, InputButton::DEBUG_MENU, pushes<runtime::scene_requests::Debug>,
       true},
      {"DEBUG_MENU in test play during an event", true, true, true, InputButton::DEBUG_MENU, none, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapSceneGame g({}, c.event_running ? std::vector{long_autorun()} : std::vector<lcf::CommonEvent>{});
    g.game().database.system.decision_se.name = "decision";
    g.game().test_play = c.test_play;
    g.game().system.menu_allowed = c.menu_allowed;
    // A first frame without buttons lets the autorun event start, so the button in the next frame
    // meets an interpreter that is already running.
    g.frame();
    EXPECT_EQ(g.scene.interpreter_flag(), c.event_running);
    EXPECT_TRUE(c.expected(g.frame({c.button})));
    // The sound is checked apart from the action because the two do not always go together:
    // Settings is pushed silently, while Menu and Debug play the decision sound.
    EXPECT_EQ(played_decision(*g.audio), c.decision_sound);
  }
}

TEST(MapScene, OpenMessageKeepsTheMenuShutUntilItCloses) {
  MapSceneGame g;
  runtime::MessageContent choice;
  choice.lines = std::vector<std::string>{"Go on?", "Yes", "No"};
  choice.choice_start = 1;
  g.game().message.set_lines(choice, false);
  // Gives the window time to open and show its text, so the buttons below reach a message that is
  // ready for them.
  g.frames(40);
  ASSERT_TRUE(g.scene.message_window()->visible);
  EXPECT_TRUE(std::holds_alternative<actions::None>(g.frame({InputButton::CANCEL})));
  g.frame({InputButton::DECISION});
  ASSERT_TRUE(g.scene.message_window()->closing);
  // The window is still closing when CANCEL is pressed, so the menu is free as soon as the closing
  // starts, not only once the window has gone.
  EXPECT_TRUE(pushes<runtime::scene_requests::Menu>(g.frame({InputButton::CANCEL})));
}

TEST(MapScene, ResetReturnsToTitleWithoutStoringTheInterpreters) {
  MapSceneGame g;
  // A hand-made state that the scene itself did not produce. If it is still there, nothing was
  // stored over it.
  lcf::SaveEventExecState marker;
  marker.stack.emplace_back().commands = EventScript().Wait({1}).build();
  g.game().map.foreground_exec_state = marker;
  EXPECT_TRUE(std::holds_alternative<actions::ReturnToTitle>(g.frame({InputButton::RESET})));
  EXPECT_EQ(g.game().map.foreground_exec_state, marker);
  // The counterpart to the reset: pushing a scene does store the interpreters, which overwrites
  // the marker. Without this check the test would also pass if storing never happened.
  EXPECT_TRUE(pushes<runtime::scene_requests::Settings>(g.frame({InputButton::SETTINGS_MENU})));
  EXPECT_NE(g.game().map.foreground_exec_state, marker);
}

TEST(MapScene, GameOverForADeadPartyEvenDuringAnEventButNeverForAnEmptyOne) {
  MapSceneGame g({}, {long_autorun()});
  g.frame();
  ASSERT_TRUE(g.scene.interpreter_flag());
  EXPECT_TRUE(std::holds_alternative<actions::None>(g.frame()));
  // The autorun event is still waiting, so the game over must come through while the interpreter
  // is busy.
  for (runtime::GameActor& actor : g.game().actors) actor.saved.current_hp = 0;
  EXPECT_TRUE(pushes<runtime::scene_requests::GameOver>(g.frame()));
  // An empty party has no living member either, so the check for a dead party has to exclude it
  // explicitly.
  g.game().party.party.clear();
  EXPECT_TRUE(std::holds_alternative<actions::None>(g.frame()));
}

TEST(MapScene, ParallelMapEventRestartsOnAPageChangeAndFinishesWhenNoLongerParallel) {
  EventScript first;
  count(first, 1).Wait({2});
  count(first, 2);
  EventScript second;
  count(second, 3);
  EventScript finishing;
  count(finishing, 4).Wait({2});
  count(finishing, 5);
  // Both events wait after their first count when their pages change. Event 1 moves to another
  // parallel page, so its old script is dropped and variable 2 stays 0. Event 2 moves to a page
  // that is not parallel, so its old script runs on to variable 5 and its interpreter is then
  // removed.
  MapSceneGame g({corvalen::test::map_event(1, 1, 1, {page_with(kParallel, first), page_with(kParallel, second, 1)}),
                  corvalen::test::map_event(2, 3, 1, {page_with(kParallel, finishing), page_with(0, second, 2)})});
  g.frame();
  EXPECT_EQ(g.variable(1), 1);
  EXPECT_EQ(g.variable(4), 1);
  EXPECT_EQ(g.scene.event_interpreters().size(), 2u);

  g.game().switches.set(1, true);
  g.game().switches.set(2, true);
  // The switches are set directly and not by an event command, so the map has to be told to choose
  // its pages again.
  g.game().map.need_refresh = true;
  g.frames(20);
  EXPECT_EQ(g.variable(1), 1);
  EXPECT_EQ(g.variable(2), 0) << "the old page went on";
  // A parallel page starts over when it ends, so the exact count depends on the number of frames
  // and only a lower bound is checked.
  EXPECT_GE(g.variable(3), 1) << "the new page did not start";
  EXPECT_EQ(g.variable(4), 1);
  EXPECT_EQ(g.variable(5), 1) << "the page that stopped being parallel did not finish";
  EXPECT_FALSE(g.scene.event_interpreters().contains(2));
  EXPECT_EQ(g.scene.interpreter_snapshot()->parallel_count, 1u);
}

TEST(MapScene, SwitchedOffCommonEventFinishesThenDropsAndRestartsFromTheTop) {
  EventScript script;
  count(script, 6).Wait({2});
  count(script, 7);
  MapSceneGame g({}, {common_event(1, kParallel, script, 3)});
  g.game().switches.set(3, true);
  g.frame();
  EXPECT_EQ(g.variable(6), 1);
  // The switch goes off while the script waits between its two counts. The script still reaches
  // variable 7 once but does not start another round, so variable 6 stays 1. Turning the switch on
  // again starts at the top and brings variable 6 to 2.
  g.game().switches.set(3, false);
  g.frames(20);
  EXPECT_EQ(g.variable(6), 1);
  EXPECT_EQ(g.variable(7), 1);
  EXPECT_TRUE(g.scene.common_event_interpreters().empty());
  g.game().switches.set(3, true);
  g.frame();
  EXPECT_EQ(g.variable(6), 2);
}

TEST(MapScene, ReturnFromTheStandInBattlePlaysTheSavedMusicAndErasesFlaggedPictures) {
  MapSceneGame g;
  // The list grows to the highest id first: the pointers stay valid.
  runtime::GamePicture* erased = g.game().pictures.get_picture(2, g.game().log);
  runtime::GamePicture* kept = g.game().pictures.get_picture(1, g.game().log);
  kept->name = "kept";
  erased->name = "erased";
  erased->flags[static_cast<std::size_t>(lcf::SavePictureFlag::erase_on_battle_end)] = true;
  g.game().system.before_battle_music.name = "Field";

  auto battle = std::make_unique<StandInScene>(SceneType::Battle, 3);
  ASSERT_TRUE(std::holds_alternative<actions::Pop>(battle->update(g.game())));
  // The result is handed over before the scene resumes. After both calls the saved music is
  // current and the picture flagged for battle end, id 2 at index 1, has lost its name.
  g.scene.receive_result(g.game(), SceneType::Battle, battle->shop_result(), battle->battle_result());
  g.scene.resume(g.game(), SceneType::Battle);
  EXPECT_EQ(g.game().system.current_music.name, "Field");
  EXPECT_EQ(g.game().pictures.list[0].name, "kept");
  EXPECT_EQ(g.game().pictures.list[1].name, "");
}

TEST(MapScene, ResumeFromDebugRestoresTheSavedMainInterpreterWithSavedStateBodies) {
  if (!saved_state_round_trips()) GTEST_SKIP() << "the saved interpreter state is not built in";
  MapSceneGame g;
  EventScript script;
  count(script, 8);
  lcf::SaveEventExecState started;
  started.stack.emplace_back().commands = script.build();
  // Puts a script into the saved state by hand. Resuming from Debug has to load it into the main
  // interpreter, which the next frame proves by counting variable 8.
  g.game().map.foreground_exec_state = started;
  g.scene.resume(g.game(), SceneType::Debug);
  EXPECT_TRUE(g.scene.interpreter_flag());
  g.frame();
  EXPECT_EQ(g.variable(8), 1);
}

TEST(MapScene, StoredInterpretersComeBackInARestoringSceneWithSavedStateBodies) {
  if (!saved_state_round_trips()) GTEST_SKIP() << "the saved interpreter state is not built in";
  EventScript script;
  count(script, 1).Wait({2});
  count(script, 2);
  MapSceneGame g({corvalen::test::map_event(1, 1, 1, {page_with(kParallel, script)})});
  g.frame();
  // Stores the interpreter in the middle of its wait, with variable 1 at 1 and variable 2 still at
  // 0.
  g.scene.prepare_save(g.game());
  MapScene restored(true);
  restored.start(g.game());
  ASSERT_TRUE(restored.event_interpreters().contains(1));
  for (int i = 0; i < 15; ++i) restored.update(g.game());
  // Going on from the wait counts variable 2 first and then begins one more round, which brings
  // variable 1 to 2. A restart would count variable 1 at once and again in the following round.
  EXPECT_EQ(g.variable(1), 2) << "restarted instead of going on";
  EXPECT_GE(g.variable(2), 1);
}

TEST(MapScene, DrawsBlackWhileTheScreenIsErased) {
  MapSceneGame g;
  g.game().screen.flash(31, 0, 0, 31, 0, true);
  auto frame = gfx::Bitmap::create(320, 240, false);
  g.frame();
  g.scene.draw(g.game(), *frame);
  EXPECT_GT(gfx::red(frame->pixel(100, 100)), 0u) << "the flash shows on the map";
  g.scene.serve_request(g.game(), requests::EraseScreen{0});
  g.finish_transition();
  g.frame();
  // Draws into the bitmap that still holds the red map, so the erased screen has to be painted
  // black; merely drawing nothing would leave the red behind.
  g.scene.draw(g.game(), *frame);
  EXPECT_TRUE(g.scene.screen_erased());
  EXPECT_TRUE(std::ranges::all_of(frame->pixels(), [](gfx::Pixel p) { return p == 0xFF000000u; }));
}

TEST(MapScene, QueriesOfMessagesAndEvents) {
  // The event waits for a key that no frame here presses, so it keeps running for the whole test.
  // It belongs to the main interpreter, which is why the parallel count stays 0.
  MapSceneGame g({}, {common_event(1, kAutorun, EventScript().KeyInputProc({1, 1, 1, 1, 0}))});
  EXPECT_FALSE(g.scene.has_running_event());
  EXPECT_EQ(g.scene.choice_count(), 0u);
  g.frame();
  EXPECT_TRUE(g.scene.has_running_event());
  EXPECT_TRUE(g.scene.interpreter_flag());
  EXPECT_EQ(g.scene.interpreter_snapshot()->parallel_count, 0u);

  runtime::MessageContent choice;
  choice.lines = std::vector<std::string>{"Which way?", "Left", "Right", "Back"};
  choice.choice_start = 1;
  g.game().message.set_lines(choice, false);
  g.frames(40);
  // Four lines less the question leave three choices. A choice does not count as an active message
  // here, whereas the number input below does and has no choices.
  EXPECT_EQ(g.scene.choice_count(), 3u);
  EXPECT_FALSE(g.scene.is_message_active());

  MapSceneGame number;
  runtime::MessageContent input;
  input.lines = std::vector<std::string>{"How many?"};
  input.number_variable_id = 1;
  input.number_digits = 3;
  number.game().message.set_lines(input, false);
  number.frames(40);
  EXPECT_TRUE(number.scene.is_message_active());
  EXPECT_EQ(number.scene.choice_count(), 0u);
}

}  // namespace
}  // namespace corvalen::scenes::test
