// The "$" comment scripts: tokens, values and their conversions,
// expressions, statements run through the comment handler, and the caps
// that keep hostile scripts small.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "interpreter/interpreter_test_helpers.hpp"
#include "interpreter/patch/destiny/runner.hpp"
#include "interpreter/patch/destiny/tokenizer.hpp"
#include "interpreter/patch/destiny/value.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter::testing {
namespace {

using P = DestinyPunct;
using T = DestinyToken;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// In-memory host for running tokens without an interpreter. Reads go through `operator[]`, so an
// id that was not set reads as 0 or false and is inserted by that read. Tests preset the public
// maps before a run and inspect them after it.
class FakeDestinyHost final : public DestinyHost {
 public:
  std::int32_t variable(std::int32_t id) override { return variables[id]; }
  void set_variable(std::int32_t id, std::int32_t value) override { variables[id] = value; }
  bool switch_value(std::int32_t id) override { return switches[id]; }
  void set_switch(std::int32_t id, bool value) override { switches[id] = value; }
  // Copies the text, since the view is only sure to be valid during the call. Tests then count the
  // stored warnings.
  void log_warn(std::string_view text) override { warnings.emplace_back(text); }

  std::map<std::int32_t, std::int32_t> variables;
  std::map<std::int32_t, bool> switches;
  std::vector<std::string> warnings;
};

// --- Tokens ------------------------------------------------------------------

struct TokenCase {
  std::string text;
  std::vector<DestinyToken> tokens;
};

// Expected tokens are written out in full, so a dropped or extra token fails as well as a wrong
// one. Bad input yields tokens rather than an error: an integer past the 32-bit maximum becomes 0,
// an unclosed string or block comment runs to the end of the text, and characters outside the
// language disappear.
TEST(DestinyTokenizer, CutsTextAsTheLanguageReadsIt) {
  const auto id = T::make_identifier;
  const auto num = T::make_integer;
  const auto str = T::make_string;
  const auto punct = T::make_punct;
  // Number tokens know no exponent and need a digit after the dot: `1e5` is cut into 1 and the
  // identifier `e5`, `1.` into 1 and a dot. In strings an unknown escape drops its backslash, so
  // `a\qb` becomes `aqb`, while a lone backslash at the very end is kept.
  const std::vector<TokenCase> cases = {
      {"2147483647", {num(2147483647)}},
      {"2147483648", {num(0)}},
      {"0x7fffFFFF 0X80000000", {num(2147483647), num(0)}},
      {"0x", {num(0)}},
      {"0xg", {num(0), id("g")}},
      {"1.5.3", {T::make_float(1.5), punct(P::Dot), num(3)}},
      {"1.", {num(1), punct(P::Dot)}},
      {"1e5 -5", {num(1), id("e5"), punct(P::Minus), num(5)}},
      {"\"abc", {str("abc")}},
      {"\"a\\qb\"", {str("aqb")}},
      {"\"\\\"\\\\\\n\\r\\t\"", {str("\"\\\n\r\t")}},
      {"\"x\\", {str("x\\")}},
      {"a /* b", {id("a")}},
      {"a /* b */ c // d\ne", {id("a"), id("c"), id("e")}},
      {"@:?{}'`\\ \xC3\xA9 \x01", {}},
      {"<> != <= >= << >> < >", {punct(P::NotEqual), punct(P::NotEqual), punct(P::LessEqual), punct(P::GreaterEqual),
                                 punct(P::ShiftLeft), punct(P::ShiftRight), punct(P::Less), punct(P::Greater)}},
      {"+= -= *= /= %= == ++ -- && || & | ! ~ ^ #",
       {punct(P::PlusAssign), punct(P::MinusAssign), punct(P::StarAssign), punct(P::SlashAssign),
        punct(P::PercentAssign), punct(P::Equal), punct(P::PlusPlus), punct(P::MinusMinus), punct(P::AndAnd),
        punct(P::OrOr), punct(P::Amp), punct(P::Bar), punct(P::Not), punct(P::Tilde), punct(P::Caret),
        punct(P::Hash)}},
      {"$v[_1](x),;", {punct(P::Dollar), id("v"), punct(P::LeftBracket), id("_1"), punct(P::RightBracket),
                        punct(P::LeftParen), id("x"), punct(P::RightParen), punct(P::Comma), punct(P::Semicolon)}},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    EXPECT_EQ(tokenize_destiny_script(test_case.text), test_case.tokens);
  }
  // Keywords are matched without regard to case, and `STR` is a second spelling of the `String`
  // word.
  EXPECT_EQ(id("ElseIf").word, DestinyWord::Elseif);
  EXPECT_EQ(id("STR").word, DestinyWord::String);
}

// --- Values ------------------------------------------------------------------

TEST(DestinyValue, FloatsBecomeTheShortestFixedText) {
  // The digits are the fewest that still name the same double, which is why 0.1 + 0.2 shows its
  // full tail, and large values such as 1e21 are written out without an exponent. Whole floats
  // lose their point, and negative zero keeps its sign.
  const std::vector<std::pair<double, std::string>> cases = {
      {3.0, "3"},   {0.1 + 0.2, "0.30000000000000004"}, {-0.0, "-0"}, {-0.5, "-0.5"},
      {1e21, "1000000000000000000000"}, {std::nan(""), "NaN"}, {kInf, "inf"}, {-kInf, "-inf"},
  };
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DestinyValue(value).to_text(), text);
  }
  EXPECT_EQ(DestinyValue(-12).to_text(), "-12");
  EXPECT_EQ(DestinyValue(true).to_text(), "true");
}

