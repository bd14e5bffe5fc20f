// ControlVars, ControlSwitches and TimerOperation run as event scripts
// through the game-state bridge on the small game: the operand kinds read
// the real game, the targets and operations reach the real stores.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core_game.hpp"
#include "interpreter/commands/values/value_commands.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

namespace flags = runtime::engine_flags;

// kMax and kMin serve both as operands at the edge of 32 bits and as the results the saturating
// cases expect.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
// The variable every operand case writes, and what it holds before.
constexpr std::int32_t kTarget = 50;
// No operand case expects this value, so a command that leaves the target alone can be told apart
// from one that writes 0.
constexpr std::int32_t kUntouched = -77;
// 5 March 2024, 09:07:03 UTC.
constexpr std::chrono::seconds kPinnedInstant{1709629623};

// One row of the operand table: the tail of a ControlVars parameter list and the value variable 50
// must hold after the command has run once.
struct OperandCase {
  std::string name;
  // p4 onward.
  std::vector<std::int32_t> operand;
  // None: the command leaves the target alone.
  std::optional<std::int32_t> expected;
  bool maniac = true;
  // Counts only while maniac is true. A row without Maniac keeps the game as CoreGame started it,
  // and this setting is never applied.
  std::int32_t maniac_setting = 3;
};

// Variables 7 = 11, 10 = 7, 11 = 9, 12 = -9, 60..62 = 1, 2, 3; switch 5 ON; 50
// gold; three of item 2, item 1 worn by actor 1; timer 1 at 30 s, timer 2
// at 20 s; the wall clock at the pinned instant.
void operand_world(CoreGame& g) {
  // Variable 10 holds 7 and variable 7 holds 11, so the operand {2, 10} goes from 10 to 7 and ends
  // at 11, while {1, 10} stops at 7.
  g.set_var(7, 11);
  g.set_var(10, 7);
  g.set_var(11, 9);
  g.set_var(12, -9);
  // The block 60..62 feeds the range operands with sum 6, minimum 1 and maximum 3. Variable 61
  // doubles as an item id: its 2 leads to the three held copies of item 2.
  g.set_var(60, 1);
  g.set_var(61, 2);
  g.set_var(62, 3);
  g.state().switches.set(5, true);
  g.bridge.change_gold(50);
  g.bridge.change_item_count(2, 3);
  // The worn item is written straight into the actor's equipment and not added to the held items,
  // so the held and worn operands count different things.
  g.state().actors[0].saved.equipped[0] = 1;
  // The bridge numbers timers from 0: index 0 is timer 1, read by the operand {7, 1}, and index 1
  // is timer 2, read by {7, 9}.
  g.bridge.set_timer(0, 30);
  g.bridge.set_timer(1, 20);
  // With the wall clock pinned, the date reads 240305 (year, month, day) and the time 90703 (hour,
  // minute, second, without the leading zero).
  g.made.clock->wall = kPinnedInstant;
  // Restores the marker in the target before each case's command runs.
  g.set_var(kTarget, kUntouched);
}

