// Branches, loops, labels, calls and erasing events run as event scripts
// through the game-state bridge on the small game.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core_game.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

namespace flags = runtime::engine_flags;

// Raw commands take their code as a plain integer, and a scoped enum does not convert to one by
// itself.
constexpr auto code(CommandKind kind) { return static_cast<std::int32_t>(kind); }

// Variable 1 receives 1 from the then-part and 2 from the else-part.
constexpr std::int32_t kBranchTaken = 1;

// ConditionalBranch with `text`, a then-part and an else-part.
EventScript branch_script(const std::vector<std::int32_t>& condition, const std::string& text) {
  // The block is spelled out with raw commands so that any parameter list, even an invalid kind or
  // a short list, reaches the condition unchanged. The last argument is the indent: the condition,
  // ElseBranch and EndBranch share indent 0, by which they belong together, while both bodies sit
  // at indent 1 and close with their own END.
  EventScript s;
  s.raw(code(CommandKind::ConditionalBranch), condition, text, 0);
  // Sets the variable range 1 to 1 to the constant 1; the else-part does the same with 2. A result
  // of 0 would therefore mean that neither part ran.
  s.raw(code(CommandKind::ControlVars), {0, kBranchTaken, kBranchTaken, 0, 0, 1}, {}, 1);
  s.raw(code(CommandKind::END), {}, {}, 1);
  s.raw(code(CommandKind::ElseBranch), {}, {}, 0);
  s.raw(code(CommandKind::ControlVars), {0, kBranchTaken, kBranchTaken, 0, 0, 2}, {}, 1);
  s.raw(code(CommandKind::END), {}, {}, 1);
  s.raw(code(CommandKind::EndBranch), {}, {}, 0);
  return s;
}

// What every condition case starts from: switch 5 ON; variable 3 = 10, 5 =
// 1, 7 = 5; 50 gold; three of item 2 and item 1 worn by actor 1; timer 1 at
// 30 s, timer 2 at 20 s; actor 1 knows skill 4, actor 2 has state 1; event
// 2 faces right; string variable 2 "ÄB".
void condition_world(CoreGame& g) {
  // Several values do double duty as indexes: variable 7 holds 5 and variable 5 holds 1, so
  // variable 7 leads to switch 5, and through variable 5 to the value 1. Changing one of these
  // numbers affects the indirect rows as well as the direct ones. The actor array and the timers
  // count from 0, so actors[0] is actor 1 and timer 0 is timer 1.
  auto& state = g.state();
  state.switches.set(5, true);
  g.set_var(3, 10);
  g.set_var(5, 1);
  g.set_var(7, 5);
  g.bridge.change_gold(50);
  g.bridge.change_item_count(2, 3);
  state.actors[0].saved.equipped[0] = 1;
  state.actors[0].saved.skills = {4};
  g.bridge.add_actor_state(2, 1);
  g.bridge.set_timer(0, 30);
  g.bridge.set_timer(1, 20);
  // The result is used without a check, so the small game's map must contain event 2.
  state.map.find_event(2)->character.facing = 1;
  // The literal is split because a hex escape takes in as many hex digits as follow, and B is one.
  // Joined together, \x84B would be read as a single escape.
  state.strings.set(2, "\xc3\x84" "B");  // "ÄB"
}

// Rows fill these members by position, so their order matters. The defaults let a plain row stop
// after the expected result.
struct ConditionCase {
  std::string name;
  std::vector<std::int32_t> condition;
  bool expected = false;
  bool maniac = false;
  std::string text = {};
  // Runs after the common world is set up, so a row can override any part of it.
  std::function<void(CoreGame&)> setup = {};
  std::int32_t trigger = triggers::kAutorun;
};