// Conversion never fails: text that is not one complete number gives zero. `1 2` is therefore 0
// and not 1, and `1e` is 0 because its exponent has no digits.
TEST(DestinyValue, TextsReadAsNumbersOnlyWhenWholeAndWellFormed) {
  // A comma is accepted as the decimal point and surrounding blanks are ignored, so ` 1,5 ` reads
  // as 1.5. Exponents work here although the tokenizer does not read them in script numbers.
  const std::vector<std::pair<std::string, double>> numbers = {
      {"3.0", 3.0},  {" 1,5 ", 1.5},  {"1e3", 1000.0}, {"-2.5E-1", -0.25}, {"1.", 1.0},   {".5", 0.5},
      {"+2", 2.0},   {"INF", kInf},   {"-Infinity", -kInf}, {"1e400", kInf}, {"1e-400", 0.0}, {".", 0.0},
      {"1e", 0.0},   {"abc", 0.0},    {"1 2", 0.0},    {"", 0.0},
  };
  for (const auto& [text, value] : numbers) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DestinyValue(text).to_number(), value);
  }
  // Checked apart from the table because NaN compares unequal to itself, so an equality check
  // could not pass.
  EXPECT_TRUE(std::isnan(DestinyValue(std::string("nan")).to_number()));

  // Text read as an integer does not pass through the float reading: `1.5` gives 0, not 1, and
  // `2147483648` gives 0 instead of being clamped.
  const std::vector<std::pair<std::string, std::int32_t>> integers = {
      {" 42 ", 42}, {"+7", 7}, {"-2147483648", kMin}, {"2147483648", 0}, {"1.5", 0}, {"", 0}, {"+", 0}, {"+-1", 0},
  };
  for (const auto& [text, value] : integers) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DestinyValue(text).to_int(), value);
  }
  // Floats, unlike texts, clamp to the 32-bit range. Otherwise they are cut toward zero, so -2.7
  // becomes -2. NaN becomes 0 as an integer yet still counts as true.
  EXPECT_EQ(DestinyValue(1e10).to_int(), kMax);
  EXPECT_EQ(DestinyValue(-1e10).to_int(), kMin);
  EXPECT_EQ(DestinyValue(std::nan("")).to_int(), 0);
  EXPECT_EQ(DestinyValue(-2.7).to_int(), -2);
  EXPECT_TRUE(DestinyValue(std::nan("")).truth());
}

// --- Expressions -------------------------------------------------------------

DestinyValue evaluate(std::string_view text, FakeDestinyHost& host, DestinyState& state) {
  // The tokens sit in a named local so that they outlive the runner built on them. Only one
  // expression is parsed and leftover tokens are not checked, so a case passes on its value alone.
  const auto tokens = tokenize_destiny_script(text);
  DestinyRunner runner(tokens, state, host);
  return runner.parse_expression();
}

struct ExpressionCase {
  std::string text;
  DestinyValue value;
};

