// The interpreter's saved form: the key-input fields of both engines, a run
// saved and restored between frames, hostile saved states, and the debug
// view.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "interpreter/game_script_fixture.hpp"
#include "lcf/limits.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"
#include "support/lcf/save/save_event_fixtures.hpp"

namespace corvalen::interpreter::testing {
namespace {

using State = lcf::SaveEventExecState;
using runtime::InputButton;
using runtime::InputState;

// The eleven key fields in a fixed order.
std::array<std::int32_t, 11> key_fields(const State& s) {
  // The expected arrays in the case table rely on this order. Some fields serve both engines with
  // different meanings, such as 2000's down key and 2003's operators, so a position can only be
  // read together with the engine.
  return {s.keyinput_decision,        s.keyinput_cancel, s.keyinput_2kshift_2k3numbers,
          s.keyinput_2kdown_2k3operators, s.keyinput_2kleft_2k3shift, s.keyinput_2kright,
          s.keyinput_2kup,            s.keyinput_2k3down, s.keyinput_2k3left,
          s.keyinput_2k3right,        s.keyinput_2k3up};
}

KeyInputConfig waiting_for(std::uint16_t mask) {
  // The frame counter stays 0 because unpacking yields 0 there, which lets a restored
  // configuration be compared as a whole.
  return {.variable = 3, .time_variable = 4, .frame_counter = 0, .key_mask = mask, .wait = true, .timed = true};
}

// Packs a key mask into the saved fields and unpacks it again for each engine, with and without
// Maniac. The restored mask differs from the original where the engine has no place for a key:
// 0x2010 on 2000 comes back as 0x10, with the Maniac key gone.
TEST(SavedKeyInput, FieldsOfBothEnginesAndBack) {
  struct Case {
    std::string name;
    bool is_2003;
    bool maniac;
    std::uint16_t mask;
    std::array<std::int32_t, 11> fields;
    bool all_directions;
    std::uint16_t restored;
  };
  //               decision cancel 2kshift/numbers 2kdown/operators 2kleft/shift 2kright 2kup 2k3down left right up
  const Case cases[] = {
      {"2000: down, up and decision", false, false, 0x19, {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}, false, 0x19},
      {"2000: all directions and shift", false, false, 0x4F, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, true, 0x4F},
      {"2000: no Maniac keys", false, true, 0x2010, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0x10},
      {"2003: left, shift, numbers, symbols", true, false, 0x1C2, {0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0}, false, 0x1C2},
      {"2003: Maniac keys need Maniac", true, false, 0x210, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, 0x10},
      {"2003 Maniac: all directions and the wheel down", true, true, 0x100F, {0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}, true,
       0x100F},
      {"2003 Maniac: every Maniac key", true, true, 0x3E30, {3, 3, 0, 0, 2, 0, 0, 2, 0, 0, 2}, false, 0x3E30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    State state;
    state.keyinput_2k3right = 9;  // cleared first
    Interpreter::pack_key_input(waiting_for(c.mask), state, c.is_2003, c.maniac);
    EXPECT_EQ(key_fields(state), c.fields);
    // When all four direction bits (0x0F) are set, one flag stands for them and the separate
    // direction fields stay 0. A direction field may still hold 2, as for the wheel key in 0x100F.
    EXPECT_EQ(state.keyinput_all_directions, c.all_directions);
    EXPECT_EQ(Interpreter::unpack_key_input(state, c.is_2003, c.maniac), waiting_for(c.restored));
  }
}

TEST(SavedKeyInput, ManiacReadsBitZeroAndBitOne) {
  State maniac_keys;
  // In a Maniac field, bit 0 is the normal key and bit 1 the extra one. Decision has both here and
  // is stored as 3, while the wheel key alone leaves 2 in the 2003 down field.
  Interpreter::pack_key_input(waiting_for(0x100F | 0x10 | 0x200), maniac_keys, true, true);
  // Without Maniac a non-zero field is a key, and there are no Maniac keys.
  EXPECT_EQ(Interpreter::unpack_key_input(maniac_keys, true, false).key_mask, 0x1F);

  State two_only;
  two_only.keyinput_decision = 2;
  two_only.keyinput_2kup = 2;
  // Read without Maniac, a 2 is simply non-zero, so decision gives 0x10 and up gives 0x08,
  // together 0x18.
  EXPECT_EQ(Interpreter::unpack_key_input(two_only, false, false).key_mask, 0x18);
  // With Maniac on, bit 0 decides about the normal key and is clear in a 2. As 2000 has no Maniac
  // keys either, nothing is left.
  EXPECT_EQ(Interpreter::unpack_key_input(two_only, false, true).key_mask, 0);
  // On 2003 bit 1 of decision is the Maniac key 0x200. The up field belongs to 2000 and is not
  // read.
  EXPECT_EQ(Interpreter::unpack_key_input(two_only, true, true).key_mask, 0x200);
}

TEST(SavedKeyInput, TheVariableKeepsItsLowEightBitsAndTheFrameCountIsNotSaved) {
  KeyInputConfig config = waiting_for(0x10);
  config.variable = 300;
  config.frame_counter = 90;
  State state;
  Interpreter::pack_key_input(config, state, false, false);
  // 300 is 256 + 44, so the low eight bits are 44.
  EXPECT_EQ(state.keyinput_variable, 44);
  EXPECT_EQ(state.keyinput_time_variable, 4);
  EXPECT_TRUE(state.keyinput_wait);
  EXPECT_TRUE(state.keyinput_timed);
  const auto restored = Interpreter::unpack_key_input(state, false, false);
  EXPECT_EQ(restored.variable, 44);
  EXPECT_EQ(restored.frame_counter, 0);
}

// --- Saving and restoring between frames -------------------------------------

// A wait, a choice whose chosen body waits again, and a key input.
std::vector<lcf::EventCommand> script_with_waits() {
  // The script stops in three different ways, so that saves fall into a plain wait, a wait inside
  // a nested body, and a wait for a key. Each part leaves its result in a variable of its own.
  EventScript s;
  set_var(s, 1, 1).Wait({5});
  s.choice({"A", "B"}, 0,
           {[](EventScript& t) { set_var(t, 2, 10).Wait({2}).ControlVars({0, 2, 2, 1, 0, 5}); },
            [](EventScript& t) { set_var(t, 2, 20); }});
  s.KeyInputProc({4, 1, 0, 1, 0});
  set_var(s, 5, 7);
  // Variable 6 += variable 2.
  s.ControlVars({0, 6, 6, 1, 1, 2});
  return s.build();
}

struct Engine {
  std::string name;
  bool is_2003;
  bool maniac;
};

State through_save_file(const State& state, bool is_2003) {
  // Going through real bytes, rather than copying the state, means that a field the file format
  // doesn't carry is lost here and shows up as a difference in the run.
  const auto bytes = test::written_lcf(state, is_2003);
  lcf::LcfReader reader(bytes, "");
  State read;
  EXPECT_TRUE(lcf::read_lcf_exec_state(read, reader));
  return read;
}

// What a run leaves behind for comparison. The three save counters stay 0 in a run without saving,
// because the loop moves on before it reaches them.
struct SavedRun {
  std::vector<std::int32_t> variables;
  // Frames until the list ended: a lost wait ends it early.
  int frames = 0;
  // Saves made while a wait, the choice's body and the key input ran.
  int during_wait = 0;
  int in_choice_body = 0;
  int during_key_input = 0;
};

// Runs the script to its end, pressing DECISION after three frames of key
// input. With `save`, after every frame without an open message the
// interpreter goes through a save file into a fresh interpreter.
SavedRun run_script(const Engine& engine, bool save) {
  GameScriptFixture f;
  f.state().engine_flags = engine.is_2003 ? runtime::engine_flags::kRpg2003 : runtime::engine_flags::kRpg2000;
  f.maniac(engine.maniac);
  f.window.script(2, 0);
  f.push(script_with_waits());
  SavedRun run;
  int key_frames = 0;
  // The bound of 400 frames keeps a wait that never ends from hanging the test; the check for idle
  // after the loop then fails instead.
  for (; run.frames < 400 && !f.interpreter.idle(); ++run.frames) {
    // The counter goes up only while a key wait is pending, thanks to the order of the two
    // conditions. The first press therefore comes in the fourth such frame.
    const bool press = f.interpreter.key_input_wait.wait && ++key_frames > 3;
    f.state().input.triggered[InputState::index(InputButton::DECISION)] = press ? 1 : 0;
    f.frame();
    // This also guards the stack access below, since an idle interpreter has no top frame.
    if (!save || f.interpreter.idle() || f.state().message.is_active()) continue;
    run.during_wait += f.interpreter.wait_time > 0 ? 1 : 0;
    run.in_choice_body += f.interpreter.stack.back().subcommand_path.empty() ? 0 : 1;
    run.during_key_input += f.interpreter.key_input_wait.wait ? 1 : 0;
    auto saved = through_save_file(f.interpreter.to_save_state(engine.is_2003, engine.maniac), engine.is_2003);
    // A fresh interpreter replaces the old one, so anything missing from the saved form is really
    // gone and can't leak into the next frame.
    Interpreter fresh(true);
    fresh.restore_save_state(std::move(saved), engine.is_2003, engine.maniac);
    f.interpreter = std::move(fresh);
  }
  EXPECT_TRUE(f.interpreter.idle());
  for (std::int32_t id = 1; id <= 6; ++id) run.variables.push_back(f.var(id));
  return run;
}

TEST(SavedState, ARunSavedBetweenFramesEndsLikeAnUnsavedOne) {
  const Engine engines[] = {{"2000", false, false}, {"2003", true, false}, {"2003 Maniac", true, true}};
  for (const auto& engine : engines) {
    SCOPED_TRACE(engine.name);
    const auto unsaved = run_script(engine, false);
    // Variable 2 gets 10 in the first choice and then 5 more after the inner wait. Variable 3 is
    // untouched, 4 receives 5 for the decision key, 5 is set to 7, and 6 adds variable 2 to its 0.
    EXPECT_EQ(unsaved.variables, (std::vector<std::int32_t>{1, 15, 0, 5, 7, 15}));
    const auto saved = run_script(engine, true);
    EXPECT_EQ(saved.variables, unsaved.variables);
    EXPECT_EQ(saved.frames, unsaved.frames);
    // These counts prove that saves really fell into all three kinds of wait. Without them the
    // equal results above could come from a run that was never saved at a critical point.
    EXPECT_GT(saved.during_wait, 0);
    EXPECT_GT(saved.in_choice_body, 0);
    EXPECT_GT(saved.during_key_input, 0);
  }
}

TEST(SavedState, RestoreTakesTheSavedGroupOverAndKeepsTheRest) {
  const State original = test::nondefault_save_event_exec_state();
  Interpreter interpreter(true);
  interpreter.message_result_wait = 1;
  interpreter.inn_wait = InnWait{0, 10};
  interpreter.request = requests::ExitGame{};
  interpreter.commands_executed = 5;
  interpreter.record_recent_command(1, 10110, "ShowMessage");
  interpreter.restore_save_state(original, true, true);

  EXPECT_FALSE(interpreter.message_result_wait);
  EXPECT_FALSE(interpreter.inn_wait);
  EXPECT_TRUE(std::holds_alternative<requests::None>(interpreter.request));
  // The count was set to 5 and recording one command made it 6. Restoring leaves both the count
  // and the history alone, while pending waits and the request are dropped.
  EXPECT_EQ(interpreter.commands_executed, 6u);
  EXPECT_EQ(interpreter.recent_commands.size(), 1u);
  ASSERT_EQ(interpreter.stack.size(), 2u);
  EXPECT_EQ(interpreter.stack[0].runtime_flags, 1);

  // Saving again gives the state back, its key fields as the key mask
  // stores them.
  State expected = original;
  Interpreter::pack_key_input(Interpreter::unpack_key_input(original, true, true), expected, true, true);
  EXPECT_EQ(interpreter.to_save_state(true, true), expected);
}

// --- Hostile saved states ------------------------------------------------------

void expect_bounded(const Interpreter& interpreter) {
  // A failed ASSERT only leaves this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop
  // the test as well.
  ASSERT_LE(interpreter.stack.size(), kMaxFrames);
  for (const auto& frame : interpreter.stack) {
    ASSERT_GE(frame.current_command, 0);
    // An index equal to the size is allowed: it marks a frame that has run past its last command.
    ASSERT_LE(frame.current_command, frame.size());
    ASSERT_LE(frame.subcommand_path.size(), static_cast<std::size_t>(limits::kMaxCommandIndent) + 1);
    // Loop data takes two numbers per indent, and indents run from 0 to the maximum, hence 2 * max
    // + 2. The size field counts pairs, not numbers.
    ASSERT_LE(frame.maniac_loop_info.size(), 2 * static_cast<std::size_t>(limits::kMaxCommandIndent) + 2);
    ASSERT_EQ(frame.maniac_loop_info.size(), 2 * static_cast<std::size_t>(frame.maniac_loop_info_size));
  }
}

lcf::SaveEventExecFrame frame_of(std::vector<lcf::EventCommand> commands, std::int32_t id = 1) {
  lcf::SaveEventExecFrame frame;
  frame.id = id;
  frame.commands = std::move(commands);
  return frame;
}

// Maniac loops, choices and branches at `indent` in a loop that counts
// variable 1 up to 3.
std::vector<lcf::EventCommand> nested_blocks(std::int32_t indent) {
  EventScript s;
  // The commands are added raw so that the indent can be any number, including values far outside
  // the range that the frames keep state for.
  s.raw(static_cast<std::int32_t>(CommandKind::Loop), {1, 0, 3, 0, 0}, {}, indent);
  s.raw(static_cast<std::int32_t>(CommandKind::ControlVars), {0, 1, 1, 1, 0, 1}, {}, indent);
  s.raw(static_cast<std::int32_t>(CommandKind::ShowChoiceOption), {0}, "A", indent);
  s.raw(static_cast<std::int32_t>(CommandKind::ElseBranch), {}, {}, indent);
  s.raw(static_cast<std::int32_t>(CommandKind::BreakLoop), {}, {}, indent);
  s.raw(static_cast<std::int32_t>(CommandKind::EndLoop), {1, 0, 3, 0, 0}, {}, indent);
  return s.build();
}

// Each state is restored, checked for its bounds, given to its own check and then run for 30
// frames with the bounds checked after each one. Damage that appears only once commands execute is
// caught this way too.
TEST(SavedState, HostileStatesAreBoundedAndRun) {
  struct Case {
    std::string name;
    std::function<State()> make;
    std::function<void(const Interpreter&, GameScriptFixture&)> check;
  };
  const std::vector<Case> cases = {
      {"5,000 frames",
       [] {
         State s;
         for (std::int32_t i = 1; i <= 5000; ++i) s.stack.push_back(frame_of(nested_blocks(0), i));
         return s;
       },
       [](const Interpreter& restored, GameScriptFixture&) {
         ASSERT_EQ(restored.stack.size(), kMaxFrames);
         // Depth follows the position in the shortened stack, so the last frame kept has depth
         // 1000.
         EXPECT_EQ(restored.stack.back().depth, 1000);
       }},
      {"index -7",
       [] {
         State s;
         s.stack.push_back(frame_of(nested_blocks(0)));
         s.stack.back().current_command = -7;
         return s;
       },
       [](const Interpreter& restored, GameScriptFixture& f) {
         // A negative index is raised to 0, and variable 1 then counts up, which shows that the
         // list really runs from its start.
         EXPECT_EQ(restored.stack.back().current_command, 0);
         f.frames(5);
         EXPECT_GT(f.var(1), 0);
       }},
      {"index past the end",
       [] {
         State s;
         s.stack.push_back(frame_of(nested_blocks(0)));
         s.stack.back().current_command = INT_MAX;
         return s;
       },
       [](const Interpreter& restored, GameScriptFixture&) {
         // A too large index is lowered to the list's size, so the frame counts as finished
         // instead of reading beyond its commands.
         EXPECT_EQ(restored.stack.back().current_command, restored.stack.back().size());
       }},
      {"odd loop data",
       [] {
         State s;
         s.stack.push_back(frame_of(nested_blocks(2)));
         s.stack.back().maniac_loop_info = {1, 2, 3};
         s.stack.back().maniac_loop_info_size = 100;
         s.stack.push_back(frame_of(nested_blocks(1), 2));
         s.stack.back().maniac_loop_info.assign(100000, 7);
         s.stack.back().maniac_loop_info_size = -1;
         return s;
       },
       [](const Interpreter& restored, GameScriptFixture&) {
         // Three numbers hold only one full pair, so the claimed count of 100 becomes 1 and the
         // odd third number is dropped.
         EXPECT_EQ(restored.stack[0].maniac_loop_info, (std::vector<std::int32_t>{1, 2}));
         EXPECT_EQ(restored.stack[0].maniac_loop_info_size, 1);
       }},
      {"indent 2^31",
       [] {
         State s;
         s.stack.push_back(frame_of(nested_blocks(INT_MIN)));
         s.stack.push_back(frame_of(nested_blocks(INT_MAX), 2));
         // The second frame combines the largest indent with a path of 100,000 entries, so the cap
         // must hold both on restoring and while the commands run.
         s.stack.back().subcommand_path.assign(100000, 0);
         return s;
       },
       [](const Interpreter&, GameScriptFixture&) {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameScriptFixture f;
    f.maniac(true);
    std::vector<std::string> warnings;
    f.interpreter.restore_save_state(c.make(), true, true, [&](lcf::LogLevel level, std::string_view text) {
      if (level == lcf::LogLevel::Warning) warnings.emplace_back(text);
    });
    ASSERT_NO_FATAL_FAILURE(expect_bounded(f.interpreter));
    c.check(f.interpreter, f);
    for (int update = 0; update < 30; ++update) {
      f.frame();
      ASSERT_NO_FATAL_FAILURE(expect_bounded(f.interpreter));
    }
    const bool too_many_frames = c.name == "5,000 frames";
    // Dropping frames is the only repair reported here, with a single warning for all 4000.
    // Corrected indexes, loop data and paths stay silent.
    ASSERT_EQ(warnings.size(), too_many_frames ? 1u : 0u);
    if (too_many_frames) {
      EXPECT_EQ(warnings[0], "Saved interpreter holds 5000 frames; the 4000 above the limit of 1000 are dropped");
    }
  }
}

// --- Debug view ------------------------------------------------------------------

TEST(DebugSnapshot, KeepsTheTopThirtyTwoFramesBottomFirst) {
  FakeBridge bridge;
  Interpreter interpreter(true);
  for (std::int32_t id = 1; id <= 40; ++id) {
    // Each list is as long as its event id, so a frame's command count also tells which frame it
    // is.
    std::vector<lcf::EventCommand> commands(static_cast<std::size_t>(id), lcf::EventCommand{10, 0, "", {}});
    ASSERT_TRUE(interpreter.push_frame(bridge, triggers::kCalled, FrameKind::MapEvent, commands, id, 1));
  }
  interpreter.stack.back().current_command = 3;
  interpreter.record_recent_command(1, 10110, "ShowMessage");
  interpreter.record_recent_command(1, 9999, "");
  interpreter.unsupported_command_counts[9999] = 2;
  interpreter.request = requests::Load{4};
  interpreter.commands_this_update = 10000;
  interpreter.wait_time = 12;
  interpreter.key_input_wait.wait = true;

  const auto snapshot = interpreter.debug_snapshot(3);
  ASSERT_EQ(snapshot.frames.size(), 32u);
  // Of 40 frames the top 32 are kept, so the first one shown is 40 - 32 + 1 = 9.
  EXPECT_EQ(snapshot.frames.front().event_id, 9);
  EXPECT_EQ(snapshot.frames.front().command_count, 9u);
  EXPECT_EQ(snapshot.frames.back().event_id, 40);
  EXPECT_EQ(snapshot.frames.back().current_command, 3);
  EXPECT_EQ(snapshot.request_text, to_debug_text(interpreter.request));
  ASSERT_EQ(snapshot.recent.size(), 2u);
  EXPECT_EQ(snapshot.recent[0].code, 10110);
  EXPECT_EQ(snapshot.recent[1].code, 9999);
  // The number of parallel interpreters is not known to this one; it is the argument passed in.
  EXPECT_EQ(snapshot.parallel_count, 3u);
  // The total comes from the two recorded commands and is separate from the 10000 set as this
  // update's count.
  EXPECT_EQ(snapshot.commands_executed, 2u);
  EXPECT_EQ(snapshot.unsupported_command_counts, interpreter.unsupported_command_counts);
  EXPECT_EQ(snapshot.commands_this_update, 10000);
  EXPECT_EQ(snapshot.wait_time, 12);
  // 10000 commands in one update count as reaching the limit, while 9999, tried below, do not.
  EXPECT_TRUE(snapshot.at_limit);
  EXPECT_TRUE(snapshot.key_input_waiting);
  EXPECT_FALSE(snapshot.wait_key_enter);

  interpreter.commands_this_update = 9999;
  // Shrinking the stack removes frames from the top, so events 1 to 5 remain. With fewer than 32
  // frames the snapshot shows them all.
  interpreter.stack.resize(5);
  const auto small = interpreter.debug_snapshot(0);
  EXPECT_EQ(small.frames.size(), 5u);
  EXPECT_EQ(small.frames.front().event_id, 1);
  EXPECT_FALSE(small.at_limit);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