TEST(CoreBranches, EveryConditionKindOnTheGameState) {
  // The engine value is captured by copy because the returned function outlives this call. It
  // replaces the whole flag word instead of adding to it.
  const auto flags_of = [](std::int32_t engine) { return [engine](CoreGame& g) { g.state().engine_flags = engine; }; };
  // Indirect rows, traced: {1, 5, 2, 7, 0} compares variable 5 with the variable whose number is
  // in variable 7. That is variable 5 itself, so 1 = 1 holds; without Maniac the right side reads
  // as -1 and the test fails. {14, 7, 0, 1, 0} goes from variable 7 to variable 5 and finds 1. In
  // the string rows the low two bits of p4 choose the operation and 0x100 folds case: 0x102 is a
  // folded "contains", while 4 has low bits 0 and is a plain "equal".
  const std::vector<ConditionCase> cases = {
      {"switch ON", {0, 5, 0}, true},
      {"switch OFF asked ON", {0, 6, 0}, false},
      {"switch ON asked OFF", {0, 5, 1}, false},
      {"any non-zero value asks OFF", {0, 6, 7}, true},
      {"variable = 10", {1, 3, 0, 10, 0}, true},
      {"variable >= 10", {1, 3, 0, 10, 1}, true},
      {"variable <= 10", {1, 3, 0, 10, 2}, true},
      {"variable > 10", {1, 3, 0, 10, 3}, false},
      {"variable < 10", {1, 3, 0, 10, 4}, false},
      {"variable != 10", {1, 3, 0, 10, 5}, false},
      {"comparison 6", {1, 3, 0, 10, 6}, false},
      {"variable against a variable", {1, 3, 1, 7, 3}, true},
      {"mode 2 without Maniac reads -1", {1, 5, 2, 7, 0}, false},
      {"mode 2 with Maniac", {1, 5, 2, 7, 0}, true, true},
      {"timer 1 at least 30 s", {2, 30, 0}, true},
      {"timer 1 at least 31 s", {2, 31, 0}, false},
      {"timer 1 at most 29 s", {2, 29, 1}, false},
      {"timer 1, p2 of 2", {2, 0, 2}, false},
      {"gold at least 50", {3, 50, 0}, true},
      {"gold at least 51", {3, 51, 0}, false},
      {"gold at most 49", {3, 49, 1}, false},
      {"gold, any other p2 is at most", {3, 50, 9}, true},
      {"item held", {4, 2, 0}, true},
      {"item worn counts as held", {4, 1, 0}, true},
      {"item not held", {4, 3, 1}, true},
      {"held item asked not held", {4, 2, 1}, false},
      {"item through a variable", {4, 8, 0, 1}, true, true, {}, [](CoreGame& g) { g.set_var(8, 2); }},
      {"actor in the party", {5, 1, 0}, true},
      {"actor not in the party", {5, 3, 0}, false},
      {"no such actor", {5, 9, 0}, false},
      {"actor named", {5, 1, 1}, true, false, "Alex"},
      {"names compare byte for byte", {5, 1, 1}, false, false, "alex"},
      {"level at least 1", {5, 1, 2, 1}, true},
      {"level at least 2", {5, 1, 2, 2}, false},
      {"HP at least 100", {5, 1, 3, 100}, true},
      {"HP at least 101", {5, 1, 3, 101}, false},
      {"knows skill 4", {5, 1, 4, 4}, true},
      {"knows skill 5", {5, 1, 4, 5}, false},
      {"wears item 1", {5, 1, 5, 1}, true},
      {"wears item 2", {5, 1, 5, 2}, false},
      {"has state 1", {5, 2, 6, 1}, true},
      {"actor 1 has no state 1", {5, 1, 6, 1}, false},
      {"actor sub-condition 7", {5, 1, 7, 0}, false},
      {"actor through a variable", {5, 5, 0, 0, 1}, true, true},
      {"event faces right", {6, 2, 1}, true},
      {"event does not face up", {6, 2, 0}, false},
      {"this event faces right", {6, 10005, 1}, true},
      {"no such event", {6, 99, 2}, false},
      {"p4 = 1 without Maniac is the facing test", {6, 2, 1, 0, 1}, true},
      {"event exists", {6, 4, 0, 0, 1}, true, true},
      {"event does not exist", {6, 99, 0, 0, 1}, false, true},
      {"riding the boat", {7, 0}, true, false, {}, [](CoreGame& g) {
         // The state numbers the vehicles from 1 and the condition from 0, so vehicle 1 answers to
         // parameter 0. The next row keeps the same state and asks for parameter 1, the ship.
         g.state().map.player.vehicle = 1;
         g.state().map.player.aboard = true;
       }},
      {"not riding the ship", {7, 1}, false, false, {}, [](CoreGame& g) {
         g.state().map.player.vehicle = 1;
         g.state().map.player.aboard = true;
       }},
      {"vehicle 3 names none", {7, 3}, false},
      {"started by the decision key", {8}, true, false, {}, {}, triggers::kDecisionKey},
      {"started by itself", {8}, false},
      {"music not played through", {9}, false},
      {"timer 2 on 2003", {10, 20, 0}, true},
      {"timer 2 at most 19 s", {10, 19, 1}, false},
      {"timer 2 needs the 2003 commands", {10, 20, 0}, false, false, {}, flags_of(flags::kRpg2000)},
      {"test play", {11, 1}, true, false, {}, [](CoreGame& g) {
         // Both settings are needed: the row after this one sets the test play flag alone and
         // expects the else-part.
         g.state().test_play = true;
         g.state().game_config.rpg2k3_commands.value = true;
       }},
      {"test play needs the 2003 English commands", {11, 1}, false, false, {},
       [](CoreGame& g) { g.state().test_play = true; }},
      {"ATB mode 1", {11, 2}, true, false, {}, [](CoreGame& g) {
         // This row gets the 2003 English commands through the engine flags, where the test play
         // row gets them through the game setting.
         g.state().engine_flags = flags::kRpg2003 | flags::kUpdatedRelease | flags::kEnglishRelease;
         g.state().system.atb_mode = 1;
       }},
      {"no save exists", {11, 0}, false, true},
      {"other 4", {11, 4}, false, true},
      {"Maniac other 1", {12, 1}, true, true},
      {"Maniac other 2", {12, 2}, true, true},
      {"Maniac other needs Maniac", {12, 1}, false},
      {"a new game was not just loaded", {12, 0}, false, true},
      {"Maniac other 4", {12, 4}, false, true},
      {"switch through a variable", {13, 7, 0}, true, true},
      {"switch through a variable needs Maniac", {13, 7, 0}, false},
      {"variable through a variable", {14, 7, 0, 1, 0}, true, true},
      {"variable through a variable needs Maniac", {14, 7, 0, 1, 0}, false},
      {"folded strings equal", {15, 0, 2, 0, 0x100}, true, true, "\xc3\xa4" "b"},
      {"unfolded strings differ", {15, 0, 2, 0, 0}, false, true, "\xc3\xa4" "b"},
      {"folded strings not equal", {15, 0, 2, 0, 0x101}, false, true, "\xc3\xa4" "b"},
      {"folded string contains", {15, 0, 2, 0, 0x102}, true, true, "b"},
      {"folded string does not contain", {15, 0, 2, 0, 0x103}, true, true, "c"},
      {"the operation is p4's low two bits", {15, 0, 2, 0, 4}, true, true, "\xc3\x84" "B"},
      {"strings need Maniac", {15, 0, 2, 0, 0}, false, false, "\xc3\x84" "B"},
      {"an expression of no value", {16, 0, 0, 0, 0, 0}, false, true},
      {"condition 17", {17, 1, 1, 1, 1, 1}, false},
      {"condition -1", {-1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    if (c.maniac) g.maniac(true);
    condition_world(g);
    if (c.setup) c.setup(g);
    // The script runs as event 2, which is what 10005 refers to in the "this event" row.
    g.push(branch_script(c.condition, c.text), 2, c.trigger);
    g.update();
    // The else-part writes 2, so a false condition has to be shown by the else-part running and
    // not merely by the then-part being skipped.
    EXPECT_EQ(g.var(kBranchTaken), c.expected ? 1 : 2);
    EXPECT_TRUE(g.main.idle());
  }
}

// The setting holds the number of the variable that receives the position, here 15. Positions
// count from 1, so actor 2 in second place gives 2. The starting -1 shows that the variable really
// was written, and the second run shows that a failed test writes nothing.
TEST(CoreBranches, ActorInPartyRecordsThePartyPosition) {
  CoreGame g;
  g.state().game_config.explus_var_actor_in_party.value = 15;
  g.set_var(15, -1);
  g.run(branch_script({5, 2, 0}, {}));
  EXPECT_EQ(g.var(kBranchTaken), 1);
  EXPECT_EQ(g.var(15), 2);
  // An actor outside the party leaves the variable as it was.
  g.run(branch_script({5, 3, 0}, {}));
  EXPECT_EQ(g.var(kBranchTaken), 2);
  EXPECT_EQ(g.var(15), 2);
}

// Traced: 10 >= 10 is true, so variable 4 becomes 1 and the else-part is passed over. Switch 9 is
// OFF, so asking for ON fails with no else-part to run, and asking for OFF succeeds and makes
// variable 4 equal 2. Any else-part that ran by mistake would show in variable 5.
TEST(CoreBranches, ElseAfterATrueConditionIsSkipped) {
  CoreGame g;
  g.set_var(3, 10);
  EventScript s;
  s.branch({1, 3, 0, 10, 1}, [](EventScript& t) { count(t, 4); }, [](EventScript& t) { count(t, 5); });
  // A branch without an else-part leaves byte 1 behind, which the next
  // branch at that indent overwrites.
  s.branch({0, 9, 0}, [](EventScript& t) { count(t, 5); });
  s.branch({0, 9, 1}, [](EventScript& t) { count(t, 4); }, [](EventScript& t) { count(t, 5); });
  g.run(s);
  EXPECT_EQ(g.var(4), 2);
  EXPECT_EQ(g.var(5), 0);
}

// --- Loops ------------------------------------------------------------------

TEST(CoreLoops, APlainLoopIsLeftByBreakLoop) {
  // The break sits inside a branch, one indent deeper than the loop body. Variable 2 goes 1, 2, 3,
  // and on the third pass 3 >= 3 leaves the loop, after which variable 9 is set.
  CoreGame g;
  EventScript s;
  s.loop({}, [](EventScript& t) {
    count(t, 2);
    t.branch({1, 2, 0, 3, 1}, [](EventScript& u) { u.BreakLoop(); });
  });
  set_var(s, 9, 1);
  g.run(s);
  EXPECT_EQ(g.var(2), 3);
  EXPECT_EQ(g.var(9), 1);
  EXPECT_TRUE(g.main.idle());
}

// The first loop parameter is the kind, the next one says how the two operands after it are read,
// and the fifth names the index variable. In 1 | (4 << 8) the low part makes the first operand a
// variable and the 4 chooses "less than", giving variable 2 < 3.
TEST(CoreLoops, ManiacLoopKinds) {
  struct LoopCase {
    std::string name;
    std::vector<std::int32_t> loop;
    // Variable 2 before the loop.
    std::int32_t start;
    std::int32_t passes;
    // The index variable 10 after each pass, as digits.
    std::int32_t indexes;
    // The index starts at -5, so -5 here means that the loop left it alone. Counting up from 3 to
    // 1 runs no pass but still stores the start value 3.
    std::int32_t last_index;
  };
  // The body counts passes in variable 2 and appends the index variable 10
  // to variable 3 as a digit.
  const std::vector<LoopCase> cases = {
      {"count 0 skips the body", {1, 0, 0, 0, 10}, 0, 0, 0, 0},
      {"count 3", {1, 0, 3, 0, 10}, 0, 3, 12, 2},
      {"count from a variable", {1, 1, 11, 0, 10}, 0, 2, 1, 1},
      {"count up 1 to 3", {2, 0, 1, 3, 10}, 0, 3, 123, 3},
      {"count up 3 to 1 skips", {2, 0, 3, 1, 10}, 0, 0, 0, 3},
      {"count down 3 to 1", {3, 0, 3, 1, 10}, 0, 3, 321, 1},
      {"while variable 2 < 3", {4, 1 | (4 << 8), 2, 3, 0}, 0, 3, 0, -5},
      {"while tests first", {4, 1 | (4 << 8), 2, 3, 0}, 5, 0, 0, -5},
      {"do-while runs once, then tests", {5, 1 | (4 << 8), 2, 3, 0}, 5, 1, 0, -5},
      {"do-while variable 2 < 3", {5, 1 | (4 << 8), 2, 3, 0}, 0, 3, 0, -5},
      {"kind 6 skips and writes nothing", {6, 0, 3, 0, 10}, 0, 0, 0, -5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    g.maniac(true);
    // A start of 5 makes the condition false from the beginning: the while loop runs no pass, and
    // the do-while loop runs one before it tests.
    g.set_var(2, c.start);
    g.set_var(10, -5);
    g.set_var(11, 2);
    EventScript s;
    s.loop(c.loop, [](EventScript& t) {
      count(t, 2);
      // The first command multiplies variable 3 by the constant 10, the second adds variable 10.
      // Indexes 1, 2, 3 build 1, 12, 123; indexes 0, 1, 2 build 12, as the leading zero is lost.
      t.ControlVars({0, 3, 3, 3, 0, 10}).ControlVars({0, 3, 3, 1, 1, 10});
    });
    set_var(s, 9, 1);
    g.run(s);
    // Variable 2 is both the pass counter and the operand of the conditional kinds, so the start
    // value has to be taken off again.
    EXPECT_EQ(g.var(2) - c.start, c.passes);
    // The conditional rows name no index variable. Their bodies would append the untouched -5 on
    // each pass, so the digits say nothing there and are not compared.
    if (c.loop[4] == 10) {
      EXPECT_EQ(g.var(3), c.indexes);
    }
    EXPECT_EQ(g.var(10), c.last_index);
    EXPECT_EQ(g.var(9), 1);
    EXPECT_TRUE(g.main.idle());
  }
}

TEST(CoreLoops, BreakLoopIndents) {
  // Variable 3 counts the commands after the inner loop, 4 those after the
  // outer one, 5 the inner loop's passes.
  enum class Placement { InsideABranch, AfterAnInnerLoop, BeforeAnInnerLoop };
  // Builds one nested script per placement. The outer loop has no condition, so each variant needs
  // a BreakLoop that reaches it, or the script would not end.
  const auto script = [](Placement placement) {
    EventScript s;
    s.loop({}, [&](EventScript& outer) {
      if (placement == Placement::InsideABranch) {
        // Switch 9 is OFF and the branch asks for OFF, so it is taken and the break runs at indent
        // 2. The count after it stays 0 because the loop is left first.
        outer.branch({0, 9, 1}, [](EventScript& t) { t.BreakLoop(); });
        count(outer, 3);
        return;
      }
      // Both modes jump over the inner body here. Maniac goes on behind the outer loop, so
      // variable 3 stays 0. Without it, the jump lands behind the inner loop, variable 3 becomes 1
      // and the last BreakLoop leaves the outer loop.
      if (placement == Placement::BeforeAnInnerLoop) outer.BreakLoop();
      outer.loop({}, [](EventScript& inner) {
        count(inner, 5);
        inner.BreakLoop();
      });
      count(outer, 3);
      outer.BreakLoop();
    });
    count(s, 4);
    return s;
  };
  struct BreakCase {
    std::string name;
    Placement placement;
    bool maniac;
    std::int32_t inner_passes;
    std::int32_t after_inner;
  };
  const std::vector<BreakCase> cases = {
      // At indent 2, the Maniac search takes an EndLoop at indent 1 or less.
      {"inside a branch, Maniac", Placement::InsideABranch, true, 0, 0},
      {"inside a branch", Placement::InsideABranch, false, 0, 0},
      {"after an inner loop, Maniac", Placement::AfterAnInnerLoop, true, 1, 1},
      {"after an inner loop", Placement::AfterAnInnerLoop, false, 1, 1},
      // Without Maniac the first EndLoop is the inner loop's.
      {"before an inner loop, Maniac", Placement::BeforeAnInnerLoop, true, 0, 0},
      {"before an inner loop", Placement::BeforeAnInnerLoop, false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    g.maniac(c.maniac);
    g.run(script(c.placement));
    EXPECT_EQ(g.var(5), c.inner_passes);
    EXPECT_EQ(g.var(3), c.after_inner);
    // Exactly 1 in every variant: the outer loop has been left, and the commands behind it ran
    // once.
    EXPECT_EQ(g.var(4), 1);
    EXPECT_TRUE(g.main.idle());
  }
}

// --- Labels -------------------------------------------------------------------

TEST(CoreLabels, JumpToLabelTakesTheFirstMatch) {
  // Variable 2 is 1 on the first way down, so the branch fails and the jump goes back to the first
  // label 3. The count becomes 2 and the branch ends the event. Had the jump taken the nearer
  // label behind it, variable 9 would be 1 and the count would have stayed at 1.
  CoreGame g;
  EventScript s;
  s.Label({});  // matches nothing
  s.Label({3});
  count(s, 2);
  s.branch({1, 2, 0, 2, 1}, [](EventScript& t) { t.EndEventProcessing(); });
  s.JumpToLabel({3});
  s.Label({3});
  set_var(s, 9, 1);
  g.run(s);
  EXPECT_EQ(g.var(2), 2);
  EXPECT_EQ(g.var(9), 0);
  EXPECT_TRUE(g.main.idle());
}

// The search for a label has to work out the parameters of the call command, as its label number
// stands in variable 5 and not in the command itself. With Maniac the jump goes back and the count
// reaches 2. Without it no label 3 is found, the script runs out and the count stays 1.
TEST(CoreLabels, ALabelBuiltByACallCommandIsFound) {
  for (const bool maniac : {true, false}) {
    SCOPED_TRACE(maniac);
    CoreGame g;
    g.maniac(maniac);
    g.set_var(5, 3);
    EventScript s;
    // Label 3, its parameter taken from variable 5.
    s.Maniac_CallCommand({0, code(CommandKind::Label), 5, 1, 0, 0});
    count(s, 2);
    // Ends the event on the second pass; without it the backward jump would repeat for good.
    s.branch({1, 2, 0, 2, 1}, [](EventScript& t) { t.EndEventProcessing(); });
    s.JumpToLabel({3});
    g.run(s);
    EXPECT_EQ(g.var(2), maniac ? 2 : 1);
    EXPECT_TRUE(g.main.idle());
  }
}

// A pass is Label, count and JumpToLabel. The first 10000 commands are 3333 passes and one Label.
// The second update resumes at the count, and after 20000 commands there are 6666 passes plus a
// Label and a count, which makes 6667.
TEST(CoreLabels, AnEndlessLoopRunsItsBudgetEachFrameWhileTheGameGoesOn) {
  CoreGame g;
  EventScript endless;
  endless.Label({1});
  count(endless, 2);
  endless.JumpToLabel({1});
  g.push(endless, 2);
  Interpreter parallel{false};
  EventScript counting;
  count(counting, 6);
  // The second interpreter has its own stack and its own budget, so its script finishes in the
  // first update although the main one is cut off. Nothing pushes it again, so variable 6 stays at
  // 1.
  g.push(parallel, counting, 3, triggers::kParallel);
  const auto frames_before = g.state().frame_count;
  // Three commands a pass; each update stops at 10,000, the second one
  // where the first left off.
  for (const std::int32_t passes : {3333, 6667}) {
    g.update();
    g.update(parallel);
    g.state().update_map(true);
    EXPECT_EQ(g.var(2), passes);
  }
  EXPECT_EQ(g.var(6), 1);
  EXPECT_EQ(g.state().frame_count, frames_before + 2);
  EXPECT_FALSE(g.main.idle());
  // One message is expected for each update that was cut off, so the limit reports again on the
  // second frame.
  std::size_t limit_messages = 0;
  for (const auto& record : g.state().log.records()) {
    if (record.text.find("exceeded execution limit (10000)") != std::string::npos) ++limit_messages;
  }
  EXPECT_EQ(limit_messages, 2u);
}

// --- Calls --------------------------------------------------------------------

// Common event 1 counts in variable 11; page 1 of events 2 and 4 stores
// this event's x (2 at x 4, 4 at x 10) in variable 12.
void call_world(CoreGame& g) {
  lcf::CommonEvent common;
  common.id = 1;
  EventScript counting;
  count(counting, 11);
  common.event_commands = counting.build();
  // Replaces the whole list, so common event 1 is the one that exists and a call to number 2 finds
  // nothing.
  g.state().database.commonevents = {common};
  EventScript page;
  // 10005 is resolved when the page runs. A page of event 4 called from event 2 stores 10, the x
  // of event 4, so the result also shows which event the called frame belongs to.
  page.ControlVars({0, 12, 12, 0, 6, 10005, 1});
  for (const std::int32_t id : {2, 4}) g.state().map.find_event(id)->event.pages[0].event_commands = page.build();
}

// Variables 5, 7 and 8 hold 1, 4 and 5. Kind 2 with {7, 5} thus calls event 4, page 1. Kind 3 with
// 5 calls common event 1, and kind 4 with 8 gets there in two steps, from variable 8 to variable 5
// to the value 1. Rows without result columns expect that nothing was called at all.
TEST(CoreCalls, CallEventByKindAndFeature) {
  struct CallCase {
    std::string name;
    CommandKind kind;
    std::vector<std::int32_t> parameters;
    bool maniac = false;
    std::int32_t engine_flags = flags::kRpg2003;
    std::int32_t common_calls = 0;
    std::int32_t x = 0;
  };
  const std::vector<CallCase> cases = {
      {"common event", CommandKind::CallEvent, {0, 1, 0}, false, flags::kRpg2003, 1, 0},
      {"no such common event", CommandKind::CallEvent, {0, 2, 0}},
      {"map event page", CommandKind::CallEvent, {1, 4, 1}, false, flags::kRpg2003, 0, 10},
      {"this event's page", CommandKind::CallEvent, {1, 10005, 1}, false, flags::kRpg2003, 0, 4},
      {"no such page", CommandKind::CallEvent, {1, 4, 2}},
      {"no such event", CommandKind::CallEvent, {1, 99, 1}},
      {"event and page from variables", CommandKind::CallEvent, {2, 7, 5}, false, flags::kRpg2003, 0, 10},
      {"common event from a variable", CommandKind::CallEvent, {3, 5, 0}, true, flags::kRpg2003, 1, 0},
      {"a variable needs Maniac", CommandKind::CallEvent, {3, 5, 0}},
      {"common event through a variable", CommandKind::CallEvent, {4, 8, 0}, true, flags::kRpg2003, 1, 0},
      {"through a variable needs Maniac", CommandKind::CallEvent, {4, 8, 0}},
      {"kind 5", CommandKind::CallEvent, {5, 1, 1}},
      {"CallCommonEvent on 2003", CommandKind::CallCommonEvent, {1}, false, flags::kRpg2003, 1, 0},
      {"CallCommonEvent on 2000", CommandKind::CallCommonEvent, {1}, false, flags::kRpg2000, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    if (c.maniac) g.maniac(true);
    // Set after the Maniac switch and replacing the whole flag word, yet the Maniac rows still
    // expect their extra kinds to work, so that feature must not depend on these flags.
    g.state().engine_flags = c.engine_flags;
    call_world(g);
    g.set_var(5, 1);
    g.set_var(7, 4);
    g.set_var(8, 5);
    EventScript s;
    s.add(c.kind, c.parameters);
    // Run as event 2, which gives the "this event" row its x of 4.
    g.run(s, 2);
    EXPECT_EQ(g.var(11), c.common_calls);
    EXPECT_EQ(g.var(12), c.x);
    EXPECT_TRUE(g.main.idle());
  }
}

// The same command on the same engine calls nothing in the table above. Here the game setting
// alone turns it on.
TEST(CoreCalls, CallCommonEventFollowsTheGameSetting) {
  CoreGame g;
  g.state().engine_flags = flags::kRpg2000;
  g.state().game_config.rpg2k3_commands.value = true;
  call_world(g);
  EventScript s;
  s.CallCommonEvent({1});
  g.run(s);
  EXPECT_EQ(g.var(11), 1);
}

TEST(CoreCalls, ASelfCallingCommonEventStopsAtTheFrameLimit) {
  CoreGame g;
  lcf::CommonEvent common;
  common.id = 1;
  EventScript body;
  // The count stands before the call, so every frame that was really pushed adds exactly 1, and
  // the call that is dropped adds nothing.
  count(body, 13);
  body.CallEvent({0, 1, 0});
  common.event_commands = body.build();
  g.state().database.commonevents = {common};
  EventScript s;
  s.CallEvent({0, 1, 0});
  // Stands behind the first call in the main frame, so it runs only once all called frames have
  // been unwound.
  set_var(s, 14, 1);
  g.run(s);
  // The main frame and 999 called ones fill the stack; the 1000th call is
  // dropped and every frame then runs to its end.
  EXPECT_EQ(g.var(13), static_cast<std::int32_t>(kMaxFrames) - 1);
  EXPECT_EQ(g.var(14), 1);
  EXPECT_TRUE(g.main.idle());
}

// --- EraseEvent -----------------------------------------------------------------

TEST(CoreErase, MainGoesOnAndAParallelEventStopsForTheFrame) {
  CoreGame g;
  EventScript s;
  s.EraseEvent();
  count(s, 20);
  // The main interpreter erases its own event and still runs the count in the same update.
  g.run(s, 2);
  EXPECT_FALSE(g.state().map.find_event(2)->character.active);
  EXPECT_EQ(g.var(20), 1);
  EXPECT_TRUE(g.main.idle());

  Interpreter parallel{false};
  g.push(parallel, s, 4, triggers::kParallel);
  // The parallel interpreter stops right after erasing its event, so variable 20 stays 1 and the
  // frame stays on the stack. The next update picks up at the count and makes it 2.
  g.update(parallel);
  EXPECT_FALSE(g.state().map.find_event(4)->character.active);
  EXPECT_EQ(g.var(20), 1);
  EXPECT_FALSE(parallel.idle());
  g.update(parallel);
  EXPECT_EQ(g.var(20), 2);
  EXPECT_TRUE(parallel.idle());

  // A common event has no event of its own: nothing happens, and even a
  // parallel one goes on.
  g.push(parallel, s, 0, triggers::kParallel);
  g.update(parallel);
  EXPECT_EQ(g.var(20), 3);
}

TEST(CoreErase, ManiacNamesTheEventAndItsState) {
  // Event 4 starts out erased and event 2 active, so both commands have to change something for
  // the checks to pass. In the parameters, 0x10 has the target read from a variable, the second
  // value is the new state (1 back, 0 erased), and the third is the target or the number of its
  // variable.
  CoreGame g;
  g.maniac(true);
  g.state().map.find_event(4)->character.active = false;
  g.set_var(8, 4);
  EventScript s;
  // Event 4 (from variable 8) comes back; target 0 is this event, erased.
  s.EraseEvent({0x10, 1, 8}).EraseEvent({0, 0, 0});
  g.run(s, 2);
  EXPECT_TRUE(g.state().map.find_event(4)->character.active);
  EXPECT_FALSE(g.state().map.find_event(2)->character.active);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