// The expected values pin how operand types pick the operation. Text with `+` joins, while text
// with `-` or `*` becomes a number of the other operand's kind: `"2.5" * 2` reads the text as an
// integer and gives 0, but `"2.5" * 2.0` gives 5.0.
TEST(DestinyExpressions, OperatorsComparisonsAndSlots) {
  using S = std::string;
  // Integer `+`, `-` and `*` clamp at the 32-bit limits, while negating the minimum or dividing it
  // by -1 gives the minimum again. Shift counts wrap at 32, so `1 << 33` equals `1 << 1`, and `>>`
  // shifts in zeros: -8 is 4294967288 unsigned, half of which is 2147483644. Bit operators bind as
  // in C: 3 & 2 is 2, 1 ^ 2 is 3, 6 | 3 is 7. `3 > 2 > 1` compares true, as 1, with 1 and is
  // false.
  const std::vector<ExpressionCase> cases = {
      {"-2147483648", 0},
      {"\"a\" + 1", S("a1")},
      {"\"3\" + 1", S("31")},
      {"\"3\" - 1", 2},
      {"\"3\" # 4", S("34")},
      {"1.5 # true", S("1.5true")},
      {"1 + 2.5", 3.5},
      {"\"2.5\" * 2", 0},
      {"\"2.5\" * 2.0", 5.0},
      {"7 / 0", 0},
      {"7.0 / 0", 0.0},
      {"7 / 2", 3},
      {"-7 / 2", -3},
      {"-7 % 3", -1},
      {"7 % -1", 0},
      {"7 % 0", 0},
      {"7.9 % 3", 1},
      {"2147483647 + 1", kMax},
      {"-2147483647 - 2", kMin},
      {"65536 * 65536", kMax},
      {"-65536 * 65536", kMin},
      {"(0 - 2147483647 - 1) / -1", kMin},
      {"-(0 - 2147483647 - 1)", kMin},
      {"1 == 1.0", true},
      {"0.1 + 0.2 == 0.3", true},
      {"0.1 + 0.2 != 0.3", false},
      {"\"10\" < \"9\"", true},
      {"\"ab\" < \"abc\"", true},
      {"\"10\" < 9", false},
      {"(\"nan\" - 0.0) == 0", false},
      {"(\"nan\" - 0.0) != 0", false},
      {"1 <> 2", true},
      {"2 <= 2 == 1", true},
      {"3 > 2 > 1", false},
      {"~0", -1},
      {"1 << 33", 2},
      {"-8 >> 1", 2147483644},
      {"6 | 1 ^ 3 & 2", 7},
      {"!\"\"", true},
      {"!\"0\"", false},
      {"1 || 0", true},
      {"2 && 0", false},
      {"+ + 4", 4},
      {"- -2.5", 2.5},
      {"(1 + 2", 3},
      {"ON", true},
      {"false", false},
      {"foo", 0},
      {"v", 0},
      {"v[1", 11},
      {"V[1] + var[2] + variable[1]", 45},
      {"s[1] + switch[2]", 1},
      {"$[2]", S("two")},
      {"str[2] + string[9]", S("two")},
      {"d[1] + dword[-1] + d[1000]", 7},
      {"f[0] + float[5]", 0.25},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.text);
    // Host and state are rebuilt for each case, because even reading a variable inserts into the
    // host's map. The presets explain the slot results: `V[1] + var[2] + variable[1]` is 11 + 23 +
    // 11 = 45.
    FakeDestinyHost host;
    host.variables = {{1, 11}, {2, 23}};
    host.switches = {{1, true}};
    DestinyState state;
    state.dwords = {0, 7};
    state.floats = {0.25};
    // Goes through `set_string` and not straight into the vector, since the state also keeps a
    // byte count of its strings. The result tells whether the text was accepted.
    ASSERT_TRUE(state.set_string(2, "two"));
    EXPECT_EQ(evaluate(test_case.text, host, state), test_case.value);
  }
}

// --- Statements, through the comment handler ------------------------------

struct ScriptCase {
  // The first line becomes a comment command and the later ones its continuation lines; together
  // they form one script.
  std::vector<std::string> lines;
  // Variables and switches are compared only for the ids listed, so a case names an id with 0 to
  // show that a statement did not run.
  std::map<std::int32_t, std::int32_t> variables{};
  std::map<std::int32_t, bool> switches{};
  // The three slot lists are compared whole. A case that leaves them out thereby asserts that its
  // script created no slots.
  std::vector<std::int32_t> dwords{};
  std::vector<double> floats{};
  std::vector<std::string> strings{};
};

