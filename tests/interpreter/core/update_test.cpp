/*
 * Drives the interpreter's update by hand, one call at a time, and checks what holds a frame back
 * and what lets it go on. The tests set a wait directly on the interpreter, let the fake bridge
 * supply the message result or key press, and then read the command index, the request and the
 * branch bytes. Filler commands make progress visible: an index of 0 means the wait held, and an
 * idle interpreter means the frame ran out.
 */
#include <gtest/gtest.h>

#include "interpreter/interpreter_test_helpers.hpp"
#include "support/interpreter/fake_battle_bridge.hpp"

namespace corvalen::interpreter::testing {
namespace {

MessageRequest message_of(std::string line) {
  MessageRequest request;
  request.lines.push_back(std::move(line));
  return request;
}

// Builds commands with code 10 at indent 0. They do nothing but move the index on by one each, so
// the index equals the number of commands run.
std::vector<lcf::EventCommand> ends(std::size_t count) {
  return std::vector<lcf::EventCommand>(count, lcf::EventCommand{10, 0, {}, {}});
}

TEST(Update, AnIdleUpdateOnlyClearsTheRequest) {
  InterpreterFixture f;
  f.interpreter.request = requests::Yield{};
  f.update();
  EXPECT_EQ(to_debug_text(f.interpreter.request), "None");
  EXPECT_TRUE(f.bridge.calls.empty());
}

// The update that takes the counter from 1 to 0 still runs no command. With a wait of 60, updates
// 1 to 60 leave the index at 0 and the 61st runs the frame to its end.
TEST(Update, WaitTimeCountsDownOneUpdateAtATime) {
  InterpreterFixture f;
  f.push(ends(2));
  f.interpreter.wait_time = 60;
  for (int n = 0; n < 60; ++n) {
    f.update();
    ASSERT_EQ(f.index(), 0) << n;
  }
  EXPECT_EQ(f.interpreter.wait_time, 0);
  f.update();
  EXPECT_TRUE(f.interpreter.idle());
}

TEST(Update, AChoiceResultReachesTheBranchState) {
  InterpreterFixture f;
  f.push(ends(2));
  // The 2 is the indent of the waiting command, so the choice ends up in byte 2 of the branch
  // path.
  f.interpreter.message_result_wait = 2;
  f.bridge.start_message(message_of("Pick"));
  f.bridge.window.script(3, 1);
  for (int n = 0; n < 3; ++n) {
    f.update();
    EXPECT_EQ(f.index(), 0);
    f.bridge.update_window();
  }
  // A wait after the result keeps the frame for a look at its state.
  f.interpreter.wait_time = 1;
  f.update();
  EXPECT_FALSE(f.interpreter.message_result_wait);
  ASSERT_FALSE(f.interpreter.idle());
  EXPECT_EQ(f.interpreter.stack.back().subcommand_path.at(2), 1);
}

TEST(Update, AnInnStayPaysAndPostsCallInn) {
  InterpreterFixture f;
  f.push(ends(2));
  f.bridge.change_gold(100);
  // Indent 0 and a price of 30. Choice 0 accepts the stay, so the gold drops from 100 to 70 and
  // byte 0 becomes 0. The posted request stops the frame before its first command.
  f.interpreter.inn_wait = InnWait{0, 30};
  f.bridge.start_message(message_of("Stay?"));
  f.bridge.window.script(1, 0);
  f.bridge.update_window();
  f.update();
  EXPECT_EQ(f.bridge.gold(), 70);
  EXPECT_EQ(to_debug_text(f.interpreter.request), "CallInn");
  EXPECT_FALSE(f.interpreter.inn_wait);
  EXPECT_EQ(f.interpreter.stack.back().subcommand_path[0], 0);
  EXPECT_EQ(f.index(), 0);
}

TEST(Update, MainAndParallelMessageWaits) {
  FakeBridge bridge;
  Interpreter main(true);
  Interpreter parallel(false);
  (void)main.push_frame(bridge, 3, FrameKind::MapEvent, ends(2), 1, 1);
  (void)parallel.push_frame(bridge, 4, FrameKind::MapEvent, ends(2), 2, 1);
  // A message shown (not pending) by a parallel interpreter.
  bridge.message.active = true;
  // Just the active flag is set, without a started message, so nothing is pending and the main
  // interpreter may run.
  main.update(bridge, null_battle_bridge(), true);
  EXPECT_TRUE(main.idle());
  // A pending message stops the main interpreter only.
  bridge.start_message(message_of("Hello"));
  (void)main.push_frame(bridge, 3, FrameKind::MapEvent, ends(2), 1, 1);
  main.update(bridge, null_battle_bridge(), true);
  parallel.update(bridge, null_battle_bridge(), true);
  EXPECT_FALSE(main.idle());
  EXPECT_TRUE(parallel.idle());
}

TEST(Update, KeyInputWritesZeroEachUpdateAndTimesTheKey) {
  InterpreterFixture f;
  f.push(ends(2));
  f.interpreter.key_input_wait = KeyInputConfig{.variable = 5, .time_variable = 6, .key_mask = 0x10,
                                                .wait = true, .timed = true};
  for (int n = 0; n < 90; ++n) {
    // The 77 is put back before each update, which proves that the zero is written anew every time
    // and not just once.
    f.bridge.variables.set(5, 77);
    f.update();
    ASSERT_EQ(f.bridge.variables.get(5), 0);
  }
  EXPECT_EQ(f.interpreter.key_input_wait.frame_counter, 90);
  // Button 4 matches mask 0x10, which is bit 4, and is reported as 5. The 90 counted frames come
  // out as 15, six frames to a unit.
  f.bridge.buttons.press(4);
  f.update();
  EXPECT_EQ(f.bridge.variables.get(5), 5);
  EXPECT_EQ(f.bridge.variables.get(6), 15);
  EXPECT_FALSE(f.interpreter.key_input_wait.wait);
  EXPECT_TRUE(f.interpreter.idle());
}

TEST(Update, DebugAbortOnlyInTestPlayOutsideBattle) {
  struct Case {
    bool test_play;
    bool in_battle;
    bool aborts;
  };
  for (const auto& c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}}) {
    InterpreterFixture f;
    FakeBattleBridge battle;
    battle.in_battle = c.in_battle;
    f.push(ends(3));
    // The wait would hold the index at 0 for this update, so an index of 3, the end of the frame,
    // can come only from the abort.
    f.interpreter.wait_time = 5;
    f.bridge.abort_key = true;
    f.bridge.test_play = c.test_play;
    f.interpreter.update(f.bridge, battle, true);
    EXPECT_EQ(f.index() == 3, c.aborts);
  }
}

// Of 15000 commands the first update runs 10000 and the second the other 5000, which stays below
// the limit and adds no warning. The list of the 16 most recent commands starts at index 9984,
// that is 10000 - 16. The event is released once, after the frame has finished.
TEST(Update, TheBudgetCutsAnUpdateAt10000Commands) {
  InterpreterFixture f;
  f.push(ends(15000), 6);
  f.update();
  EXPECT_EQ(f.index(), 10000);
  const auto warnings = f.bridge.warnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_TRUE(warnings[0].starts_with("[interp] Event 6 on map 1 exceeded execution limit (10000); recent(16): [e6@9984[d1]:END(10), "));
  f.update();
  EXPECT_TRUE(f.interpreter.idle());
  EXPECT_EQ(f.interpreter.commands_this_update, 5000);
  EXPECT_EQ(f.bridge.warnings().size(), 1u);
  EXPECT_EQ(f.bridge.call_count("release_event"), 1u);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
