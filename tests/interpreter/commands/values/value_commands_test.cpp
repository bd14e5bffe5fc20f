// ControlSwitches, ControlVars and TimerOperation run as event scripts on
// the fake bridge: every operand kind, the target modes and their gates.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/commands/values/value_commands.hpp"
#include "interpreter/interpreter_test_helpers.hpp"

namespace corvalen::interpreter::testing {
namespace {

using runtime::VariableOp;

// Feeds hand-written parameter lists to the interpreter and checks the result in two ways: by the
// values left in the fake bridge's variables and switches, and by the calls the bridge recorded.
// The recorded calls matter for ranges, where the command hands the work to the store and the test
// looks at the bounds and operand it passed on. Settings and engine flags are read when a script
// runs, so several tests change them and run again. The records add up over such runs, and the
// expected lists cover them together.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// The variable every operand case writes, and what it holds before.
constexpr std::int32_t kTarget = 500;
// Differs from every result the cases expect. Many of them expect 0, so a target left at 0 could
// not tell "wrote 0" from "wrote nothing".
constexpr std::int32_t kUntouched = -77;
// 5 March 2024, 09:07:03 UTC.
constexpr std::int64_t kPinnedInstant = 1709629623;

class ValueCommandsTest : public ::testing::Test {
 protected:
  // Gives the script a single update, so everything a test checks afterwards must have happened
  // without waiting.
  void run(const EventScript& script) {
    fixture.push(script.build());
    fixture.update();
  }
  void maniac(bool on) { bridge().settings.maniac = on ? 3 : 0; }
  FakeBridge& bridge() { return fixture.bridge; }
  std::int32_t var(std::int32_t id) { return bridge().variables.get(id); }

