// Maniac_ControlStrings: the operations and sources as one table on the
// fake bridge, the caps on counts from game data, and the database, file
// and store rules through the game-state bridge.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "interpreter/core_game.hpp"
#include "interpreter/interpreter_test_helpers.hpp"
#include "interpreter/patch/maniac/text_ops.hpp"
#include "interpreter/patch/maniac_files_game.hpp"
#include "lcf/limits.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// p3: the operation, the source and the option bits.
constexpr std::int32_t op(std::int32_t operation, std::int32_t source = 0, std::int32_t bits = 0) {
  // The operation sits in the low byte, the source starts at bit 8 and the options lie above both.
  // For example, op(0, 14, kFirstOnly) is 0xE00 | 0x80000 = 0x80E00. An operation above 255 would
  // spill into the source.
  return operation | (source << 8) | bits;
}
constexpr std::int32_t kHex = 1 << 17;
constexpr std::int32_t kFirstOnly = 1 << 19;
// p0: target mode and the modes of S, A and B.
constexpr std::int32_t modes(std::int32_t target, std::int32_t s = 0, std::int32_t a = 0, std::int32_t b = 0) {
  // Each mode takes four bits, so a value must stay below 16. modes(0, 1) is 0x10 and modes(0, 0,
  // 2) is 0x200.
  return target | (s << 4) | (a << 8) | (b << 12);
}

// Only the first command of the built script is returned, which lets a test push several of these
// as one list and run them in order.
lcf::EventCommand control_strings(std::vector<std::int32_t> parameters, std::string text = {}) {
  return EventScript().Maniac_ControlStrings(std::move(parameters), std::move(text)).build().front();
}

// The two maps hold expected results, and only the ids listed in them are checked. To pin the ends
// of a range, list its neighbours too with the values they should keep, as the reversed range does
// with 20 and 23.
struct StringsCase {
  std::string name;
  std::vector<std::int32_t> p;
  std::string text;
  std::map<std::int32_t, std::string> strings;
  std::map<std::int32_t, std::int32_t> variables;
};

void expect_stores(FakeBridge& bridge, const std::map<std::int32_t, std::string>& strings,
                   const std::map<std::int32_t, std::int32_t>& variables) {
  for (const auto& [id, text] : strings) EXPECT_EQ(bridge.string_var(id), text) << "S" << id;
  for (const auto& [id, value] : variables) EXPECT_EQ(bridge.variables.get(id), value) << "V" << id;
}

// String variables 1 to 17 and variables 1, 2, 5 and 6; switch 4 ON.
void strings_world(FakeBridge& bridge) {
  // The text at index i becomes string variable i + 1, and the table cases refer to these ids, so
  // new texts belong at the end. Number 10 has three characters in six bytes, which separates
  // character counts from byte counts.
  const std::vector<std::string> texts = {"a",        "",           "c",      "hello",    "  -12abc",  "0x0x1F",
                                          "a,,b,",    "one\r\ntwo", "xxabab", "\xC3\xA4\xC3\xB6\xC3\xBC",
                                          "abc",      "99999999999", "FFFFFFFF", "0X1F", "x",      " +7 ", "-80000000"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Empty texts are left out of the map, so string variable 2 stands for one that was never set.
    if (!texts[i].empty()) bridge.string_vars[static_cast<std::int32_t>(i + 1)] = texts[i];
  }
  bridge.variables.set(1, 5);
  bridge.variables.set(2, -7);
  bridge.variables.set(5, 9);
  // Variable 6 holds 3 so that it can serve as an indirect id: a target through it is string
  // variable 3, and a switch through it is switch 3, which is OFF. With variable 1 as the other
  // end, the target range is 3 to 5.
  bridge.variables.set(6, 3);
  bridge.switches.set(4, true);
}

