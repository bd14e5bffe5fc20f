/*
 * Drives the bridge's switches, variables, string variables and text files, then checks the game
 * state or the folders on disk behind it. A base fixture supplies a small game whose variables are
 * limited to -9999999..9999999; two fixtures built on it add folders, one with separate game and
 * save folders and one where events write into the game folder itself. The number tests run tables
 * of cases that refill the variable store before a bridge call, so rows do not depend on each
 * other. Ids of 0, below 0 and past the caps recur, because events can ask for them and the bridge
 * has to answer without storing or growing anything.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <string>
#include <vector>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/temp_dir.hpp"
#include "support/game/state_game.hpp"

namespace corvalen::interpreter {
namespace {

using runtime::VariableOp;

struct ValuesFixture : ::testing::Test {
  // EXPECT is used because gtest's ASSERT macros return from the function, which a constructor
  // does not allow.
  ValuesFixture() {
    EXPECT_TRUE(test::install_state_game(state));
    // A reset also empties the store, which the tables below depend on when a short row follows a
    // longer one.
    state.variables.reset({-9999999, 9999999});
  }
  // `values[0]` goes to variable 1. Variables past the end of the list keep what they had, so
  // reset first when the size matters.
  void set_values(const std::vector<std::int32_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) state.variables.set(static_cast<std::int32_t>(i) + 1, values[i]);
  }
  // Copies the whole store, so a comparison also catches variables that were added by mistake.
  std::vector<std::int32_t> values() const {
    return {state.variables.values().begin(), state.variables.values().end()};
  }

  runtime::GameState state;
  // Built from `state`, so it has to be declared after it.
  GameStateBridge bridge{state};
};

TEST_F(ValuesFixture, SwitchesGrowAndRangesStartAtOne) {
  state.switches.set_range(1, 100, false);
  // The store grows to exactly the id written, from 100 switches to 5000. Reading 5001 gives
  // false.
  bridge.set_switch(5000, true);
  EXPECT_EQ(state.switches.size(), 5000u);
  EXPECT_TRUE(bridge.switch_value(5000));
  EXPECT_FALSE(bridge.switch_value(5001));
  // A toggle returns the new value: true and then false for switch 7. Id 0 has nothing to turn on
  // and returns false.
  EXPECT_FALSE(bridge.toggle_switch(0));
  EXPECT_TRUE(bridge.toggle_switch(7));
  EXPECT_FALSE(bridge.toggle_switch(7));

  // The range is cut to start at 1, so switches 1 to 3 are set and 0 still reads false.
  bridge.set_switch_range(0, 3, true);
  EXPECT_TRUE(bridge.switch_value(1) && bridge.switch_value(2) && bridge.switch_value(3));
  EXPECT_FALSE(bridge.switch_value(0));
  // A range whose end lies before its start does nothing.
  bridge.set_switch_range(5, 3, true);
  EXPECT_FALSE(bridge.switch_value(4) || bridge.switch_value(5));
  // Switches 2 and 3 were on and go off, 4 was off and goes on, and 1 lies outside the range and
  // stays on.
  bridge.toggle_switch_range(2, 4);
  EXPECT_EQ(std::vector<bool>({bridge.switch_value(1), bridge.switch_value(2), bridge.switch_value(3),
                               bridge.switch_value(4)}),
            std::vector<bool>({true, false, false, true}));

  // Beyond the cap nothing is stored and nothing grows.
  bridge.set_switch(limits::kMaxSwitchId + 1, true);
  EXPECT_FALSE(bridge.switch_value(limits::kMaxSwitchId + 1));
  EXPECT_EQ(state.switches.size(), 5000u);
}

TEST_F(ValuesFixture, VariableIdsBeyondTheCaps) {
  bridge.set_variable(limits::kMaxVariableId + 1, 5);
  EXPECT_EQ(bridge.variable(limits::kMaxVariableId + 1), 0);
  bridge.set_variable(0, 5);
  EXPECT_EQ(bridge.variable(0), 0);
  bridge.set_variable(-3, 5);
  // Variable 3 holds 9 and variable 9 holds 42, so the indirect read of 3 follows the pointer to
  // 42. A pointer to an id that cannot exist reads as 0, and so does a negative id for the pointer
  // itself.
  bridge.set_variable(3, 9);
  bridge.set_variable(9, 42);
  EXPECT_EQ(bridge.variable_indirect(3), 42);
  bridge.set_variable(4, limits::kMaxVariableId + 1);
  EXPECT_EQ(bridge.variable_indirect(4), 0);
  EXPECT_EQ(bridge.variable_indirect(-1), 0);
}

TEST_F(ValuesFixture, SingleVariableOperations) {
  struct Case {
    std::int32_t value;
    VariableOp op;
    std::int32_t operand;
    std::int32_t expected;
    // Switches the row to the whole 32-bit range, where results are no longer cut to seven digits.
    bool full_range = false;
  };
  // The right shift is unsigned: -2 by 1 gives 0x7fffffff, which is INT_MAX or is clamped to
  // 9999999. Shift counts wrap at 32, so 33 acts as 1. Dividing by 0 keeps the value, while the
  // remainder by 0 is 0. INT_MIN / -1, which does not fit in 32 bits, gives INT_MAX. The remainder
  // takes the sign of the left side: -7 mod 2 is -1.
  const Case cases[] = {
      {5, VariableOp::Add, INT_MAX, 9999999},
      {-5, VariableOp::Sub, INT_MAX, -9999999},
      {5000, VariableOp::Mul, 5000, 9999999},
      {-2, VariableOp::Shr, 1, 9999999},
      {-2, VariableOp::Shr, 1, INT_MAX, true},
      {-2, VariableOp::Shr, 33, INT_MAX, true},
      {3, VariableOp::Shl, 31, INT_MIN, true},
      {7, VariableOp::Div, 0, 7},
      {7, VariableOp::Mod, 0, 0},
      {INT_MIN, VariableOp::Div, -1, INT_MAX, true},
      {INT_MIN, VariableOp::Mod, -1, 0, true},
      {-7, VariableOp::Mod, 2, -1},
      {12, VariableOp::Xor, 10, 6},
      {12, VariableOp::And, 10, 8},
      {12, VariableOp::Or, 10, 14},
      {12, VariableOp::Set, 20000000, 9999999},
  };
  for (const auto& c : cases) {
    // The range has to be set before the value, since writing clamps: INT_MIN would otherwise be
    // stored as -9999999.
    if (c.full_range) state.variables.reset({INT_MIN, INT_MAX});
    else state.variables.reset({-9999999, 9999999});
    bridge.set_variable(2, c.value);
    bridge.apply_variable_op(2, c.op, c.operand);
    EXPECT_EQ(bridge.variable(2), c.expected) << c.value << " op " << static_cast<int>(c.op) << " " << c.operand;
  }
}

TEST_F(ValuesFixture, RangeOperationsReachTheStore) {
  set_values({1, 2, 3, 4});
  // Step by step: variables 2 and 3 become 12 and 13, then variable 1 takes the value of variable
  // 4, which is 4. The indirect call below needs that result, as it reads its pointer from
  // variable 1.
  bridge.apply_variable_range_op(2, 3, VariableOp::Add, 10);
  bridge.apply_variable_range_op_var(1, 1, VariableOp::Set, 4);
  bridge.apply_variable_range_op_indirect(4, 4, VariableOp::Set, 1);  // variable 1 is 4: the value of 4
  EXPECT_EQ(values(), (std::vector<std::int32_t>{4, 12, 13, 4}));
  // Equal bounds make the random operand 6 every time, so the outcome can be checked exactly.
  bridge.apply_variable_range_op_random(1, 4, VariableOp::Set, 6, 6);
  EXPECT_EQ(values(), (std::vector<std::int32_t>{6, 6, 6, 6}));
}

TEST_F(ValuesFixture, ArrayOperations) {
  struct Case {
    // What `fourth` means depends on the operation: where a second range starts for those that
    // pair two ranges, or the first number for operation 13, which fills 7, 8, 9. Rows that work
    // on a single range pass 0.
    std::int32_t op, first, last, fourth;
    std::vector<std::int32_t> before, after;
    bool full_range = false;
  };
  // Overlapping ranges show that the walk goes upwards and sees its own writes. Operation 11 on
  // {10, 20, 30} first swaps variables 1 and 2, giving {20, 10, 30}, then 2 and 3, giving {20, 30,
  // 10}. Operation 12 reads through pointers: variable 3 holds 2, so variable 1 gets the value of
  // variable 2. Operations 17 and 18 sort the first range and move the second along with it. An
  // unknown operation or a reversed range changes nothing.
  const Case cases[] = {
      {0, 1, 2, 3, {1, 2, 3, 4}, {3, 4, 3, 4}},
      {1, 1, 2, 3, {1, 2, 3, 4}, {4, 6, 3, 4}},
      {1, 1, 1, 2, {9999990, 20}, {9999999, 20}},
      {2, 1, 2, 3, {1, 2, 3, 4}, {-2, -2, 3, 4}},
      {3, 1, 2, 3, {2, 5000, 3, 5000}, {6, 9999999, 3, 5000}},
      {3, 1, 1, 2, {INT_MIN, 2}, {INT_MIN, 2}, true},
      {4, 1, 3, 4, {7, 9, 11, 2, 0, 2}, {3, 9, 5, 2, 0, 2}},   // by 0 keeps the target
      {4, 1, 1, 2, {INT_MIN, -1}, {INT_MAX, -1}, true},
      {5, 1, 3, 4, {7, 9, -11, 2, 0, 2}, {1, 0, -1, 2, 0, 2}},  // by 0 gives 0
      {5, 1, 1, 2, {INT_MIN, -1}, {0, -1}, true},
      {6, 1, 1, 2, {12, 10}, {14, 10}},
      {7, 1, 1, 2, {12, 10}, {8, 10}},
      {8, 1, 1, 2, {12, 10}, {6, 10}},
      {9, 1, 1, 2, {3, 33}, {6, 33}},
      {10, 1, 1, 2, {-2, 1}, {INT_MAX, 1}, true},
      {11, 1, 2, 2, {10, 20, 30}, {20, 30, 10}},
      {11, 0, 1, 2, {10, 20, 30}, {30, 0, 10}},  // the position 0 swaps a 0 into variable 2
      {12, 1, 2, 3, {0, 0, 2, 3, 5}, {0, 2, 2, 3, 5}},
      {12, 1, 1, 2, {0, 99}, {0, 99}},  // a pointer outside the store gives 0
      {13, 2, 4, 7, {0, 0, 0, 0}, {0, 7, 8, 9}},
      {14, 1, 4, 0, {3, 1, 4, 2}, {1, 2, 3, 4}},
      {15, 1, 4, 0, {3, 1, 4, 2}, {4, 3, 2, 1}},
      {17, 1, 2, 3, {2, 1, 20, 10}, {1, 2, 10, 20}},
      {18, 1, 2, 3, {1, 2, 10, 20}, {2, 1, 20, 10}},
      {20, 1, 3, 0, {1, 2, 3}, {3, 2, 1}},
      {21, 1, 3, 0, {1, 2, 3}, {1, 2, 3}},
      {-1, 1, 3, 0, {1, 2, 3}, {1, 2, 3}},
      {1, 3, 1, 0, {1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    // Emptying the store first keeps variables of a longer row from turning up in a shorter row's
    // result.
    state.variables.reset(c.full_range ? runtime::VariableRange{INT_MIN, INT_MAX} : runtime::VariableRange{-9999999, 9999999});
    set_values(c.before);
    bridge.apply_variable_array_op(c.op, c.first, c.last, c.fourth);
    EXPECT_EQ(values(), c.after) << "op " << c.op << " first " << c.first << " last " << c.last;
  }
}

TEST_F(ValuesFixture, ShufflesKeepTheValues) {
  for (const std::int32_t op : {16, 19}) {
    state.variables.reset({-9999999, 9999999});
    set_values({1, 2, 3, 4, 5, 6});
    bridge.apply_variable_array_op(op, 1, 3, 4);
    // The order is random, so the values are sorted before comparing. That still catches a value
    // lost or doubled, in either half of the store.
    auto moved = values();
    std::ranges::sort(moved);
    EXPECT_EQ(moved, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6})) << op;
  }
}

TEST_F(ValuesFixture, RangesOverThe32BitSpanStopAtTheCap) {
  // Each of these would take minutes if the walk followed the ids asked for.
  for (const std::int32_t op : {1, 11, 12}) {
    state.variables.reset({-9999999, 9999999});
    set_values({1, 2, 3});
    bridge.apply_variable_array_op(op, INT_MIN, INT_MAX, INT_MIN);
    // Here the fourth argument plus an offset leaves the 32-bit range from the second step on, in
    // contrast to the call above, which starts at the lowest id.
    bridge.apply_variable_array_op(op, 1, INT_MAX, INT_MAX);
    EXPECT_LE(state.variables.values().size(), static_cast<std::size_t>(limits::kMaxVariableId));
  }
  state.game_config.power_mode_2003.value = 1;
  // Nothing is compared after this call; the test is that it returns in reasonable time with the
  // hook switched on.
  bridge.notify_variable_range_written(INT_MIN, INT_MAX);
}

TEST_F(ValuesFixture, PowerModeHookAnswersWrites) {
  state.input.mouse_x = 7;
  state.input.mouse_y = 9;
  struct Case {
    // `power_mode` 0 turns the hook off, so the first row stays as it was. A range whose end lies
    // before its start triggers nothing either.
    std::int32_t power_mode, first, last;
    std::vector<std::int32_t> after;
  };
  // Variable 3 asks for the mouse position (into 2 and 3); variable 1
  // answers whether a save exists (none here).
  const Case cases[] = {
      {0, 3, 3, {255, 5, 5}},
      {1, 3, 3, {255, 7, 9}},
      {1, 1, 1, {0, 5, 5}},
      {1, 1, 3, {0, 7, 9}},
      {1, 3, 1, {255, 5, 5}},
  };
  for (const auto& c : cases) {
    state.game_config.power_mode_2003.value = c.power_mode;
    // The three variables are refilled for each row, as an answer from the row before would
    // otherwise remain in them.
    set_values({255, 5, 5});
    // Equal ids go through the single-variable call and the others through the range call, so both
    // entry points are covered by one table.
    if (c.first == c.last) bridge.notify_variable_written(c.first);
    else bridge.notify_variable_range_written(c.first, c.last);
    EXPECT_EQ(values(), c.after) << c.power_mode << " " << c.first << ".." << c.last;
  }
}

TEST_F(ValuesFixture, ActorPartyIndex) {
  // The setting holds the id of the variable that receives the answer, and 0 switches the feature
  // off, as the end of the test shows.
  state.game_config.explus_var_actor_in_party.value = 5;
  bridge.set_variable(5, -1);
  const std::int32_t second = state.party.party.at(1);
  // Positions count from 1: the member at index 1 of the party is stored as 2.
  bridge.store_actor_party_index(second);
  EXPECT_EQ(bridge.variable(5), 2);
  // The -1 is a marker that no position can equal, so finding it again proves that nothing was
  // written.
  bridge.set_variable(5, -1);
  bridge.store_actor_party_index(3);  // the third actor is not a member
  EXPECT_EQ(bridge.variable(5), -1);
  state.game_config.explus_var_actor_in_party.value = 0;
  bridge.store_actor_party_index(second);
  EXPECT_EQ(bridge.variable(5), -1);
}

TEST_F(ValuesFixture, StringVariables) {
  bridge.set_string_var(3, "abc");
  // The marker follows the last string written. An empty string removes the entry rather than
  // storing it, and the marker goes back to -1.
  EXPECT_EQ(state.strings.json_marker, 3);
  EXPECT_EQ(bridge.string_var(3), "abc");
  bridge.set_string_var(3, "");
  EXPECT_FALSE(state.strings.texts().contains(3));
  EXPECT_EQ(state.strings.json_marker, -1);
  bridge.set_string_var(0, "dropped");
  EXPECT_TRUE(state.strings.texts().empty());

  bridge.set_string_var(2, "two");
  bridge.set_variable(1, 2);
  struct Case {
    // Mode 0 takes the literal, 1 takes the string variable `index`, and 2 takes the string
    // variable whose id is held in variable `index`. An unknown mode such as 7 falls back to the
    // literal.
    std::int32_t mode, index;
    std::string expected;
  };
  // Variable 1 holds 2, so mode 2 with index 1 arrives at "two". Variable 500 was never set and
  // reads as 0, and there is no string 0, so the result is empty.
  const Case cases[] = {
      {0, 2, "lit"}, {1, 2, "two"}, {1, 0, ""}, {1, 9, ""}, {2, 1, "two"}, {2, 0, ""}, {2, 500, ""}, {7, 1, "lit"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bridge.resolve_string_operand("lit", c.mode, c.index), c.expected) << c.mode << " " << c.index;
  }
}

TEST_F(ValuesFixture, ReadStringOperandCountsBytes) {
  // The position goes in and out: a literal read starts there and moves it by the bytes taken. Two
  // of the five bytes asked for exist, so it stops at 2, and a further read gives an empty string.
  std::size_t position = 0;
  EXPECT_EQ(bridge.read_string_operand("ab", 0, 5, position), "ab");
  EXPECT_EQ(position, 2u);
  EXPECT_EQ(bridge.read_string_operand("ab", 0, 5, position), "");
  EXPECT_EQ(position, 2u);

  // "é" is two bytes: a count of 2 cuts it, and both halves read as U+FFFD.
  const std::string text = "a\xC3\xA9z";
  position = 0;
  // The first read takes 'a' and the byte C3, and leaves the position at 2. The count of -4 takes
  // nothing and does not move it. The last read gets the remaining A9 and 'z', which brings the
  // position to 4.
  EXPECT_EQ(bridge.read_string_operand(text, 0, 2, position), "a\xEF\xBF\xBD");
  EXPECT_EQ(bridge.read_string_operand(text, 0, -4, position), "");
  EXPECT_EQ(bridge.read_string_operand(text, 0, 9, position), "\xEF\xBF\xBDz");
  EXPECT_EQ(position, 4u);

  bridge.set_string_var(2, "two");
  position = 1;
  // In mode 1 the third argument is the id of a string variable and no longer a byte count. The
  // whole string comes back, and the position in the literal is left alone.
  EXPECT_EQ(bridge.read_string_operand(text, 1, 2, position), "two");
  EXPECT_EQ(position, 1u);
}

TEST_F(ValuesFixture, FormatMessageText) {
  bridge.set_variable(1, -1);
  EXPECT_EQ(bridge.format_message_text("v=\\V[1]", false), "v=-1");
  // The flag switches to hexadecimal of the 32-bit pattern, so -1 becomes eight f digits.
  EXPECT_EQ(bridge.format_message_text("v=\\V[1]", true), "v=ffffffff");
  bridge.set_string_var(1, "s");
  state.game_config.maniac.value = 0;
  // Without the Maniac setting, \T is no command and stays in the text as written; \V above does
  // not depend on it.
  EXPECT_EQ(bridge.format_message_text("\\T[1]", false), "\\T[1]");
  state.game_config.maniac.value = 3;
  EXPECT_EQ(bridge.format_message_text("\\T[1]", false), "s");
}

// A game folder and a separate save folder.
struct FilesFixture : ValuesFixture {
  FilesFixture() {
    dir.make_dir("game");
    dir.make_dir("save");
    state.file_system.game_view = state.file_system.root_view.open_archive_view("file://" + (dir / "game"));
    state.file_system.configured_save_view = state.file_system.root_view.open_archive_view("file://" + (dir / "save"));
  }
  test::TempDir dir;
};

TEST_F(FilesFixture, LookupOrder) {
  // The folders' listings are cached, so every file is in place before the
  // first lookup.
  dir.write("game/Text/data.csv", "csv");
  dir.write("game/Text/data.txt", "game txt");
  dir.write("game/Text/table.csv", "game csv");
  dir.write("save/Text/table.txt", "saved txt");
  dir.write("game/other.dat", "game file");
  dir.write("game/both.dat", "game file");
  dir.write("save/both.dat", "saved file");
  // A bare name is looked for in the Text folder with an extension added, and .txt wins over .csv.
  // For "table" the save folder's file is found before the game's.
  EXPECT_EQ(bridge.read_text_file("data", 1), "game txt");
  EXPECT_EQ(bridge.read_text_file("table", 1), "saved txt");
  EXPECT_EQ(bridge.read_text_file("other.dat", 1), "game file");
  EXPECT_EQ(bridge.read_text_file("both.dat", 1), "saved file");
  EXPECT_EQ(bridge.read_text_file("missing", 1), std::nullopt);
  // The file at the end of this path exists, so the refusal comes from the path leading upwards
  // and not from a failed lookup.
  EXPECT_EQ(bridge.read_text_file("../game/other.dat", 1), std::nullopt);
  EXPECT_EQ(bridge.read_text_file("/etc/passwd", 1), std::nullopt);
}

TEST_F(FilesFixture, EncodingsRoundTrip) {
  // The last argument of the read and write calls picks the encoding: 0 uses this one, 1 uses
  // UTF-8. A character the code page cannot hold is written as '?', so that loss is permanent when
  // the file is read back.
  state.encoding = "932";
  bridge.set_string_var(1, "\xE3\x81\x82\xE2\x82\xAC!");  // "あ€!": the euro sign has no Shift_JIS form
  bridge.write_text_file(1, "out.txt", 0);
  EXPECT_EQ(dir.read("save/out.txt"), "\x82\xA0?!");
  EXPECT_EQ(bridge.read_text_file("out.txt", 0), "\xE3\x81\x82?!");
  bridge.write_text_file(1, "sub/utf8.txt", 1);
  EXPECT_EQ(dir.read("save/sub/utf8.txt"), "\xE3\x81\x82\xE2\x82\xAC!");
  EXPECT_EQ(bridge.read_text_file("sub/utf8.txt", 1), "\xE3\x81\x82\xE2\x82\xAC!");
  // FF can never occur in UTF-8. The read replaces it with U+FFFD and keeps the rest of the text.
  dir.write("save/bad.txt", "a\xFF");
  EXPECT_EQ(bridge.read_text_file("bad.txt", 1), "a\xEF\xBF\xBD");
}

TEST_F(FilesFixture, RefusedNamesWriteNothing) {
  bridge.set_string_var(1, "x");
  for (const char* name : {"../x", "/etc/x", "Save01.lsd", "SAVE.LGS", "sub/Save03.lsd"}) {
    bridge.write_text_file(1, name, 1);
    EXPECT_TRUE(dir.names("save").empty()) << name;
  }
  EXPECT_FALSE(dir.exists("x"));
  // Five refused names leave five log records, one for each.
  EXPECT_EQ(state.log.records().size(), 5u);
}

TEST_F(FilesFixture, OversizeFileReadsNone) {
  dir.write("game/Text/big.txt", std::string(limits::kTextFileBytes + 1, 'a'));
  dir.write("game/Text/fits.txt", std::string(limits::kTextFileBytes, 'a'));
  // The limit is inclusive: a file of exactly `kTextFileBytes` is read whole, and one byte more
  // gives no text at all instead of a shortened one.
  EXPECT_EQ(bridge.read_text_file("big", 1), std::nullopt);
  EXPECT_EQ(bridge.read_text_file("fits", 1).value_or("").size(), limits::kTextFileBytes);
}

TEST_F(FilesFixture, FailedWriteKeepsTheOldFile) {
  dir.write("save/keep.txt", "old");
  // 4096 bytes against the limit of 16 set below, so the write cannot complete.
  bridge.set_string_var(1, std::string(4096, 'n'));
  // The file-size limit makes the writer's write fail part way.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  // Lowering the soft limit alone lets the process raise it again afterwards without special
  // rights. By default SIGXFSZ would end the process, so it is ignored first and the write returns
  // an error instead.
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  bridge.write_text_file(1, "keep.txt", 1);
  // The limit and the handler apply to the whole process, so both are put back before the checks
  // and the tests that follow.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(dir.read("save/keep.txt"), "old");
  // The old file is the sole entry, so the failed write left no partial file beside it.
  EXPECT_EQ(dir.names("save"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(state.log.records().size(), 1u);
}

// Saves in the game folder, as when the host names no save folder: what
// events write lands beside the game's own files.
struct GameFolderFilesFixture : ValuesFixture {
  GameFolderFilesFixture() {
    dir.make_dir("game");
    state.file_system.game_view = state.file_system.root_view.open_archive_view("file://" + (dir / "game"));
    bridge.set_string_var(1, "x");
  }
  // Writes string variable 1 as `name`; the warnings it logged.
  std::vector<std::string> write(std::string_view name) {
    // Remembers where the log ended, so that earlier records are not reported as belonging to this
    // write.
    const std::size_t before = state.log.records().size();
    bridge.write_text_file(1, name, 1);
    std::vector<std::string> warnings;
    for (auto record = state.log.records().begin() + static_cast<std::ptrdiff_t>(before);
         record != state.log.records().end(); ++record) {
      // Other levels are left out, so an empty result means the write raised no warning.
      if (record->level == lcf::LogLevel::Warning) warnings.push_back(record->text);
    }
    return warnings;
  }
  test::TempDir dir;
};

TEST_F(GameFolderFilesFixture, EventFilesNeverReplaceTheGameOrItsSaves) {
  const std::vector<std::string> game_files = {"LOAM_RT.ndb", "LOAM_RT.nmt", "Map0001.lmu", "Map0001.nmu", "RPG_RT.dat",
                                               "RPG_RT.exe",  "RPG_RT.ini",  "RPG_RT.ldb",  "RPG_RT.lmt",  "Save.lgs",
                                               "Save01.lsd"};
  for (const auto& name : game_files) dir.write("game/" + name, "original");
  // A renamed project: its database is "RPG_RT.dat", its maps ".xyz".
  state.file_system.file_aliases = {{"ldb", "dat"}, {"lmu", "xyz"}};

  // The names vary one thing at a time: letter case, four or five map digits, the aliased map
  // extension, trailing dots and spaces, a leading "./" or a folder, and a full-width R (U+FF32)
  // that counts as a plain R. The last three are saves.
  const char* refused[] = {
      "RPG_RT.ldb",   "rpg_rt.LMT",     "RPG_RT.exe",   "Rpg_Rt.Ini",   "RPG_RT.dat",     "Map0001.lmu",
      "MAP0012.LMU",  "Map12345.lmu",   "Map0002.xyz",  "LOAM_RT.ndb",  "loam_rt.NMT",    "Map0001.nmu",
      "RPG_RT.ldb.",  "RPG_RT.ldb ",    "RPG_RT.ldb. ", "map0001.lmu..", "./RPG_RT.ini",  "Text/RPG_RT.exe",
      "\uFF32PG_RT.ldb", "save01.LSD.",  "Save.lgs ",    "Save02.lsd ."};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    const auto warnings = write(name);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("may not write"), std::string::npos) << warnings[0];
  }
  std::vector<std::string> expected = game_files;
  // `dir.names` is compared element by element, so the expected list has to be in sorted order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.names("game"), expected);
  for (const auto& name : game_files) EXPECT_EQ(dir.read("game/" + name), "original") << name;

  // Names that only look alike are the game's texts to write.
  for (const char* name : {"notes.txt", "RPG_RT.ldb.txt", "Map0001.lmu.bak", "Mapping.lmu", "Save.txt"}) {
    EXPECT_TRUE(write(name).empty()) << name;
    EXPECT_EQ(dir.read(std::string("game/") + name), "x") << name;
  }
}

TEST_F(GameFolderFilesFixture, EventFilesStopAtTheSessionsFileLimit) {
  // A sub-folder counts as one more.
  ASSERT_TRUE(write("logs/first.txt").empty());
  // The first write used two entries, the folder and its file. This loop adds the limit less 2, so
  // the session ends up exactly full: with a limit of 10, f2 to f9 are eight files, and 2 + 8 =
  // 10.
  for (std::size_t n = 2; n < limits::kEventFileEntries; ++n) ASSERT_TRUE(write(fmt::format("f{}.txt", n)).empty()) << n;
  const auto warnings = write("one-more.txt");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(fmt::format("{} files", limits::kEventFileEntries)), std::string::npos) << warnings[0];
  EXPECT_FALSE(dir.exists("game/one-more.txt"));
  // The folder has been counted already, but the new file in it would still be one entry too many.
  EXPECT_EQ(write("logs/two.txt").size(), 1u);
  EXPECT_FALSE(dir.exists("game/logs/two.txt"));

  // A file written before may be written again, in any letter case.
  bridge.set_string_var(1, "again");
  // The name matches f2.txt, so the old file gets the new text and no entry is used up.
  EXPECT_TRUE(write("F2.TXT").empty());
  EXPECT_EQ(dir.read("game/f2.txt"), "again");
  // The player's saves never count.
  EXPECT_TRUE(
      state.file_system.write_save_file("Save01.lsd", vfs::SaveFilePurpose::Saves, lcf::as_bytes("slot")).has_value());
  EXPECT_EQ(dir.read("game/Save01.lsd"), "slot");
}

TEST_F(GameFolderFilesFixture, EventFilesStopAtTheSessionsByteLimit) {
  // Four files of this size fill the byte limit, provided it divides by 4, so the single byte of
  // e.txt is already too much.
  const std::size_t quarter = limits::kEventFileBytes / 4;
  bridge.set_string_var(1, std::string(quarter, 'q'));
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) ASSERT_TRUE(write(name).empty()) << name;
  bridge.set_string_var(1, "x");
  const auto warnings = write("e.txt");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("bytes"), std::string::npos) << warnings[0];
  EXPECT_FALSE(dir.exists("game/e.txt"));
  // A file counts at its last size: making one smaller makes room.
  EXPECT_TRUE(write("a.txt").empty());
  EXPECT_TRUE(write("e.txt").empty());
  EXPECT_EQ(dir.read("game/e.txt"), "x");
}

}  // namespace
}  // namespace corvalen::interpreter