TEST(DestinyRunner, ScriptsChangeVariablesSwitchesAndSlots) {
  // Lines are joined without an implied separator: only the version with `;` at the end of the
  // first line runs the assignment on the second. In the compound chain v[1] goes 5, 15, 14, 13,
  // 15, 7. Compound division by zero leaves the target as it was, so v[2] stays 7 and f[0] stays
  // 2.5, whereas the plain expression `7 / 0` is 0. Writing d[3] fills the gap before it with
  // zeros, and negative indices are ignored.
  const std::vector<ScriptCase> cases = {
      {{"$v[1] = 5; v[2] = v[1] * 2"}, {{1, 5}, {2, 10}}},
      {{"$v[1] = 5 v[2] = 6"}, {{1, 5}, {2, 0}}},
      {{"$v[1] = 1", "v[2] = 2"}, {{1, 1}, {2, 0}}},
      {{"$v[1] = 1;", "v[2] = 2"}, {{1, 1}, {2, 2}}},
      {{"$v[1] = 1; if v[1] == 1; v[2] = 1; else; v[2] = 2; endif"}, {{2, 1}}},
      {{"$v[1] = 0; if v[1] == 1; v[2] = 1; else; v[2] = 2; endif"}, {{2, 2}}},
      {{"$v[1] = 2;", "if v[1] == 1; v[2] = 1;", "elseif v[1] == 2; v[2] = 2;", "else; v[2] = 3; endif"}, {{2, 2}}},
      {{"$if 1; v[1] = 1; elseif 1; v[3] = 1; else; v[4] = 1; endif; v[5] = 1"}, {{1, 1}, {3, 0}, {4, 0}, {5, 1}}},
      {{"$if 0; if 1; v[1] = 1; endif; v[2] = 1; else; v[3] = 1; endif"}, {{1, 0}, {2, 0}, {3, 1}}},
      {{"$if 0; exit; endif; v[1] = 1"}, {{1, 1}}},
      {{"$if 1; if 1; v[1] = 1; exit; endif; v[2] = 1; endif; v[3] = 1"}, {{1, 1}, {2, 0}, {3, 0}}},
      {{"$v[1] = 1; exit; v[2] = 1"}, {{1, 1}, {2, 0}}},
      {{"$endif v[1] = 1"}, {{1, 0}}},
      {{"$else; v[1] = 1"}, {{1, 0}}},
      {{"$if 1; v[1] = 1"}, {{1, 1}}},
      {{"$v[1]"}, {{1, 0}}},
      {{"$foo = 3; v[1] = 4"}, {{1, 4}}},
      {{"$v[1] = 5; v[1] *= 3; v[1] -= 1; v[1]--; v[1] += 2; v[1] /= 2"}, {{1, 7}}},
      {{"$v[1] = 7; v[1] %= 0; v[2] = 7; v[2] /= 0"}, {{1, 0}, {2, 7}}},
      {{"$v[1] = 0 - 2147483647 - 1; v[1] /= -1; v[2] = 2147483647; v[2]++"}, {{1, kMin}, {2, kMax}}},
      {{"$s[3]++; s[4] = on; s[4]--; s[5] = 2"}, {}, {{3, true}, {4, false}, {5, true}}},
      {{"$d[0] += 1; d[3] = 9; d[-1] = 5"}, {}, {}, {1, 0, 0, 9}},
      {{"$f[0] = 2.5; f[0] /= 0; f[1] = 7; f[1] %= 2; f[2] = 1; f[2] += 0.5; f[2] *= 2"},
       {}, {}, {}, {2.5, 1.0, 3.0}},
      {{"$str[0] += 5; str[1] = \"5\"; str[1] -= 1; $[2] = 1.5; str[-1] = \"x\""},
       {}, {}, {}, {}, {"5", "4", "1.5"}},
  };
  for (const auto& test_case : cases) {
    SCOPED_TRACE(test_case.lines.front());
    InterpreterFixture f;
    f.bridge.settings.destiny = true;
    EventScript script;
    script.Comment({}, test_case.lines.front());
    // Starts at 1 because the first line was already added as the opening comment. A `Comment`
    // here instead of `Comment_2` would start a new script.
    for (std::size_t i = 1; i < test_case.lines.size(); ++i) script.Comment_2({}, test_case.lines[i]);
    f.push(script.build());
    f.update();
    // One update is enough to run the whole script and finish its frame.
    EXPECT_TRUE(f.interpreter.idle());
    for (const auto& [id, value] : test_case.variables) EXPECT_EQ(f.bridge.variables.get(id), value) << "v" << id;
    for (const auto& [id, on] : test_case.switches) EXPECT_EQ(f.bridge.switches.get(id), on) << "s" << id;
    EXPECT_EQ(f.interpreter.destiny.dwords, test_case.dwords);
    EXPECT_EQ(f.interpreter.destiny.floats, test_case.floats);
    EXPECT_EQ(f.interpreter.destiny.strings, test_case.strings);
    // The collected text must be gone after the run, or the next comment could be added to it.
    EXPECT_TRUE(f.interpreter.destiny.script_text.empty());
  }
}