// Operands in mode 0 take their characters from the command's text one after another. In the
// insert case "abcde" gives 3 characters, "abc", then 2, "de", and inserting at position 1 makes
// "adebc". In the replace cases string variable 9 is the subject, so the text only supplies "ab"
// and "Z".
TEST(ManiacControlStrings, OperationsAndSources) {
  // Results for a range are stored one after another from the lowest target up, even if the ends
  // are reversed: lengths for 5 down to 3 put 1, 5 and 8 into variables 30 to 32. Split keeps
  // empty pieces, so "a,,b," gives four. Over several targets the pieces go on from the last id
  // used, while each target has its own count.
  const std::vector<StringsCase> cases = {
      // Sources of set (operation 0) and append (1).
      {"pad", {modes(0), 20, 0, op(0, 0), 0, 4}, "ab", {{20, "  ab"}}, {}},
      {"number padded with zeros", {modes(0), 20, 0, op(0, 1), -5, 4}, "", {{20, "00-5"}}, {}},
      {"number wider than the width", {modes(0), 20, 0, op(0, 1), -5, 1}, "", {{20, "-5"}}, {}},
      {"number from a variable", {modes(0, 1), 20, 0, op(0, 1), 1, 0}, "", {{20, "5"}}, {}},
      {"switch OFF", {modes(0), 20, 0, op(0, 2), 3, 5}, "", {{20, "  OFF"}}, {}},
      {"switch through a variable", {modes(0, 1), 20, 0, op(0, 2), 6, 0}, "", {{20, "OFF"}}, {}},
      {"switch ON", {modes(0), 20, 0, op(0, 2), 4, 0}, "", {{20, "ON"}}, {}},
      {"source 5 is empty", {modes(0), 1, 0, op(0, 5)}, "x", {{1, ""}}, {}},
      {"source 11 is empty", {modes(0), 1, 0, op(0, 11)}, "x", {{1, ""}}, {}},
      {"concatenation reads the text in sequence", {modes(0), 20, 0, op(0, 6), 3, 2, 0}, "abcde", {{20, "abcde"}}, {}},
      {"insert 'de' into 'abc'", {modes(0), 20, 0, op(0, 7), 3, 1, 2}, "abcde", {{20, "adebc"}}, {}},
      {"insert past the end", {modes(0), 20, 0, op(0, 7), 3, 9, 2}, "abcde", {{20, "abcde"}}, {}},
      {"replace every", {modes(0, 1), 20, 0, op(0, 8), 9, 2, 1}, "abZ", {{20, "xxZZ"}}, {}},
      {"replace nothing", {modes(0, 1), 20, 0, op(0, 8), 9, 0, 1}, "Z", {{20, "xxabab"}}, {}},
      {"replace every by 14", {modes(0, 1), 20, 0, op(0, 14), 9, 2, 1}, "abZ", {{20, "xxZZ"}}, {}},
      {"replace the first", {modes(0, 1), 20, 0, op(0, 14, kFirstOnly), 9, 2, 1}, "abZ", {{20, "xxZab"}}, {}},
      {"substring", {modes(0, 1), 20, 0, op(0, 9), 4, 1, 3}, "", {{20, "ell"}}, {}},
      {"substring of no length", {modes(0, 1), 20, 0, op(0, 9), 4, 1, 0}, "", {{20, ""}}, {}},
      {"join of string variables", {modes(0), 20, 0, op(0, 10), 0, 1, 3}, ", ", {{20, "a, , c"}}, {}},
      {"join of variables", {modes(0, 0, 2), 20, 0, op(0, 10), 0, 1, 2}, "+", {{20, "5+-7"}}, {}},
      {"join from a variable's value", {modes(0, 0, 1), 20, 0, op(0, 10), 0, 6, 1}, "", {{20, "c"}}, {}},
      {"join of nothing", {modes(0), 20, 0, op(0, 10), 0, 1, 0}, ",", {{20, ""}}, {}},
      {"join starting below 1", {modes(0), 20, 0, op(0, 10), 0, -1, 4}, ",", {{20, ",,a,"}}, {}},
      {"no such file", {modes(0), 20, 0, op(0, 12), 0, 1}, "missing.txt", {{20, ""}}, {}},
      {"remove", {modes(0, 1), 20, 0, op(0, 13), 4, 1, 2}, "", {{20, "hlo"}}, {}},
      {"remove at -3", {modes(0, 1), 20, 0, op(0, 13), 4, -3, 2}, "", {{20, "llo"}}, {}},
      {"append", {modes(0), 1, 0, op(1, 0)}, "b", {{1, "ab"}}, {}},
      {"set a reversed range", {modes(1), 22, 21, op(0, 0)}, "z", {{20, ""}, {21, "z"}, {22, "z"}, {23, ""}}, {}},
      {"target through a variable", {modes(2), 6, 0, op(0, 0)}, "z", {{3, "z"}}, {}},
      {"target range through variables", {modes(3), 6, 1, op(0, 0)}, "z", {{3, "z"}, {4, "z"}, {5, "z"}}, {}},
      {"target mode 4 does nothing", {modes(4), 1, 0, op(0, 0)}, "z", {{1, "a"}}, {}},
      {"other target modes name string variable 0", {modes(5), 1, 0, op(0, 0)}, "z", {{1, "a"}}, {}},
      // Conversions and measures into variables from p4 on.
      {"decimal", {modes(1), 5, 5, op(2), 30}, "", {}, {{30, -12}}},
      {"decimal of no digits", {modes(0), 11, 0, op(2), 30}, "", {}, {{30, 0}}},
      {"decimal saturates", {modes(0), 12, 0, op(2), 30}, "", {}, {{30, kMax}}},
      {"decimal with a plus", {modes(0), 16, 0, op(2), 30}, "", {}, {{30, 7}}},
      {"hexadecimal after 0x0x", {modes(0), 6, 0, op(2, 0, kHex), 30}, "", {}, {{30, 31}}},
      {"hexadecimal too large", {modes(0), 13, 0, op(2, 0, kHex), 30}, "", {}, {{30, 0}}},
      {"hexadecimal 0X", {modes(0), 14, 0, op(2, 0, kHex), 30}, "", {}, {{30, 0}}},
      {"hexadecimal lowest", {modes(0), 17, 0, op(2, 0, kHex), 30}, "", {}, {{30, kMin}}},
      {"length of a range, 5 down to 3", {modes(1), 5, 3, op(3), 30}, "", {}, {{30, 1}, {31, 5}, {32, 8}}},
      {"length in characters", {modes(0), 10, 0, op(3), 30}, "", {}, {{30, 3}}},
      {"find", {modes(0, 0, 0, 0), 9, 0, op(4), 0, 30, 3}, "ab", {}, {{30, 4}}},
      {"find nothing gives the start", {modes(0), 9, 0, op(4), 0, 30, 3}, "", {}, {{30, 3}}},
      {"find past the end", {modes(0), 9, 0, op(4), 0, 30, 10}, "ab", {}, {{30, -1}}},
      {"find by 9", {modes(0), 9, 0, op(9), 0, 30, 0}, "ba", {}, {{30, 3}}},
      {"find and keep", {modes(0), 9, 0, op(10), 0, 30, 0, 40}, "ba", {{40, "ba"}}, {{30, 3}}},
      {"find and keep, not found", {modes(0), 9, 0, op(10), 0, 30, 0, 40}, "q", {{40, ""}}, {{30, -1}}},
      {"split", {modes(0), 7, 0, op(5), 0, 40, 30}, ",", {{40, "a"}, {41, ""}, {42, "b"}, {43, ""}}, {{30, 4}}},
      {"split at nothing", {modes(0), 7, 0, op(5), 0, 40, 30}, "", {{40, "a,,b,"}, {41, ""}}, {{30, 1}}},
      {"split counts on across targets",
       {modes(1), 1, 3, op(5), 0, 40, 30},
       ",",
       {{40, "a"}, {41, ""}, {42, "c"}},
       {{30, 1}, {31, 1}, {32, 1}}},
      {"take a line ending in CR LF", {modes(0), 8, 0, op(8), 40}, "", {{8, "two"}, {40, "one"}}, {}},
      {"take the only line", {modes(0), 15, 0, op(8), 40}, "", {{15, ""}, {40, "x"}}, {}},
      {"take more lines than there are", {modes(1), 1, 3, op(8), 40}, "", {{1, ""}, {40, ""}}, {}},
      {"operation 6 does nothing", {modes(0), 1, 0, op(6)}, "z", {{1, "a"}}, {}},
      {"operation 11 does nothing", {modes(0), 1, 0, op(11)}, "z", {{1, "a"}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new fixture, because cases such as append change the very string variables
    // that later cases read.
    InterpreterFixture f;
    f.bridge.settings.maniac = 1;
    strings_world(f.bridge);
    f.push({control_strings(c.p, c.text)});
    f.update();
    expect_stores(f.bridge, c.strings, c.variables);
  }
}

// The fake bridge holds fewer variables than a game. Walks that write
// variables stop at its last id, yet every target whose text is read, whose
// pieces land or whose measure keeps a text is still walked past it.
TEST(ManiacControlStrings, RangesPastTheBridgesLastVariable) {
  // kLast is the last variable the fake keeps, well apart from limits::kMaxVariableId, the last
  // one of a game. The cases depend on the gap between the two.
  constexpr std::int32_t kLast = FakeValueStore::kMaxId;
  constexpr auto kStrings = static_cast<std::int32_t>(limits::kMaxIndexedStrings);
  struct Case {
    std::string name;
    std::vector<std::int32_t> p;
    std::string text;
    std::map<std::int32_t, std::string> given;
    std::map<std::int32_t, std::string> strings;
    std::map<std::int32_t, std::int32_t> variables;
  };
  // In the last case five targets are split. "a,b" fills 100 and 101, "c" fills 102, and the three
  // targets past the string store read as empty, each giving one empty piece. So 103 to 105 are
  // cleared and 106 keeps its "x", although only the first two counts fit in the variables.
  const std::vector<Case> cases = {
      {"lengths up to the last id", {modes(1), 3, 5, op(3), kLast - 1}, "",
       {{3, "abc"}, {4, "de"}, {5, "f"}}, {}, {{kLast - 1, 3}, {kLast, 2}, {kLast + 1, 0}}},
      {"a text found past the last variable is kept", {modes(1), 1, 2, op(10), 0, kLast, 0, 40}, "b",
       {{1, "a"}, {2, "ab"}}, {{40, "b"}}, {{kLast, -1}}},
      {"an empty needle is kept from targets outside both stores but within a game's variables",
       {modes(1), kStrings + 1, kStrings + 3, op(10), 0, kLast + 1, 0, 40}, "", {{40, "old"}}, {{40, ""}}, {}},
      {"nothing is measured past a game's last variable",
       {modes(1), kStrings + 1, kStrings + 3, op(10), 0, limits::kMaxVariableId + 1, 0, 40}, "",
       {{40, "old"}}, {{40, "old"}}, {}},
      {"pieces land after counts pass the last id", {modes(1), kStrings - 1, kStrings + 3, op(5), 0, 100, kLast - 1},
       ",", {{kStrings - 1, "a,b"}, {kStrings, "c"}, {103, "x"}, {104, "x"}, {105, "x"}, {106, "x"}},
       {{100, "a"}, {101, "b"}, {102, "c"}, {103, ""}, {105, ""}, {106, "x"}}, {{kLast - 1, 2}, {kLast, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InterpreterFixture f;
    f.bridge.settings.maniac = 1;
    // This replaces the whole string store, so a case sees only the texts it lists, and
    // strings_world plays no part.
    f.bridge.string_vars = c.given;
    f.push({control_strings(c.p, c.text)});
    f.update();
    expect_stores(f.bridge, c.strings, c.variables);
  }
}

// The maniac setting is left as the fixture has it. The call counts matter as well as the text,
// since they would also show a write that stored the same value again. strings_world fills the map
// directly and so adds no calls.
TEST(ManiacControlStrings, NothingWithoutManiac) {
  InterpreterFixture f;
  strings_world(f.bridge);
  f.push({control_strings({modes(0), 1, 0, op(0, 0)}, "z"), control_strings({modes(0), 9, 0, op(7)}, "f.txt")});
  f.update();
  EXPECT_EQ(f.bridge.string_var(1), "a");
  EXPECT_EQ(f.bridge.call_count("set_string_var"), 0u);
  EXPECT_EQ(f.bridge.call_count("write_text_file"), 0u);
}

// Counts from game data that would take for ever or all memory.
TEST(ManiacControlStrings, HugeCountsFinishAtOnce) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  strings_world(f.bridge);
  // Both commands run in one update, so the join also reads string variable 20, which the first
  // command has just filled up to the cap. The padding goes on the left, which is why the capped
  // text is all spaces.
  f.push({control_strings({modes(0), 20, 0, op(0, 0), 0, kMax}, "w"),
          control_strings({modes(0), 21, 0, op(0, 10), 0, 1, kMax}, ",")});
  f.update();
  const std::string padded = f.bridge.string_var(20);
  EXPECT_EQ(padded.size(), limits::kMaxTextValueBytes);
  EXPECT_TRUE(padded.ends_with("  ")) << "the text itself falls past the cap";
  EXPECT_EQ(f.bridge.string_var(21).size(), limits::kMaxTextValueBytes);
  EXPECT_TRUE(f.bridge.string_var(21).starts_with("a,,c,hello,"));
  // Target ranges over all of i32: each position that lands is written once.
  f.push({control_strings({modes(1), kMin, kMax, op(0, 0)}, "all"),
          control_strings({modes(1), kMin, kMax, op(3), 1}, "")});
  f.update();
  EXPECT_EQ(f.bridge.string_var(1), "all");
  // Variable 1 was 5 before, so the 0 shows that the first position of the range was measured and
  // stored, though it lies far below any string variable.
  EXPECT_EQ(f.bridge.variables.get(1), 0) << "the length of string variable -2^31";
  // The 2 extra calls are the padded and the joined text from the first push, as the counter runs
  // on for the whole test.
  EXPECT_LE(f.bridge.call_count("set_string_var"), limits::kMaxIndexedStrings + 2);
  EXPECT_LE(f.bridge.call_count("set_variable"),
            static_cast<std::size_t>(limits::kMaxVariableId) + limits::kMaxIndexedStrings);
}

// A bridge with smaller limits caps what one command builds, on a
// character boundary, and how much it copies.
TEST(ManiacControlStrings, TheBridgesLimitsCapTextsAndCopies) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.bridge.text_limit = 8;
  f.bridge.string_budget = 20;
  // The separator is the three-byte euro sign, and the string variables joined are empty. Two
  // separators make 6 bytes and a third would make 9, past the limit of 8, so the result stops at
  // 6 instead of splitting a character.
  f.push({control_strings({modes(0), 20, 0, op(0, 0), 0, kMax}, "w"),
          control_strings({modes(0), 21, 0, op(0, 10), 0, 1, kMax}, "\xE2\x82\xAC")});
  f.update();
  EXPECT_EQ(f.bridge.string_var(20), std::string(8, ' '));
  EXPECT_EQ(f.bridge.string_var(21), "\xE2\x82\xAC\xE2\x82\xAC");
  // The count is taken here so that the two writes above are not included. The range 30 to 40 has
  // 11 targets of 8 bytes each: after two copies 16 bytes are used, and the third brings it to 24,
  // past the budget of 20, which ends the walk.
  const std::size_t before = f.bridge.call_count("set_string_var");
  f.push({control_strings({modes(1), 30, 40, op(0, 0)}, "abcdefgh")});
  f.update();
  EXPECT_EQ(f.bridge.call_count("set_string_var") - before, 3u) << "three copies pass the 20 bytes the store holds";
}

TEST(ManiacTextOps, CapsCutOnACharacterBoundary) {
  std::string text = "ab\xC3\xA4";
  // The text is 4 bytes long and a cut at 3 would split its last character, so that character goes
  // as a whole.
  maniac::cap_text(text, 3);
  EXPECT_EQ(text, "ab");
  // Two dots and the two-byte character need 4 bytes. With a cap of 3 the character is dropped and
  // only the padding is left.
  EXPECT_EQ(maniac::pad("\xC3\xA4", 3, '.', 3), "..");
  // The first replacement and the X take 3 bytes. The second replacement would make 5, over the
  // cap of 4, so the text ends before it.
  EXPECT_EQ(maniac::replace_text("aXa", "a", "\xC3\xA4", false, 4), "\xC3\xA4X");
  std::string joined;
  // The result is false when the cap cuts the repetition short. What fits is still appended, even
  // part of a unit: 5 bytes hold "xy" twice and one x.
  EXPECT_FALSE(maniac::append_repeated(joined, "xy", std::int64_t{1} << 40, 5));
  EXPECT_EQ(joined, "xyxyx");
  // Positions count characters: "ab" starts at byte 3 but is character 2.
  EXPECT_EQ(maniac::find_text("\xC3\xA4xab", "ab", 0), 2);
}

// --- Through the game-state bridge --------------------------------------------

TEST(ManiacControlStringsGame, DatabaseNames) {
  CoreGame g;
  g.maniac(true);
  // The new name exists only in the running game. This lets the commands below tell the two
  // sources apart, as their last parameter selects the database with 0 and the running game with
  // 1.
  g.bridge.set_actor_name(1, "Ash");
  EventScript s;
  s.Maniac_ControlStrings({modes(0), 1, 0, op(0, 3), 0, 2, 0})      // actor 2 from the database
      .Maniac_ControlStrings({modes(0), 2, 0, op(0, 3), 0, 1, 1})   // actor 1 as the game runs
      .Maniac_ControlStrings({modes(0), 3, 0, op(0, 3), 12, 1, 0})  // kind 12: always empty
      .Maniac_ControlStrings({modes(0), 4, 0, op(0, 3), 18, 0, 1})  // the leader
      .Maniac_ControlStrings({modes(0), 5, 0, op(0, 3), 2, 3, 0})   // item 3
      .Maniac_ControlStrings({modes(0), 6, 0, op(0, 3), 2, 4, 0})   // no item 4
      .Maniac_ControlStrings({modes(0), 7, 0, op(0, 3), 19, 1, 0}); // no kind 19
  g.run(s);
  const auto& strings = g.state().strings;
  EXPECT_EQ(strings.get(1), "Brenda");
  EXPECT_EQ(strings.get(2), "Ash");
  EXPECT_EQ(strings.get(3), "");
  EXPECT_EQ(strings.get(4), "Ash");
  EXPECT_EQ(strings.get(5), "Item3");
  EXPECT_EQ(strings.get(6), "");
  EXPECT_EQ(strings.get(7), "");
}

TEST(ManiacControlStringsGame, FilesRoundTripInTheGameEncoding) {
  FilesGame g;
  g.state().encoding = "932";
  g.state().strings.assign(1, "\xE3\x81\x82\xE3\x81\x84!");  // "あい!"
  EventScript s;
  // The write and the read run in one script, so the file must be complete before the second
  // command starts. The store keeps UTF-8 and the file holds code page 932: the 7 bytes of the
  // text become 5 on disk and turn back into the same 7 when read.
  s.Maniac_ControlStrings({modes(0), 1, 0, op(7), 0, 0}, "notes.txt")
      .Maniac_ControlStrings({modes(0), 2, 0, op(0, 12), 0, 0}, "notes.txt");
  g.run(s);
  EXPECT_EQ(g.dir.read("save/notes.txt"), "\x82\xA0\x82\xA2!");
  EXPECT_EQ(g.state().strings.get(2), "\xE3\x81\x82\xE3\x81\x84!");
}

TEST(ManiacControlStringsGame, FileNamesStayInTheirFolders) {
  FilesGame g;
  // This file lies one level above the save folder. A read that followed "../secret.txt" would put
  // "outside" into string variable 2, which has to stay empty.
  g.dir.write("secret.txt", "outside");
  g.state().strings.assign(1, "x");
  EventScript s;
  // Each name is used for a write and then for a read. Two names climb out of the folder and one
  // is that of a save slot, and none of them may create a file in the save folder.
  for (const char* name : {"../x", "Save01.lsd", "../secret.txt"}) {
    s.Maniac_ControlStrings({modes(0), 1, 0, op(7), 0, 1}, name)
        .Maniac_ControlStrings({modes(0), 2, 0, op(0, 12), 0, 1}, name);
  }
  g.run(s);
  EXPECT_TRUE(g.dir.names("save").empty());
  EXPECT_FALSE(g.dir.exists("x"));
  EXPECT_EQ(g.state().strings.get(2), "");
}

TEST(ManiacControlStringsGame, TheStoreCapHolds) {
  CoreGame g;
  g.maniac(true);
  auto& strings = g.state().strings;
  // This leaves exactly 1024 bytes free, so 2048 bytes are refused and 1024 bytes fill the store
  // to its cap.
  const std::size_t most = limits::kMaxStoredTextBytes - 1024;
  ASSERT_TRUE(strings.set(1, std::string(most, 'a')));
  // A longer text past the cap is refused with a warning; shorter ones and
  // ones that fit are taken.
  g.bridge.set_string_var(2, std::string(2048, 'b'));
  EXPECT_EQ(strings.get(2), "");
  g.bridge.set_string_var(2, std::string(1024, 'b'));
  EXPECT_EQ(strings.get(2).size(), 1024u);
  EXPECT_EQ(strings.stored_bytes(), limits::kMaxStoredTextBytes);
  // Replacing a text gives back the bytes of the old one, so this write succeeds with the store
  // full. What remains is 1024 bytes in variable 2 and the 5 of "short".
  g.bridge.set_string_var(1, "short");
  EXPECT_EQ(strings.get(1), "short");
  EXPECT_EQ(strings.stored_bytes(), 1024u + 5);
  std::size_t warnings = 0;
  // Each matching record adds 1. Only the 2048 byte write was refused, so the writes that fit must
  // not have logged anything for this variable.
  for (const auto& record : g.state().log.records()) warnings += record.text.starts_with("String variable 2 not set");
  EXPECT_EQ(warnings, 1u);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