// Runs each row in a game of its own, so no case sees what another one wrote, and compares the
// target variable with the row's expected value.
TEST(CoreControlVars, EveryOperandKindReadsTheGame) {
  // Some results traced: -2 to the power 41 lies far below 32 bits and gives kMin; the cosine
  // takes 360 / 2 = 180 degrees, times 10, for -10; a shift by 33 acts as a shift by 1, so 1
  // becomes 2; interpolation goes a third of the way from 0 to 100, for 33. The sum from kMin over
  // kMax variables ends before id 1 and gives 0. The minimum of 60..64 is 0 although 60..62 alone
  // give 1, because ids past the store count as 0.
  const std::vector<OperandCase> cases = {
      {"constant", {0, 42}, 42, false},
      {"variable", {1, 10}, 7, false},
      {"variable through a variable", {2, 10}, 11, false},
      {"random of equal bounds", {3, 4, 4}, 4, false},
      {"item held", {4, 2, 0}, 3, false},
      {"item worn", {4, 1, 1}, 1, false},
      {"item of another kind", {4, 1, 2}, 0, false},
      {"item through a variable", {4, 61, 0, 1}, 3},
      {"actor level", {5, 2, 0}, 2, false},
      {"actor HP", {5, 1, 2}, 100, false},
      {"actor attribute above 14 without Maniac", {5, 1, 15}, 0, false},
      {"event x", {6, 4, 1}, 10, false},
      {"this event x", {6, 10005, 1}, 4, false},
      {"this event's id", {6, 0, 6}, 2},
      {"this event's id needs Maniac", {6, 0, 6}, 0, false},
      {"event 0", {6, 0, 1}, 0},
      {"gold", {7, 0}, 50, false},
      {"timer 1", {7, 1}, 30, false},
      {"party size", {7, 2}, 2, false},
      {"timer 2", {7, 9}, 20, false},
      {"date without Maniac", {7, 10}, 0, false},
      {"date", {7, 10}, 240305},
      {"time", {7, 11}, 90703},
      {"Maniac setting 1", {7, 13}, 200128, true, 1},
      {"Maniac setting 12", {7, 13}, 12, true, 12},
      {"other 14", {7, 14}, 0},
      {"enemy without a troop", {8, 1, 0}, 0, false},
      {"party member without Maniac does nothing", {9, 1, 0}, std::nullopt, false},
      {"second party member's level", {9, 1, 0}, 2},
      {"party member past the party", {9, 2, 0}, 0},
      {"switch", {10, 5, 0}, 1},
      {"switch through a variable", {10, 10, 1}, 0},
      {"power", {11, 2, 10, 0}, 1024},
      {"power saturates", {11, -2, 41, 0}, kMin},
      {"0 to the power -1 saturates", {11, 0, -1, 0}, kMax},
      {"square root of -9 by 2", {12, -9, 2, 0}, -6},
      {"square root of a variable", {12, 12, 2, 1}, -6},
      {"sine, divisor 0 counts as 1", {13, 90, 100, 0, 0}, 100},
      {"cosine with a divisor", {14, 360, 10, 0, 2}, -10},
      {"arc tangent", {15, 1, 0, 1, 0}, 90},
      {"minimum", {16, 5, -3, 0}, -3},
      {"maximum of a variable", {17, 5, 11, 0x10}, 9},
      {"abs of the minimum saturates", {18, kMin, 0}, kMax},
      {"division by 0 gives a", {19, 4, 17, 0, 0}, 17},
      {"remainder by 0 gives 0", {19, 5, 17, 0, 0}, 0},
      {"minimum divided by -1 saturates", {19, 4, kMin, -1, 0}, kMax},
      {"its remainder is 0", {19, 5, kMin, -1, 0}, 0},
      {"product in 64 bits saturates", {19, 3, 65536, 65536, 0}, kMax},
      {"shift left by 33", {19, 9, 1, 33, 0}, 2},
      {"arithmetic 11", {19, 11, 1, 2, 0}, 0},
      {"choice holds", {20, 3, 5, 3, 11, 22, 0}, 11},
      {"choice fails", {20, 3, 3, 5, 11, 22, 0}, 22},
      {"expression of no value", {21, 2, 1, 2}, 0},
      {"interpolation", {22, 0, 0, 100, 1, 3}, 33},
      {"interpolation over 0", {22, 0, 7, 100, 1, 0}, 7},
      {"sum", {23, 0, 60, 3}, 6},
      {"sum over a count of 2^31", {23, 0, 60, kMax}, 6},
      {"sum from below id 1", {23, 0, kMin, kMax}, 0},
      {"minimum running past the store", {24, 0, 60, 5}, 0},
      {"minimum inside the store", {24, 0, 60, 3}, 1},
      {"maximum over a count of 2^31", {25, 0, 60, kMax}, 3},
      {"no variables", {25, 0, 60, 0}, 0},
      {"kind 26 does nothing", {26, 1}, std::nullopt},
      {"kind -1 does nothing", {-1, 1}, std::nullopt},
      {"kind -1 does nothing without Maniac", {-1, 1}, std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    // This must come before operand_world: maniac() starts a new game, which would discard the
    // prepared values.
    if (c.maniac) g.maniac(true, c.maniac_setting);
    operand_world(g);
    // Target mode 0 names the single variable kTarget and operation 0 sets it. The row's operand
    // is appended behind these four, so its first number lands in p4 as the operand kind.
    std::vector<std::int32_t> parameters = {0, kTarget, 0, 0};
    parameters.insert(parameters.end(), c.operand.begin(), c.operand.end());
    EventScript s;
    s.ControlVars(parameters);
    // Runs as map event 2, which gives the \"this event\" rows an event to read: its id is 2 and
    // its x is 4.
    g.run(s, 2);
    EXPECT_EQ(g.var(kTarget), c.expected.value_or(kUntouched));
  }
}

// The bounds are passed as 10 and 3, the larger one first, and the draws must still fall within
// 3..10. The lower check also catches a variable that was never written, since it would still hold
// 0.
TEST(CoreControlVars, RandomBoundsAreOrdered) {
  CoreGame g;
  EventScript s;
  for (std::int32_t id = 1; id <= 40; ++id) s.ControlVars({0, id, 0, 0, 3, 10, 3});
  // One draw per variable of a range.
  s.ControlVars({1, 41, 80, 0, 3, 10, 3});
  g.run(s);
  std::set<std::int32_t> drawn;
  for (std::int32_t id = 1; id <= 80; ++id) {
    EXPECT_GE(g.var(id), 3);
    EXPECT_LE(g.var(id), 10);
    drawn.insert(g.var(id));
  }
  // Eighty draws from eight possible values practically always show more than four different ones,
  // so this fails if the draws are stuck on a few values without depending on a particular
  // sequence.
  EXPECT_GT(drawn.size(), 4u);
}

TEST(CoreControlVars, TargetModes) {
  CoreGame g;
  // Target modes 3 and 4 work only with Maniac on. The call comes first because it starts a new
  // game, and the variables below have to be set in that one.
  g.maniac(true);
  g.set_var(20, 30);
  g.set_var(21, 33);
  g.set_var(22, 31);
  EventScript s;
  s.ControlVars({0, 1, 0, 0, 0, 5})       // variable 1
      .ControlVars({1, 3, 5, 0, 0, 6})    // 3..5
      .ControlVars({2, 20, 0, 0, 0, 7})   // variable 30
      .ControlVars({3, 21, 22, 0, 0, 8})  // variables 31..33, swapped
      .ControlVars({4, 6, 0, 0, 0, 9})    // the expression (past the parameters): variable 0
      .ControlVars({9, 1, 0, 0, 0, 10});  // variable 0, which no store holds
  g.run(s);
  EXPECT_EQ(g.var(1), 5);
  for (const std::int32_t id : {3, 4, 5}) EXPECT_EQ(g.var(id), 6) << id;
  EXPECT_EQ(g.var(30), 7);
  for (const std::int32_t id : {31, 32, 33}) EXPECT_EQ(g.var(id), 8) << id;
  // Variables 2 and 6 guard against stray writes: 2 lies just past the single target 1, and 6 is
  // the number the expression mode carries in p1, which must not be taken as a variable id.
  EXPECT_EQ(g.var(2), 0);
  EXPECT_EQ(g.var(6), 0);
  // An idle interpreter shows that the two commands aimed at variable 0 did not hold up the
  // script.
  EXPECT_TRUE(g.main.idle());
}

TEST(CoreControlVars, ManiacTargetModesAndOperationsNeedManiac) {
  CoreGame g;
  g.set_var(1, 12);
  // Both bounds name variable 1, so a range through variables that took effect without Maniac
  // would overwrite the 12 and be noticed.
  g.set_var(21, 1);
  g.set_var(22, 1);
  EventScript s;
  s.ControlVars({3, 21, 22, 0, 0, 5})   // range through variables
      .ControlVars({4, 1, 0, 0, 0, 5})  // expression
      .ControlVars({0, 1, 0, 6, 0, 3})  // or
      .ControlVars({0, 1, 0, 10, 0, 1});
  g.run(s);
  EXPECT_EQ(g.var(1), 12);
  // Switching Maniac on starts a new game, so variable 1 has to be given its 12 again. The or then
  // works on bits: 12 is 1100, 3 is 0011, and together they make 1111, which is 15.
  g.maniac(true);
  g.set_var(1, 12);
  EventScript maniac;
  maniac.ControlVars({0, 1, 0, 6, 0, 3});
  g.run(maniac);
  EXPECT_EQ(g.var(1), 15);
}

// The range 10..5 is put in order with Maniac, so variables 5 to 10 take the 4 with both ends
// included. Without Maniac it covers nothing and they stay 0.
TEST(CoreControlVars, ReversedRanges) {
  for (const bool maniac : {true, false}) {
    SCOPED_TRACE(maniac);
    CoreGame g;
    g.maniac(maniac);
    EventScript s;
    s.ControlVars({1, 10, 5, 0, 0, 4});
    g.run(s);
    for (std::int32_t id = 5; id <= 10; ++id) EXPECT_EQ(g.var(id), maniac ? 4 : 0) << id;
  }
}

// The operand is variable 2, which lies inside the target range 1..3. It is 4 by the time variable
// 3 is reached, giving 3 + 4 = 7; a source read once up front would give 5.
TEST(CoreControlVars, ARangeReadsItsSourceVariableAgain) {
  CoreGame g;
  g.set_var(1, 1);
  g.set_var(2, 2);
  g.set_var(3, 3);
  EventScript s;
  s.ControlVars({1, 1, 3, 1, 1, 2});
  g.run(s);
  // old 1 + old 2, 2 x old 2, old 3 + 2 x old 2.
  EXPECT_EQ(g.var(1), 3);
  EXPECT_EQ(g.var(2), 4);
  EXPECT_EQ(g.var(3), 7);
}

TEST(CoreControlVars, StoreLimitsClampTheResult) {
  // Without Maniac the 2003 store holds -9,999,999 .. 9,999,999.
  CoreGame g;
  EventScript s;
  // Variable 1 is set past the limit directly. Variable 2 gets there by arithmetic: it holds 5 and
  // is multiplied by kMax, a product that does not fit 32 bits.
  s.ControlVars({0, 1, 0, 0, 0, kMax}).ControlVars({0, 2, 0, 0, 0, 5}).ControlVars({0, 2, 0, 3, 0, kMax});
  g.run(s);
  EXPECT_EQ(g.var(1), 9999999);
  EXPECT_EQ(g.var(2), 9999999);
}

TEST(CoreControlVars, ClampCheckedLogsReversedBounds) {
  CoreGame g;
  EXPECT_EQ(clamp_checked(g.bridge, 12, 0, 10), 10);
  // With reversed bounds the result is the lower-bound argument, here 9, although 5 lies between
  // the two numbers. This is the call whose error record is checked below.
  EXPECT_EQ(clamp_checked(g.bridge, 5, 9, 2), 9);
  const auto& records = g.state().log.records();
  // Stops the test if nothing was logged, because back() needs at least one record.
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().level, lcf::LogLevel::Error);
  EXPECT_EQ(records.back().text, "min > max. min = 9, max = 2");
}