  InterpreterFixture fixture;
};

// The defaults describe a run with Maniac on and the clock pinned, so a case spells out the last
// fields only when it is about the clock or the setting itself.
struct OperandCase {
  std::string name;
  bool maniac = true;
  // p4 onward.
  std::vector<std::int32_t> operand;
  // Variables and switches set before the command.
  std::vector<std::pair<std::int32_t, std::int32_t>> variables;
  std::vector<std::int32_t> switches_on;
  // None: the command leaves the target alone.
  std::optional<std::int32_t> expected;
  std::optional<std::int64_t> clock = kPinnedInstant;
  std::int32_t maniac_setting = 3;
};

// Dates come out as year, month and day in pairs of digits: 5 March 2024 gives 240305, and 1
// January 2000 gives 101 because the leading zeros vanish. Without a clock, or before 1970, the
// result is that of the epoch, 700101. The instant 4107542399 is the last second of 28 February
// 2100, so a wrongly added leap day would show in the cases around it.
TEST_F(ValueCommandsTest, EveryOperandKindSetsTheTarget) {
  // Results are worked out wide and then limited: 65536 * 65536 is 2^32 and ends at kMax. The root
  // keeps the sign, so -9 with factor 2 gives -3 * 2 = -6. The cosine divides the angle first: 360
  // / 2 = 180 degrees, -1 * 10 = -10. Shift counts wrap at 32, so 33 shifts by 1. Interpolation
  // gives 0 + 100 * 1 / 3 = 33. In the last maximum, 0x10 reads the count from variable 10, so
  // only variables 1 and 2 are compared and the result is -5.
  const std::vector<OperandCase> cases = {
      {"constant", false, {0, 42}, {}, {}, 42},
      {"variable", false, {1, 10}, {{10, 7}}, {}, 7},
      {"variable through a variable", false, {2, 10}, {{10, 11}, {11, 9}}, {}, 9},
      // The fake draws the lower bound of an ordered range.
      {"random with reversed bounds", false, {3, 10, 3}, {}, {}, 3},
      {"random with packed modes", true, {3, 10, 11, 0x11}, {{10, -4}, {11, 8}}, {}, -4},
      {"item of another kind", false, {4, 1, 2}, {}, {}, 0},
      {"actor attribute above 14 without Maniac", false, {5, 1, 15}, {}, {}, 0},
      {"party size", false, {7, 2}, {}, {}, 2},
      {"date without Maniac", false, {7, 10}, {}, {}, 0},
      {"date", true, {7, 10}, {}, {}, 240305},
      {"time", true, {7, 11}, {}, {}, 90703},
      {"date without a clock", true, {7, 10}, {}, {}, 700101, std::nullopt},
      {"time without a clock", true, {7, 11}, {}, {}, 0, std::nullopt},
      {"date before 1970", true, {7, 10}, {}, {}, 700101, -1},
      {"time before 1970", true, {7, 11}, {}, {}, 0, -1},
      {"date of 1 January 2000", true, {7, 10}, {}, {}, 101, 946684800},
      {"date of 28 February 2100 (no leap day)", true, {7, 10}, {}, {}, 228, 4107542399},
      {"time at the end of a day", true, {7, 11}, {}, {}, 235959, 4107542399},
      {"Maniac setting 1", true, {7, 13}, {}, {}, 200128, kPinnedInstant, 1},
      {"Maniac setting 12", true, {7, 13}, {}, {}, 12, kPinnedInstant, 12},
      {"another other", true, {7, 14}, {}, {}, 0},
      {"enemy attribute above 7 without Maniac", false, {8, 0, 8}, {}, {}, 0},
      {"party member without Maniac does nothing", false, {9, 0, 1}, {}, {}, std::nullopt},
      {"party member past the party", true, {9, 2, 1}, {}, {}, 0},
      {"switch", true, {10, 5, 0}, {}, {5}, 1},
      {"switch through a variable", true, {10, 10, 1}, {{10, 6}}, {6}, 1},
      {"power", true, {11, 2, 10, 0}, {}, {}, 1024},
      {"power saturates", true, {11, -2, 41, 0}, {}, {}, kMin},
      {"square root of -9 by 2", true, {12, -9, 2, 0}, {}, {}, -6},
      {"sine, divisor 0 counts as 1", true, {13, 90, 100, 0, 0}, {}, {}, 100},
      {"cosine with a divisor", true, {14, 360, 10, 0, 2}, {}, {}, -10},
      {"arc tangent", true, {15, 1, 0, 1, 0}, {}, {}, 90},
      {"minimum", true, {16, 5, -3, 0}, {}, {}, -3},
      {"maximum of a variable", true, {17, 5, 10, 0x10}, {{10, 9}}, {}, 9},
      {"abs of the minimum saturates", true, {18, kMin, 0}, {}, {}, kMax},
      {"abs of an invalid mode", true, {18, 5, 7}, {}, {}, 1},
      {"division by 0 gives a", true, {19, 4, 17, 0, 0}, {}, {}, 17},
      {"remainder by 0 gives 0", true, {19, 5, 17, 0, 0}, {}, {}, 0},
      {"minimum divided by -1 saturates", true, {19, 4, kMin, -1, 0}, {}, {}, kMax},
      {"product in 64 bits saturates", true, {19, 3, 65536, 65536, 0}, {}, {}, kMax},
      {"shift left by 33", true, {19, 9, 1, 33, 0}, {}, {}, 2},
      {"logical shift right", true, {19, 10, -1, 28, 0}, {}, {}, 15},
      {"arithmetic 0", true, {19, 0, 1, 2, 0}, {}, {}, 0},
      {"choice holds", true, {20, 3, 5, 3, 11, 22, 0}, {}, {}, 11},
      {"choice fails", true, {20, 3, 3, 5, 11, 22, 0}, {}, {}, 22},
      {"choice by an unknown comparison", true, {20, 9, 3, 3, 11, 22, 0}, {}, {}, 22},
      {"expression is not evaluated yet", true, {21, 2, 1, 2}, {}, {}, 0},
      {"interpolation", true, {22, 0, 0, 100, 1, 3}, {}, {}, 33},
      {"interpolation over 0", true, {22, 0, 7, 100, 1, 0}, {}, {}, 7},
      {"interpolation in 64 bits", true, {22, 0, 0, kMax, kMax, kMax}, {}, {}, kMax},
      {"sum", true, {23, 0, 1, 3}, {{1, 1}, {2, 2}, {3, 3}}, {}, 6},
      {"sum saturates", true, {23, 0, 1, 3}, {{1, kMax}, {2, kMax}, {3, 1}}, {}, kMax},
      {"sum of no variables", true, {23, 0, 1, 0}, {{1, 5}}, {}, 0},
      {"sum over a count of 2^31", true, {23, 0, 9999, kMax}, {{9999, 4}, {10000, 5}}, {}, 9},
      {"minimum running past the store", true, {24, 0, 9999, 5}, {{9999, 4}, {10000, 5}}, {}, 0},
      {"minimum from below id 1", true, {24, 0, -1, 3}, {{1, -8}}, {}, -8},
      {"maximum", true, {25, 0x10, 1, 10}, {{1, -5}, {2, -6}, {10, 2}}, {}, -5},
      {"unknown kind does nothing", true, {26, 1}, {}, {}, std::nullopt},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.name);
    InterpreterFixture f;
    auto& fake = f.bridge;
    fake.settings.maniac = test_case.maniac ? test_case.maniac_setting : 0;
    fake.wall_clock = test_case.clock;
    // Two members make the party size case 2 and put position 2, counted from 0, just past the
    // end.
    fake.party = {1, 2};
    fake.variables.set(kTarget, kUntouched);
    for (const auto& [id, value] : test_case.variables) fake.variables.set(id, value);
    for (const auto id : test_case.switches_on) fake.switches.set(id, true);
    // Target mode 0 with operation 0 sets the single variable kTarget. The operand kind and its
    // arguments follow from the fifth parameter on, which is why each case lists only those.
    std::vector<std::int32_t> parameters = {0, kTarget, 0, 0};
    parameters.insert(parameters.end(), test_case.operand.begin(), test_case.operand.end());
    EventScript script;
    script.ControlVars(parameters);
    // Only the value in the target is judged here, so the calls need not be recorded.
    fake.record_calls = false;
    f.push(script.build());
    f.update();
    // A case without an expected value stands for a command that must not write, so the target has
    // to keep its preset.
    EXPECT_EQ(fake.variables.get(kTarget), test_case.expected.value_or(kUntouched));
  }
}

TEST_F(ValueCommandsTest, MusicPositionTakesTheKeyPatchQueue) {
  bridge().settings.key_patch = true;
  auto& queue = bridge().key_patch();
  queue.output_mode = true;
  // The queue is taken from its back: the three reads give 9, then 4, then -1 once it is empty.
  // The music position itself must not be asked for, not even for the read that finds nothing.
  queue.output = {4, 9};
  EventScript script;
  script.ControlVars({0, 1, 0, 0, 7, 8, 0}).ControlVars({0, 2, 0, 0, 7, 8, 0}).ControlVars({0, 3, 0, 0, 7, 8, 0});
  run(script);
  EXPECT_EQ(var(1), 9);
  EXPECT_EQ(var(2), 4);
  EXPECT_EQ(var(3), -1);
  EXPECT_EQ(bridge().call_count("bgm_midi_ticks"), 0u);
}

TEST_F(ValueCommandsTest, EventOperand) {
  EventScript script;
  script.ControlVars({0, 1, 0, 0, 6, 10005, 6})
      .ControlVars({0, 2, 0, 0, 6, 5, 0})
      .ControlVars({0, 3, 0, 0, 6, 10001, 0})
      .ControlVars({0, 4, 0, 0, 6, 0, 1});
  // Preset so that the second command's 0 is visible as a write and not just as an unset variable.
  bridge().variables.set(2, 99);
  bridge().engine_flags = 1;
  // The second argument is the id of the running event. Character 10005 stands for that event, so
  // its attribute 6 reads 7 once Maniac is on.
  fixture.push(script.build(), 7);
  fixture.update();
  // Attribute 6 needs Maniac; attribute 0 on 2000 only takes the player
  // and the vehicles; id 0 names no character.
  EXPECT_EQ(var(1), 0);
  EXPECT_EQ(var(2), 0);
  // Only the command for the player, 10001, gets as far as asking for an attribute; the other
  // three are settled before that.
  EXPECT_EQ(bridge().call_count("character_attribute"), 1u);
  maniac(true);
  fixture.push(script.build(), 7);
  fixture.update();
  EXPECT_EQ(var(1), 7);
}

TEST_F(ValueCommandsTest, TargetModes) {
  maniac(true);
  bridge().variables.set(10, 20);
  bridge().variables.set(11, 7);
  bridge().variables.set(12, 9);
  EventScript script;
  // In order: one variable, the range 3 to 6, the variable named by variable 10 (20), the range
  // named by variables 11 and 12 (7 to 9), and an unknown mode. The operation numbers 0, 1 and 2
  // are set, add and subtract.
  script.ControlVars({0, 1, 0, 0, 0, 5, 0})
      .ControlVars({1, 3, 6, 1, 0, 5, 0})
      .ControlVars({2, 10, 0, 0, 0, 6, 0})
      .ControlVars({3, 11, 12, 2, 0, 4, 0})
      .ControlVars({9, 1, 0, 0, 0, 8, 0});
  run(script);
  EXPECT_EQ(var(1), 5);
  EXPECT_EQ(var(20), 6);
  // The ranges arrive as resolved bounds: 7 and 9 are the contents of variables 11 and 12, not the
  // ids. The last field is 0 because only a random operand needs a second value.
  const std::vector<FakeRangeCall> ranges = {{"apply_variable_range_op", 3, 6, VariableOp::Add, 5, 0},
                                             {"apply_variable_range_op", 7, 9, VariableOp::Sub, 4, 0}};
  EXPECT_EQ(bridge().range_calls, ranges);
  EXPECT_EQ(bridge().call_count("set_map_refresh_needed"), 2u);
  EXPECT_EQ(bridge().call_count("notify_variable_range_written"), 2u);
  // Mode 9 writes the variable 0, which no store holds.
  EXPECT_EQ(bridge().call_count("apply_variable_op"), 3u);
}

TEST_F(ValueCommandsTest, ExpressionTargetStaysInsideTheParameters) {
  maniac(true);
  EventScript script;
  // The slice index past the end, a length past the end, a negative one.
  script.ControlVars({4, 100, 0, 0, 0, 5, 0}).ControlVars({4, 6, 0, 0, 0, 5, 50}).ControlVars({4, -3, 0, 0, 0, 5, -9});
  run(script);
  // Bad slice bounds do not cancel the command: each of the three still ends in one write.
  EXPECT_EQ(bridge().call_count("apply_variable_op"), 3u);
  // Each command built an expression host for its slice.
  EXPECT_EQ(bridge().call_count("key_patch_setting"), 3u);
}

TEST_F(ValueCommandsTest, ManiacTargetModesNeedManiac) {
  EventScript script;
  script.ControlVars({3, 1, 2, 0, 0, 5, 0}).ControlVars({4, 1, 0, 0, 0, 5, 0});
  run(script);
  // No write of either kind may happen, and the idle check below shows that the event passed over
  // both commands instead of stopping at them.
  EXPECT_EQ(bridge().call_count("apply_variable_op"), 0u);
  EXPECT_TRUE(bridge().range_calls.empty());
  EXPECT_TRUE(fixture.interpreter.idle());
}

TEST_F(ValueCommandsTest, ReversedRangeIsSwappedOnlyWithManiac) {
  EventScript script;
  script.ControlVars({1, 10, 5, 0, 0, 1, 0});
  // The same script runs twice with only the setting changed. Without Maniac the store receives 10
  // to 5 as written, and with it 5 to 10.
  run(script);
  maniac(true);
  run(script);
  const std::vector<FakeRangeCall> ranges = {{"apply_variable_range_op", 10, 5, VariableOp::Set, 1, 0},
                                             {"apply_variable_range_op", 5, 10, VariableOp::Set, 1, 0}};
  EXPECT_EQ(bridge().range_calls, ranges);
}

TEST_F(ValueCommandsTest, RangeOperandsReachTheStoreRaw) {
  // Variable 2 lies inside the range it is added to. Read again for each target, it adds 40 to
  // variable 1, becomes 80 itself and then adds 80 to variable 3; a value read once beforehand
  // would add only 40 there. So the command must pass the id 2 and not its content.
  bridge().variables.set(2, 40);
  EventScript script;
  // Add variable 2 to 1..3: the store re-reads variable 2 after its own
  // write; random bounds are ordered but not read through a mode.
  script.ControlVars({1, 1, 3, 1, 1, 2, 0}).ControlVars({1, 1, 3, 0, 2, 4, 0}).ControlVars({1, 1, 3, 0, 3, 10, 3});
  run(script);
  // The random bounds were given as 10 and 3 and must arrive as 3 and 10. The other operands are
  // the plain ids 2 and 4.
  const std::vector<FakeRangeCall> ranges = {{"apply_variable_range_op_var", 1, 3, VariableOp::Add, 2, 0},
                                             {"apply_variable_range_op_indirect", 1, 3, VariableOp::Set, 4, 0},
                                             {"apply_variable_range_op_random", 1, 3, VariableOp::Set, 3, 10}};
  EXPECT_EQ(bridge().range_calls, ranges);
}

TEST_F(ValueCommandsTest, OperationsAboveFiveNeedManiac) {
  bridge().variables.set(1, 12);
  EventScript script;
  // Operations 6 and 11 are skipped without Maniac. Operation 4 is within the common ones, but its
  // operand 0 leaves the 12 as it is, so all three commands together change nothing.
  script.ControlVars({0, 1, 0, 6, 0, 3, 0}).ControlVars({0, 1, 0, 11, 0, 3, 0}).ControlVars({0, 1, 0, 4, 0, 0, 0});
  run(script);
  EXPECT_EQ(var(1), 12);
  maniac(true);
  EventScript with_maniac;
  with_maniac.ControlVars({0, 1, 0, 6, 0, 3, 0});
  run(with_maniac);
  // The same operation 6 now takes effect and turns 12 and 3 into 15.
  EXPECT_EQ(var(1), 15);
}

TEST_F(ValueCommandsTest, ClampCheckedReportsReversedBounds) {
  EXPECT_EQ(clamp_checked(bridge(), 12, 0, 10), 10);
  EXPECT_EQ(clamp_checked(bridge(), -3, 0, 10), 0);
  // Limiting a value is normal and is not reported; only bounds in the wrong order are.
  EXPECT_TRUE(bridge().logs.empty());
  // With the bounds 9 and 2 the lower one wins, so 5 becomes 9, and a single message names both
  // bounds.
  EXPECT_EQ(clamp_checked(bridge(), 5, 9, 2), 9);
  ASSERT_EQ(bridge().logs.size(), 1u);
  EXPECT_EQ(bridge().logs[0].level, 0);
  EXPECT_EQ(bridge().logs[0].text, "min > max. min = 9, max = 2");
}

TEST_F(ValueCommandsTest, ControlSwitches) {
  bridge().switches.set(2, true);
  EventScript script;
  // The last parameter is the operation: 0 switches on and 2 toggles, so switch 2 goes from on to
  // off. Mode 2 takes the switch id from variable 9, which makes it switch 3.
  script.ControlSwitches({0, 1, 0, 0})
      .ControlSwitches({0, 2, 0, 2})
      .ControlSwitches({2, 9, 0, 0})
      .ControlSwitches({0, 4, 0, 7})
      .ControlSwitches({1, 5, 8, 1})
      .ControlSwitches({1, 5, 8, 2});
  // Setting this after the script was built is early enough, because the id is looked up only when
  // the command runs.
  bridge().variables.set(9, 3);
  run(script);
  EXPECT_TRUE(bridge().switches.get(1));
  EXPECT_FALSE(bridge().switches.get(2));
  EXPECT_TRUE(bridge().switches.get(3));
  // One notice for each of the four single commands, including the one with the unknown operation
  // 7. The two range commands go to the range calls counted below instead.
  EXPECT_EQ(bridge().call_count("notify_switch_changed"), 4u);
  EXPECT_EQ(bridge().call_count("set_switch_range"), 1u);
  EXPECT_EQ(bridge().call_count("toggle_switch_range"), 1u);
  EXPECT_EQ(bridge().call_count("set_map_refresh_needed"), 2u);
}

TEST_F(ValueCommandsTest, SwitchModeThreeIsSilent) {
  EventScript script;
  script.ControlSwitches({3, 1, 5, 0}).ControlSwitches({4, 1, 1, 2});
  // Neither mode may reach the bridge at all, so every call that could change or announce a switch
  // is counted.
  run(script);
  for (const auto* name : {"set_switch", "toggle_switch", "set_switch_range", "toggle_switch_range",
                           "notify_switch_changed", "set_map_refresh_needed"}) {
    EXPECT_EQ(bridge().call_count(name), 0u) << name;
  }
}

TEST_F(ValueCommandsTest, SecondTimerNeedsTheRpg2k3Commands) {
  bridge().engine_flags = 1;
  bridge().variables.set(4, 90);
  EventScript script;
  // All three act on the first timer here: the timer number 1 in the first two is ignored under
  // these engine flags, and the third has no timer number. The first takes its seconds from
  // variable 4, so the timer is set to 90.
  script.TimerOperation({0, 1, 4, 0, 0, 1}).TimerOperation({1, 0, 0, 1, 0, 1}).TimerOperation({2, 0, 0, 0, 0});
  run(script);
  bridge().engine_flags = 2;
  // An unknown operation changes no timer and lets the event go on.
  EventScript second;
  second.TimerOperation({0, 0, 30, 0, 0, 1}).TimerOperation({7, 0, 0, 0, 0, 1}).TimerOperation({2, 0, 0, 0, 0, 1});
  run(second);
  // The list covers both runs in order: three calls on timer 0, then two on timer 1 after the
  // flags changed. Operation 7 would have left an entry between the last two if it had touched a
  // timer.
  const std::vector<FakeTimerCall> calls = {{"set_timer", 0, 90}, {"start_timer", 0, 0}, {"stop_timer", 0, 0},
                                            {"set_timer", 1, 30}, {"stop_timer", 1, 0}};
  EXPECT_EQ(bridge().timer_calls, calls);
  EXPECT_TRUE(fixture.interpreter.idle());
}

}  // namespace
}  // namespace corvalen::interpreter::testing
