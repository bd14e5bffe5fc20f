// Branches, loops, labels, waits and key input run as event scripts on the
// fake bridge.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "interpreter/commands/flow/flow_commands.hpp"
#include "interpreter/interpreter_test_helpers.hpp"

namespace corvalen::interpreter::testing {
namespace {

// Runs short event scripts through the interpreter on a fake bridge and reads the outcome from
// game variables. Scripts usually leave their result in variable kResult and count passes or calls
// in variables 2 and 3, so the numbers show which commands ran and how often. A run is a single
// update; tests of waits and yielding call update again to see where the script goes on. Settings
// and variables belong to the current fixture and must be set after a reset. String comparison and
// the key input layouts are also tested by direct calls.
constexpr std::int32_t kResult = 1;

// The fixture is reached through fx() each time because reset replaces it; a reference taken from
// fx() before a reset must not be used after it.
class FlowCommandsTest : public ::testing::Test {
 protected:
  // Runs one update only, so a script that waits or uses up its command limit is still unfinished
  // when this returns.
  void run(const EventScript& script) {
    fx().push(script.build());
    fx().update();
  }
  void maniac(bool on) { bridge().settings.maniac = on ? 3 : 0; }
  FakeBridge& bridge() { return fx().bridge; }
  std::int32_t var(std::int32_t id) { return bridge().variables.get(id); }

  // Table cases start each from a fresh interpreter and bridge.
  void reset() { holder = std::make_unique<InterpreterFixture>(); }
  InterpreterFixture& fx() { return *holder; }