// --- ControlSwitches ------------------------------------------------------------

TEST(CoreControlSwitches, TargetsAndOperations) {
  CoreGame g;
  // Switch 2 starts ON so that the toggle has something to turn OFF.
  g.state().switches.set(2, true);
  g.set_var(9, 3);
  EventScript s;
  s.ControlSwitches({0, 1, 0, 0})      // 1 ON
      .ControlSwitches({0, 2, 0, 2})   // 2 toggled OFF
      .ControlSwitches({2, 9, 0, 0})   // 3 (from variable 9) ON
      .ControlSwitches({0, 4, 0, 7})   // operation 7 changes nothing
      .ControlSwitches({1, 5, 8, 0})   // 5..8 ON
      .ControlSwitches({1, 7, 8, 2})   // 7..8 toggled OFF
      .ControlSwitches({1, 12, 10, 0});  // reversed without Maniac: nothing
  g.run(s);
  // Entry i stands for switch i + 1. Switches 5..8 go ON together, then 7 and 8 are toggled back,
  // which leaves 5 and 6 ON; 10..12 stay OFF because the reversed range is skipped.
  const std::vector<bool> expected = {true, false, true, false, true, true, false, false, false, false, false, false};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(g.state().switches.get(static_cast<std::int32_t>(i) + 1), expected[i]) << i + 1;
  }
  // The same script runs again in a new game with Maniac, where the reversed range 12..10 is put
  // in order. Only that range is checked this time.
  g.maniac(true);
  g.run(s);
  for (const std::int32_t id : {10, 11, 12}) EXPECT_TRUE(g.state().switches.get(id)) << id;
}