TEST(DestinyRunner, SlotsKeepTheirValuesFromOneScriptToTheNext) {
  InterpreterFixture f;
  f.bridge.settings.destiny = true;
  // The wait separates the two scripts, so the second one can only see 2 in d[0] if the slots live
  // in the interpreter and not in a single run. The result is 2 * 21 = 42.
  f.push(EventScript().Comment({}, "$d[0] = 2").Wait({0}).Comment({}, "$d[0] *= 21; v[1] = d[0]").build());
  for (int i = 0; i < 3; ++i) f.update();
  EXPECT_EQ(f.bridge.variables.get(1), 42);
}

// A script's tokens are kept for its next run; a different script, even
// one of the same length, and a script too long to keep must not reuse them.
TEST(DestinyRunner, EachScriptRunsItsOwnTextAfterAnother) {
  InterpreterFixture f;
  f.bridge.settings.destiny = true;
  // Blanks produce no tokens, so the script is long in text but has just one short statement.
  const std::string long_script = "$" + std::string(5000, ' ') + "v[3] += 1";
  // `+= 1` and `+= 2` have the same length, so a reuse decided by length alone would add the wrong
  // amount. The last short script follows the long ones to catch tokens left over from them.
  f.push(EventScript()
             .Comment({}, "$v[1] += 1")
             .Comment({}, "$v[1] += 2")
             .Comment({}, "$v[1] += 1")
             .Comment({}, long_script)
             .Comment({}, long_script)
             .Comment({}, "$v[1] += 2")
             .build());
  f.update();
  // 1 + 2 + 1 + 2 from the four short scripts. The long script must count twice in v[3], once for
  // each time it appears.
  EXPECT_EQ(f.bridge.variables.get(1), 6);
  EXPECT_EQ(f.bridge.variables.get(3), 2);
}

// --- Caps ----------------------------------------------------------------------

TEST(DestinyCaps, DeepNestingEndsTheScriptAtOnce) {
  // These are three separate ways to recurse: parentheses, unary operators and slot indices. The
  // blank after the minus matters, because `--` would be read as one decrement token.
  for (const char* opener : {"(", "- ", "v["}) {
    SCOPED_TRACE(opener);
    std::string text;
    for (int i = 0; i < 100000; ++i) text += opener;
    text += "1";
    const auto tokens = tokenize_destiny_script(text);
    FakeDestinyHost host;
    DestinyState state;
    DestinyRunner runner(tokens, state, host);
    EXPECT_EQ(runner.parse_expression(), DestinyValue(0));
    // Hitting the cap moves the position to the end of the tokens, so no caller further up can go
    // on parsing the rest.
    EXPECT_EQ(runner.position(), tokens.size());
  }
}

// The script at the depth cap: a statement (two levels) around as many
// parentheses as the cap leaves beside four unary operators, with one
// more when `over`.
std::string deepest_script(bool over) {
  // The 6 is the two levels of the statement plus the four unary operators in `-~-~1`. With `over`
  // the innermost level lies one past the cap.
  const int parentheses = limits::kMaxScriptDepth - 6 + (over ? 1 : 0);
  return "v[1] = " + std::string(static_cast<std::size_t>(parentheses), '(') + "-~-~1" +
         std::string(static_cast<std::size_t>(parentheses), ')') + "; v[2] = 1";
}

// Carries the input to the thread and the host back from it, as the thread function takes a single
// untyped pointer. The test owns it and must keep it alive until the join.
struct DeepRun {
  FakeDestinyHost host;
  bool over = false;
};