  std::unique_ptr<InterpreterFixture> holder = std::make_unique<InterpreterFixture>();
};

// Sets variable `id` to `value`.
EventScript& set_var(EventScript& s, std::int32_t id, std::int32_t value) {
  // The fourth parameter selects the operation: 0 stores the value, while the 1 in count adds it.
  return s.ControlVars({0, id, id, 0, 0, value});
}
// Adds one to variable `id`.
EventScript& count(EventScript& s, std::int32_t id) { return s.ControlVars({0, id, id, 1, 0, 1}); }

// The first number of the condition selects its kind, and the meaning of the rest depends on it.
struct ConditionCase {
  std::string name;
  std::vector<std::int32_t> condition;
  bool maniac = false;
  bool expected = false;
};

TEST_F(FlowCommandsTest, ConditionalBranchTakesThenOrElse) {
  // In {1, 3, 1, 4, 0} the third number makes 4 a variable id, where a 0 makes it a constant.
  // Kinds 13 and 14 go through variable 7, which holds 5: one tests switch 5, the other compares
  // variable 5, which holds 1, with 1. Unknown kinds, comparisons and vehicles count as false and
  // take the else branch.
  const std::vector<ConditionCase> cases = {
      {"switch 5 is ON", {0, 5, 0}, false, true},
      {"switch 6 is OFF", {0, 6, 1}, false, true},
      {"switch 6 is ON", {0, 6, 0}, false, false},
      {"variable 3 >= 10", {1, 3, 0, 10, 1}, false, true},
      {"variable 3 > 10", {1, 3, 0, 10, 3}, false, false},
      {"variable 3 equals variable 4", {1, 3, 1, 4, 0}, false, true},
      {"variable 3 != 10", {1, 3, 0, 10, 5}, false, false},
      {"unknown comparison", {1, 3, 0, 10, 6}, false, false},
      {"vehicle 3 names none", {7, 3}, false, false},
      {"condition 17", {17}, false, false},
      {"switch through a variable needs Maniac", {13, 7, 0}, false, false},
      {"switch through a variable", {13, 7, 0}, true, true},
      {"variable through a variable", {14, 7, 0, 1, 0}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    maniac(c.maniac);
    bridge().switches.set(5, true);
    bridge().variables.set(3, 10);
    bridge().variables.set(4, 10);
    bridge().variables.set(7, 5);
    bridge().variables.set(5, 1);
    EventScript s;
    s.branch(c.condition, [](EventScript& t) { set_var(t, kResult, 1); },
             [](EventScript& t) { set_var(t, kResult, 2); });
    run(s);
    // A result of 0 would mean that neither branch ran, which a plain true or false could not
    // show.
    EXPECT_EQ(var(kResult), c.expected ? 1 : 2);
  }
}

TEST_F(FlowCommandsTest, StringConditionFoldsCase) {
  // The low bits select the comparison and 0x100 adds case folding. 0x101 is "not equal" with
  // folding, so it is false for two texts that differ only in case.
  struct StringCase {
    std::int32_t operation;
    bool expected;
  };
  const std::vector<StringCase> cases = {{0, false}, {0x100, true}, {0x101, false}, {2, false}, {0x102, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    reset();
    maniac(true);
    // The literal is split because a hex escape takes as many hex digits as follow, and "B" is
    // one.
    bridge().string_vars[2] = "\xc3\x84" "B!";  // "ÄB!"
    EventScript s;
    // Left: string variable 2; right: the command's text.
    s.branch({15, 0, 2, 0, c.operation}, [](EventScript& t) { set_var(t, kResult, 1); },
             [](EventScript& t) { set_var(t, kResult, 2); });
    auto commands = s.build();
    // The text is a field of the command and not a parameter, so it is set on the built branch
    // command. For "contains" (low bits 2) it lacks the "!", which makes it a true part of the
    // left side and not its equal.
    commands.front().string = (c.operation & 3) == 2 ? "\xc3\xa4" "b" : "\xc3\xa4" "b!";
    fx().push(commands);
    fx().update();
    EXPECT_EQ(var(kResult), c.expected ? 1 : 2);
  }
}

TEST(CompareStrings, Operations) {
  // Lowering can change the length, here from two bytes to three, so texts of different sizes may
  // still be equal.
  EXPECT_TRUE(compare_strings("\xc4\xb0", "i\xcc\x87", 0, true));  // U+0130 lowers to "i" U+0307
  EXPECT_FALSE(compare_strings("Ab", "ab", 0, false));
  EXPECT_TRUE(compare_strings("Ab", "ab", 1, false));
  EXPECT_TRUE(compare_strings("hello", "ell", 2, false));
  EXPECT_TRUE(compare_strings("hello", "xyz", 3, false));
  // The codes are 0 equal, 1 not equal, 2 contains and 3 does not contain; another code is false
  // even for equal texts.
  EXPECT_FALSE(compare_strings("a", "a", 4, false));
}

TEST_F(FlowCommandsTest, PlainLoopLeftByBreakLoop) {
  EventScript s;
  s.Loop();
  count(s, 2);
  // The count goes up before this test, so the loop is left in its third pass with variable 2 at
  // 3.
  s.branch({1, 2, 0, 3, 1}, [](EventScript& t) { t.BreakLoop(); });
  s.EndLoop();
  set_var(s, kResult, 9);
  run(s);
  EXPECT_EQ(var(2), 3);
  EXPECT_EQ(var(kResult), 9);
}

TEST_F(FlowCommandsTest, ManiacCountingLoops) {
  // Kind 1 counts from 0, so a count of 3 ends at index 2; kind 2 goes up from 1 to 3 and kind 3
  // down from 3 to 1. The index keeps the value of the last pass and does not step beyond it. A
  // count of 0 or below runs no pass, including the lowest 32-bit value, where subtracting one
  // would overflow.
  struct LoopCase {
    std::vector<std::int32_t> loop;
    std::int32_t passes;
    std::int32_t last_index;
  };
  // Index variable 10; the body counts passes in variable 2.
  const std::vector<LoopCase> cases = {
      {{1, 0, 0, 0, 10}, 0, 0},
      {{1, 0, std::numeric_limits<std::int32_t>::min(), 0, 10}, 0, 0},
      {{1, 0, 3, 0, 10}, 3, 2},
      {{2, 0, 1, 3, 10}, 3, 3},
      {{3, 0, 3, 1, 10}, 3, 1},
  };
  for (const auto& c : cases) {
    reset();
    maniac(true);
    // Starting at -5 shows that a loop without passes still writes 0 to its index.
    bridge().variables.set(10, -5);
    EventScript s;
    s.Loop(c.loop);
    count(s, 2);
    s.EndLoop(c.loop);
    run(s);
    EXPECT_EQ(var(2), c.passes);
    EXPECT_EQ(var(10), c.last_index);
    EXPECT_TRUE(fx().interpreter.idle());
  }
}

TEST_F(FlowCommandsTest, BreakLoopTargets) {
  // Outer loop at indent 0 with an inner loop; variable 2 counts the
  // commands after the inner loop, variable 3 those after the outer one.
  const auto script = [](bool break_before_inner) {
    // The last argument of raw is the indent, which decides the EndLoop a BreakLoop finds.
    EventScript s;
    s.Loop();
    s.raw(static_cast<std::int32_t>(CommandKind::Loop), {}, {}, 1);
    if (break_before_inner) s.raw(static_cast<std::int32_t>(CommandKind::BreakLoop), {}, {}, 2);
    s.raw(static_cast<std::int32_t>(CommandKind::BreakLoop), {}, {}, 2);
    s.raw(static_cast<std::int32_t>(CommandKind::EndLoop), {}, {}, 1);
    s.raw(static_cast<std::int32_t>(CommandKind::ControlVars), {0, 2, 2, 1, 0, 1}, {}, 1);
    s.raw(static_cast<std::int32_t>(CommandKind::BreakLoop), {}, {}, 1);
    s.EndLoop();
    count(s, 3);
    return s;
  };
  struct BreakCase {
    bool maniac;
    std::int32_t after_inner;
    std::int32_t after_outer;
  };
  // With Maniac a BreakLoop at indent 2 searches an EndLoop at indent 1 or
  // less: the inner loop's end. Without it the first EndLoop is taken too.
  for (const auto& c : std::vector<BreakCase>{{true, 1, 1}, {false, 1, 1}}) {
    reset();
    maniac(c.maniac);
    run(script(false));
    // Variable 2 would stay 0 if the inner break left both loops, and would pass 1 if the outer
    // loop went round again.
    EXPECT_EQ(var(2), c.after_inner);
    EXPECT_EQ(var(3), c.after_outer);
  }
  // A Maniac BreakLoop at indent 1 (below the inner loop's level) leaves
  // the outer loop from inside the inner one's body.
  reset();
  maniac(true);
  EventScript s;
  s.Loop();
  s.raw(static_cast<std::int32_t>(CommandKind::Loop), {}, {}, 1);
  // Only an EndLoop at a lower indent matches, so the one at indent 1 is passed over and the one
  // at indent 0 is taken. The count for variable 2 lies between them and never runs.
  s.raw(static_cast<std::int32_t>(CommandKind::BreakLoop), {}, {}, 1);
  s.raw(static_cast<std::int32_t>(CommandKind::EndLoop), {}, {}, 1);
  s.raw(static_cast<std::int32_t>(CommandKind::ControlVars), {0, 2, 2, 1, 0, 1}, {}, 1);
  s.EndLoop();
  count(s, 3);
  run(s);
  EXPECT_EQ(var(2), 0);
  EXPECT_EQ(var(3), 1);
}

TEST_F(FlowCommandsTest, CallsPushCommonEventsAndPages) {
  EventScript common;
  count(common, 2);
  bridge().common_events[4] = common.build();
  EventScript page;
  count(page, 3);
  bridge().event_pages[6] = {PageCommands{page.build(), 1}};
  bridge().variables.set(9, 4);
  EventScript s;
  // The first parameter says where the commands come from: 0 is a common event by id, 1 an event
  // and its page, 3 a common event whose id is in a variable.
  s.CallEvent({0, 4, 0});
  s.CallEvent({1, 6, 1});
  s.CallEvent({3, 9, 0});  // Maniac only
  s.CallEvent({0, 99, 0});  // no such common event
  run(s);
  // Variable 9 holds 4, so a kind 3 call that ran without Maniac would have raised this to 2.
  EXPECT_EQ(var(2), 1);
  EXPECT_EQ(var(3), 1);

  reset();
  // The reset brought a new bridge, so the common event and the variable have to be stored again.
  bridge().common_events[4] = common.build();
  bridge().variables.set(9, 4);
  bridge().settings.rpg2k3_commands = true;
  maniac(true);
  EventScript both;
  both.CallEvent({3, 9, 0});
  both.CallCommonEvent({4});
  run(both);
  EXPECT_EQ(var(2), 2);
}

TEST_F(FlowCommandsTest, SelfCallingCommonEventStopsAtTheFrameLimit) {
  EventScript common;
  // Nothing ends this recursion from inside the script, so the update returns only because the
  // number of frames is limited.
  common.CallEvent({0, 4, 0});
  bridge().common_events[4] = common.build();
  EventScript s;
  s.CallEvent({0, 4, 0});
  run(s);
  EXPECT_LE(fx().interpreter.stack.size(), kMaxFrames);
}

TEST_F(FlowCommandsTest, EndLoopWithoutLoopGoesOn) {
  // The walk back meets the lower indent of the first command.
  EventScript s;
  set_var(s, 2, 1);
  s.raw(static_cast<std::int32_t>(CommandKind::EndLoop), {}, {}, 1);
  set_var(s, kResult, 4);
  run(s);
  EXPECT_EQ(var(kResult), 4);
}

TEST_F(FlowCommandsTest, JumpToLabelTakesTheFirstMatch) {
  EventScript s;
  s.Label({3});
  count(s, 2);
  s.branch({1, 2, 0, 2, 1}, [](EventScript& t) { t.EndEventProcessing(); });
  // The jump goes back to the earlier label, and the second pass ends the event at a count of 2. A
  // search forward from here would find the later label and set kResult to 7 after one pass.
  s.JumpToLabel({3});
  s.Label({3});
  set_var(s, kResult, 7);
  run(s);
  EXPECT_EQ(var(2), 2);
  EXPECT_EQ(var(kResult), 0);
}

TEST_F(FlowCommandsTest, EndlessLabelLoopYieldsEachUpdate) {
  EventScript s;
  s.Label({1});
  count(s, 2);
  s.JumpToLabel({1});
  run(s);
  // Three commands a pass, 10,000 commands an update.
  EXPECT_EQ(var(2), kCommandsPerUpdate / 3);
  fx().update();
  // The next update goes on from where the limit stopped the script, so the count keeps rising.
  EXPECT_GT(var(2), kCommandsPerUpdate / 3);
  EXPECT_FALSE(fx().interpreter.idle());
}

TEST_F(FlowCommandsTest, WaitTimes) {
  // A time is multiplied by 60 and divided by 10, so 10 gives 60 frames. For 0x7fffffff the
  // product wraps to -60 and the result is -6. With Maniac, a second parameter of 256 makes the
  // first a number of frames, so 15 stays 15. A time of 0 still waits one frame in both forms.
  struct WaitCase {
    std::vector<std::int32_t> parameters;
    bool maniac;
    std::int32_t frames;
  };
  const std::vector<WaitCase> cases = {
      {{0}, false, 1},
      {{10}, false, 60},
      {{-5}, false, -30},
      // The 32-bit product wraps.
      {{0x7fffffff}, false, static_cast<std::int32_t>(0xFFFFFFC4u) / 10},
      {{15, 256, 0}, true, 15},
      {{0, 256, 0}, true, 1},
      {{15, 0, 0}, true, 90},
  };
  for (const auto& c : cases) {
    reset();
    maniac(c.maniac);
    EventScript s;
    s.Wait(c.parameters);
    // The command is run directly and not through an update, so wait_time is read just as the
    // command left it.
    EXPECT_TRUE(fx().interpreter.execute_command(s.commands().front(), bridge(), null_battle_bridge()));
    EXPECT_EQ(fx().interpreter.wait_time, c.frames) << c.parameters[0];
  }
}

TEST_F(FlowCommandsTest, KeyWaitWaitsForAnOpenMessage) {
  bridge().settings.rpg2k3_commands = true;
  bridge().message.active = true;
  EventScript s;
  s.Wait({0, 1});
  set_var(s, kResult, 1);
  run(s);
  // While the message is open the command does not complete: the index stays on it and the next
  // update tries it again.
  EXPECT_EQ(fx().index(), 0);
  EXPECT_FALSE(fx().interpreter.wait_key_enter);

  bridge().message.active = false;
  fx().update();
  EXPECT_TRUE(fx().interpreter.wait_key_enter);
  // The index is past the wait but still on the command after it, so the key wait holds the script
  // there.
  EXPECT_EQ(fx().index(), 1);
}

TEST_F(FlowCommandsTest, KeyInputWaitClearsTheVariableUnderAMessage) {
  bridge().variables.set(kResult, 9);
  bridge().message.active = true;
  EventScript s;
  s.KeyInputProc({kResult, 1, 1, 1, 0});
  run(s);
  // The variable is cleared at once, although the wait itself is put off until the message closes.
  EXPECT_EQ(var(kResult), 0);
  EXPECT_EQ(fx().index(), 0);
  EXPECT_FALSE(fx().interpreter.key_input_wait.wait);

  bridge().message.active = false;
  fx().update();
  EXPECT_TRUE(fx().interpreter.key_input_wait.wait);
  // 0x1F is the four direction bits and the decision bit 0x10; the last parameter is 0 and adds no
  // key.
  EXPECT_EQ(fx().interpreter.key_input_wait.key_mask, 0x1F);
}

TEST_F(FlowCommandsTest, HeldKeysInTableOrder) {
  // 2003 legacy: p2 all directions, p3 decision.
  bridge().engine_flags = 2;
  bridge().buttons.press(3);
  EventScript s;
  s.KeyInputProc({kResult, 0, 1, 1, 0});
  run(s);
  EXPECT_EQ(var(kResult), 4);

  reset();
  bridge().engine_flags = 2;
  bridge().buttons.press(3);
  bridge().buttons.press(4);
  run(s);
  // Both keys are enabled and held, but the variable takes one number: button 4 gives 5 and wins
  // over button 3, which gives 4.
  EXPECT_EQ(var(kResult), 5);
}

TEST(BuildKeyInputConfig, Layouts) {
  // The flags decide how the same positions are read, so a parameter that enables keys in one
  // layout may be ignored in another.
  struct LayoutCase {
    std::string name;
    std::vector<std::int32_t> parameters;
    bool is_2000, legacy_2000, legacy_2003, updated, maniac;
    std::uint16_t mask;
  };
  // Counting parameters from 0, number 2 enables all directions (0x0F) in the legacy layouts but
  // is ignored where directions have their own entries, as in the second row: 3, 5, 6 and 9 give
  // 0x10 + 0x40 + 0x01 + 0x08 = 0x59. In the Maniac row each entry holds two bits: bit 1 gives the
  // usual keys, here 0x10 and 0x08, and bit 2 gives five further ones, 0x3E00.
  const std::vector<LayoutCase> cases = {
      {"2000 legacy", {1, 0, 1, 1, 1, 1, 1, 1, 1, 1}, true, true, false, false, false, 0x3F},
      {"2000", {1, 0, 1, 1, 0, 1, 1, 0, 0, 1}, true, false, false, false, false, 0x59},
      {"2003 with ten parameters", {1, 0, 1, 0, 0, 0, 0, 1, 1, 0}, false, false, false, false, false, 0x06},
      {"2003 legacy", {1, 0, 1, 0, 0, 1, 1, 0, 0, 0}, false, false, true, false, false, 0x18F},
      {"updated 2003", {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0}, false, false, false, true, false, 0x42},
      {"Maniac", {1, 0, 0, 3, 2, 0, 0, 0, 0, 2, 2, 0, 0, 3}, false, false, false, true, true, 0x3E18},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    lcf::EventCommand command;
    command.parameters = c.parameters;
    const auto config =
        build_key_input_config(command, c.is_2000, c.legacy_2000, c.legacy_2003, c.updated, c.maniac);
    EXPECT_EQ(config.key_mask, c.mask);
    EXPECT_EQ(config.variable, 1);
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