TEST(CoreControlSwitches, ModesThreeAndFourAreSilent) {
  CoreGame g;
  // Cleared beforehand, so that a set flag after the run would show that one of the commands had
  // asked for a map refresh.
  g.state().map.need_refresh = false;
  EventScript s;
  s.ControlSwitches({3, 1, 5, 0}).ControlSwitches({4, 1, 1, 2});
  g.run(s);
  for (std::int32_t id = 1; id <= 5; ++id) EXPECT_FALSE(g.state().switches.get(id)) << id;
  EXPECT_FALSE(g.state().map.need_refresh);
  EXPECT_TRUE(g.main.idle());
}

// --- TimerOperation ---------------------------------------------------------------

TEST(CoreTimers, TheSecondTimerNeedsThe2003Commands) {
  // The same parameters run on both engines. The 2003 engine takes p5 = 1 as the second timer,
  // while the 2000 engine ignores it and works on the first.
  for (const std::int32_t engine : {flags::kRpg2000, flags::kRpg2003}) {
    SCOPED_TRACE(engine);
    CoreGame g;
    g.state().engine_flags = engine;
    g.set_var(4, 90);
    EventScript s;
    // Timer p5 = 1 set from variable 4 and started; an unknown operation
    // changes nothing and lets the event go on.
    s.TimerOperation({0, 1, 4, 0, 0, 1}).TimerOperation({1, 0, 0, 1, 1, 1}).TimerOperation({7, 0, 0, 0, 0, 1});
    // Variable 9 is written after the unknown operation 7, so its 1 proves that the event went on
    // past it.
    set_var(s, 9, 1);
    g.run(s);
    // A reference to the live party, so the checks after the stop script see the new timer flags.
    const auto& party = g.state().party;
    const bool second = engine == flags::kRpg2003;
    // The timer still shows the full 90 seconds because run() updates just the message window and
    // the interpreter, which do not count timers down.
    EXPECT_EQ(g.bridge.timer_seconds(second ? 1 : 0), 90);
    EXPECT_EQ(g.bridge.timer_seconds(second ? 0 : 1), 0);
    EXPECT_EQ(second ? party.timer2_active : party.timer1_active, true);
    EXPECT_EQ(g.var(9), 1);
    EventScript stop;
    // Operation 2 stops the timer chosen by the same p5, so on each engine it reaches the one that
    // was started above.
    stop.TimerOperation({2, 0, 0, 0, 0, 1});
    g.run(stop);
    EXPECT_FALSE(party.timer1_active || party.timer2_active);
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