void* run_deepest(void* argument) {
  auto& run = *static_cast<DeepRun*>(argument);
  const auto tokens = tokenize_destiny_script(deepest_script(run.over));
  DestinyState state;
  // Uses `run_block`, not `parse_expression`, because the statement's own levels count toward the
  // depth being measured.
  DestinyRunner(tokens, state, run.host).run_block();
  return nullptr;
}

// Ties the depth cap to real stack use: raising the cap, or enlarging the frames of the recursive
// parser, can make this test crash instead of fail an expectation.
TEST(DestinyCaps, TheDeepestAcceptedScriptRunsOnAOneMegabyteStack) {
  for (const bool over : {false, true}) {
    SCOPED_TRACE(over);
    DeepRun run;
    run.over = over;
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    // The stack size must be set before the thread is created. Standard C++ threads offer no way
    // to choose it, hence the direct use of pthreads.
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1024 * 1024), 0);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, run_deepest, &run), 0);
    // The join comes before the host is read, so the two threads do not touch its maps at the same
    // time.
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
    pthread_attr_destroy(&attributes);
    // Accepted: both statements run; one level more gives the rest up.
    if (!over) {
      // Inside out, `-~-~1` is -2, 2, -3 and finally 3.
      EXPECT_EQ(run.host.variables[1], 3);
    }
    EXPECT_EQ(run.host.variables[2], over ? 0 : 1);
  }
}

TEST(DestinyCaps, SlotIndicesPastTheCapAreIgnored) {
  FakeDestinyHost host;
  DestinyState state;
  const auto tokens = tokenize_destiny_script(
      "d[2147483647] = 1; f[65537] = 1; str[65537] = 1; v[1] = d[2147483647] + f[65537] + str[65537]; d[65536] = 3");
  DestinyRunner(tokens, state, host).run_block();
  EXPECT_EQ(host.variables[1], 0);
  // Capacity is checked, not size, to show that the refused writes did not even reserve memory.
  EXPECT_EQ(state.floats.capacity(), 0u);
  EXPECT_EQ(state.strings.capacity(), 0u);
  // Index 65536 is the last one accepted, which makes 65537 slots. Its statement comes last, so it
  // also shows that the ignored indices did not stop the script.
  ASSERT_EQ(state.dwords.size(), 65537u);
  EXPECT_EQ(state.dwords.back(), 3);
}

TEST(DestinyCaps, ADoublingScriptStops) {
  std::string text = "str[0] = \"0123456789abcdef\";";
  // Unchecked, 40 doublings of 16 bytes would reach 2^44 bytes, about 17 terabytes.
  for (int i = 0; i < 40; ++i) text += " str[0] = str[0] + str[0];";
  text += " v[1] = 1";
  FakeDestinyHost host;
  DestinyState state;
  const auto tokens = tokenize_destiny_script(text);
  DestinyRunner(tokens, state, host).run_block();
  // The final assignment did not run, so the oversized text ended the script and was not merely
  // skipped.
  EXPECT_EQ(host.variables[1], 0);
  ASSERT_EQ(state.strings.size(), 1u);
  EXPECT_LE(state.strings[0].size(), limits::kMaxTextValueBytes);
  // The byte count must match the text really held, or later checks against the store cap would
  // drift.
  EXPECT_EQ(state.string_bytes, state.strings[0].size());
}

TEST(DestinyCaps, StringSlotsPastTheStoreCapAreRefusedWithOneWarning) {
  FakeDestinyHost host;
  DestinyState state;
  state.strings = {"ab"};
  // The count is set by hand to one byte below the cap, which spares the test from storing that
  // much text.
  state.string_bytes = limits::kMaxStoredTextBytes - 1;
  const auto tokens =
      tokenize_destiny_script("str[1] = \"xy\"; str[0] = \"abc\"; str[0] = \"a\"; str[1] = \"z\"");
  DestinyRunner(tokens, state, host).run_block();
  // "xy" and "abc" do not fit; "a" frees a byte for "z".
  EXPECT_EQ(state.strings, (std::vector<std::string>{"a", "z"}));
  // Replacing `ab` with `a` lowers the count by one, to two below the cap, and the new `z` brings
  // it back to one below.
  EXPECT_EQ(state.string_bytes, limits::kMaxStoredTextBytes - 1);
  EXPECT_EQ(host.warnings.size(), 1u);
}

}  // namespace
}  // namespace corvalen::interpreter::testing
