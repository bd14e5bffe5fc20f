// Maniac expressions: the operations as tables of assembled byte code, the
// host calls they make, the caps on hostile code, and the expression
// operands of the value and flow commands on the game-state bridge.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <limits>
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/core_game.hpp"
#include "interpreter/patch/maniac/expression.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "interpreter/interpreter_test_helpers.hpp"
#include "runtime/state/game_state.hpp"
#include "support/interpreter/maniac_code.hpp"

namespace corvalen::interpreter::testing {
namespace {

using namespace maniac_code;
using Values = std::vector<std::int32_t>;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// A host whose game is a few maps: every read answers from them (actor,
// enemy and character reads answer kind x 1000 + id), every change and
// draw is recorded in call order.
class ScriptedHost final : public ExpressionHost {
 public:
  // Also sets what maniac_setting answers, so the two cannot disagree.
  bool maniac = true;
  std::map<std::int32_t, std::int32_t> variables;
  std::map<std::int32_t, bool> switches;
  std::vector<std::int32_t> party = {7, 8};
  // Holds actor reads too, but not variable, switch, item, enemy or character reads, so a test
  // that expects an empty list may still read those.
  std::vector<std::string> calls;
  // Lets the cap test limit how many variables an expression reads, which its result alone would
  // not show.
  std::int64_t variable_reads = 0;

  bool is_rpg2k() override { return false; }
  bool is_maniac_enabled() override { return maniac; }
  std::int32_t maniac_setting() override { return maniac ? 1 : 0; }
  bool is_key_patch_enabled() override { return false; }
  // Returning the upper bound makes draws predictable: function 0 with 10 and 1 gives 10 just when
  // the bounds were put in order first.
  std::int32_t random_range(std::int32_t min, std::int32_t max) override {
    calls.push_back("random " + std::to_string(min) + ".." + std::to_string(max));
    return max;
  }
  std::int32_t variable(std::int32_t id) override {
    ++variable_reads;
    // Uses find so that reading an unset variable answers 0 without adding it to the map.
    const auto found = variables.find(id);
    return found == variables.end() ? 0 : found->second;
  }
  void set_variable(std::int32_t id, std::int32_t value) override {
    calls.push_back("v" + std::to_string(id) + "=" + std::to_string(value));
    variables[id] = value;
  }
  bool switch_value(std::int32_t id) override { return switches[id]; }
  void set_switch(std::int32_t id, bool value) override {
    calls.push_back("s" + std::to_string(id) + "=" + (value ? "on" : "off"));
    switches[id] = value;
  }
  // The notices go into the same list as the writes, so a test can see that each notice comes
  // before its write.
  void notify_variable_changed(std::int32_t id) override { calls.push_back("notify v" + std::to_string(id)); }
  void notify_switch_changed(std::int32_t id) override { calls.push_back("notify s" + std::to_string(id)); }
  // Ten times the id here and the id itself below, so that the two item modes cannot be mistaken
  // for each other: item 3 gives 30 held and 3 worn.
  std::int32_t item_count(std::int32_t item_id) override { return item_id * 10; }
  std::int32_t item_equipped_count(std::int32_t item_id) override { return item_id; }
  std::int32_t actor_attribute(std::int32_t kind, std::int32_t actor_id) override {
    calls.push_back("actor " + std::to_string(kind));
    return kind * 1000 + actor_id;
  }
  std::optional<std::int32_t> party_member_at(std::int32_t index) override {
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= party.size()) return std::nullopt;
    return party[static_cast<std::size_t>(index)];
  }
  std::int32_t character_attribute(std::int32_t attribute, std::int32_t id) override { return attribute * 1000 + id; }
  std::int32_t enemy_attribute(std::int32_t kind, std::int32_t index) override { return kind * 1000 + index; }
  std::int32_t evaluate_game_info(std::int32_t kind) override { return 500 + kind; }
};

// The whole result list of the expression at position 0, and where it left
// the position.
struct Evaluated {
  Values values;
  std::uint64_t position = 0;
};

// With the flag off the code is parsed without writes or draws. The position starts at its default
// and is read after the call, so it tells how many bytes were consumed.
Evaluated evaluate(const Code& code, ExpressionHost& host, bool flag = true) {
  maniac::ExpressionContext context{.bytes = code, .host = host, .evaluate = flag};
  Evaluated out;
  const auto values = maniac::evaluate_maniac_expression(context);
  out.values.assign(values.begin(), values.end());
  out.position = context.position;
  return out;
}

// The whole list is compared, so an expression without values, {}, is told apart from one that
// yields a single 0.
struct ValueCase {
  std::string name;
  Code code;
  Values expected;
};

TEST(ManiacExpression, Operations) {
  // Literals put the low byte first, so 0x34, 0x12 is 0x1234. Add, sub and mul saturate, while
  // negate and abs wrap and leave the lowest value as it is. Division by 0 keeps the dividend, and
  // -7 / 2 drops the fraction to give -3. Shifts use the low five bits of the count, so 1 << 33 is
  // 1 << 1 = 2, and a right shift fills with zeros: -1 >> 28 is 15. The mul-div row keeps the low
  // 32 bits of 10000000000, which is 1410065408.
  const std::vector<ValueCase> cases = {
      {"empty bytes", {}, {0}},
      {"opcode 0", {0}, {0}},
      {"invalid opcode 255", {255}, {0}},
      {"opcode 7 is invalid", {7, 1, 5}, {0}},
      {"byte literals are unsigned", {1, 200}, {200}},
      {"opcode 4 as 1", {4, 200}, {200}},
      {"word literal", {2, 0x34, 0x12}, {0x1234}},
      {"opcode 5 as 2", {5, 0xFF, 0xFF}, {65535}},
      {"int literal -1", {3, 255, 255, 255, 255}, {-1}},
      {"opcode 6 as 3", {6, 1, 0, 0, 0}, {1}},
      {"truncated byte literal", {1}, {0}},
      {"truncated word literal", {2, 5}, {0}},
      {"truncated int literal", {3, 1, 2, 3}, {0}},
      {"list with count 0", {op::kList, 0}, {}},
      {"list without count", {op::kList}, {}},
      {"list of three", list({num(1), num(2), num(3)}), {1, 2, 3}},
      {"count byte 130 takes four bytes", long_list(3, {num(4), num(5), num(6)}), {4, 5, 6}},
      {"four-byte count truncated", {op::kList, 130, 3, 0}, {}},
      {"negative four-byte count", long_list(-2, {num(4)}), {}},
      {"list joins lists", list({apply(op::kRange, {num(1), num(2)}), num(9)}), {1, 2, 9}},
      {"list running past the end adds zeros", long_list(4, {num(8)}), {8, 0, 0, 0}},
      {"negate", apply(op::kNeg, {num(5)}), {-5}},
      {"negate the lowest wraps", apply(op::kNeg, {num(kMin)}), {kMin}},
      {"not 0", apply(op::kNot, {num(0)}), {1}},
      {"not 3", apply(op::kNot, {num(3)}), {0}},
      {"complement", apply(op::kComplement, {num(0)}), {-1}},
      {"add saturates", apply(op::kAdd, {num(kMax), num(1)}), {kMax}},
      {"sub saturates", apply(op::kSub, {num(kMin), num(1)}), {kMin}},
      {"mul saturates", apply(op::kMul, {num(65536), num(65536)}), {kMax}},
      {"mul", apply(op::kMul, {num(-6), num(7)}), {-42}},
      {"7 / 0", apply(op::kDiv, {num(7), num(0)}), {7}},
      {"lowest / -1", apply(op::kDiv, {num(kMin), num(-1)}), {kMin}},
      {"-7 / 2", apply(op::kDiv, {num(-7), num(2)}), {-3}},
      {"-7 % 2", apply(op::kMod, {num(-7), num(2)}), {-1}},
      {"% 0", apply(op::kMod, {num(5), num(0)}), {0}},
      {"% -1", apply(op::kMod, {num(kMin), num(-1)}), {0}},
      {"or and xor", apply(op::kXor, {apply(op::kOr, {num(12), num(3)}), apply(op::kAnd, {num(6), num(3)})}), {13}},
      {"1 << 33", apply(op::kShl, {num(1), num(33)}), {2}},
      {"-1 >> 28 fills zeros", apply(op::kShr, {num(-1), num(28)}), {15}},
      {"=", apply(op::kEq, {num(3), num(3)}), {1}},
      {">=", apply(op::kGe, {num(-1), num(0)}), {0}},
      {"<=", apply(op::kLe, {num(-1), num(0)}), {1}},
      {">", apply(op::kGt, {num(2), num(1)}), {1}},
      {"<", apply(op::kLt, {num(2), num(1)}), {0}},
      {"!=", apply(op::kNe, {num(2), num(1)}), {1}},
      {"or", apply(op::kLogicalOr, {num(0), num(5)}), {1}},
      {"and", apply(op::kLogicalAnd, {num(4), num(0)}), {0}},
      {"range 3..1", apply(op::kRange, {num(3), num(1)}), {3, 2, 1}},
      {"range 5..5", apply(op::kRange, {num(5), num(5)}), {5}},
      {"index 2", apply(op::kIndex, {list({num(10), num(20), num(30)}), num(2)}), {30}},
      {"index 3", apply(op::kIndex, {list({num(10), num(20), num(30)}), num(3)}), {0}},
      {"index -1", apply(op::kIndex, {list({num(10), num(20), num(30)}), num(-1)}), {0}},
      {"if taken", apply(op::kIf, {num(1), list({num(1), num(2)}), num(3)}), {1, 2}},
      {"if not taken", apply(op::kIf, {num(0), list({num(1), num(2)}), num(3)}), {3}},
      {"variables over a list", apply(op::kVar, {apply(op::kRange, {num(1), num(3)})}), {11, 0, 33}},
      {"switches", apply(op::kSwitch, {list({num(1), num(2)})}), {1, 0}},
      {"variables through variables", apply(op::kVarAt, {num(4)}), {11}},
      {"switches through variables", apply(op::kSwitchAt, {num(4)}), {1}},
      {"random draws between the ordered bounds", call(0, {num(10), num(1)}), {10}},
      {"item count", call(1, {num(3), num(0)}), {30}},
      {"items worn", call(1, {num(3), num(1)}), {3}},
      {"item mode 2", call(1, {num(3), num(2)}), {0}},
      {"character", call(2, {num(10005), num(4)}), {14005}},
      {"actor", call(3, {num(2), num(5)}), {5002}},
      {"party member", call(4, {num(1), num(3)}), {3008}},
      {"no party member there", call(4, {num(2), num(3)}), {0}},
      {"enemy", call(5, {num(1), num(2)}), {2001}},
      {"game info", call(6, {num(3)}), {503}},
      {"power", call(7, {num(3), num(4)}), {81}},
      {"power beyond the range", call(7, {num(2), num(40)}), {kMax}},
      {"power 0 ^ -1", call(7, {num(0), num(-1)}), {kMax}},
      {"root", call(8, {num(16), num(3)}), {12}},
      {"root of a negative", call(8, {num(-16), num(3)}), {-12}},
      {"root of the lowest", call(8, {num(kMin), num(1)}), {-46340}},
      {"sine", call(9, {num(90), num(0), num(1000)}), {1000}},
      {"cosine", call(10, {num(0), num(1), num(100)}), {100}},
      {"atan2", call(11, {num(1), num(1), num(1)}), {45}},
      {"min", call(12, {num(4), num(-4)}), {-4}},
      {"max", call(13, {num(4), num(-4)}), {4}},
      {"abs", call(14, {num(-9)}), {9}},
      {"abs of the lowest", call(14, {num(kMin)}), {kMin}},
      {"clamp", call(15, {num(50), num(20), num(10)}), {20}},
      {"mul-div low bits", call(16, {num(100000), num(100000), num(1)}), {1410065408}},
      {"mul-div by 0", call(16, {num(6), num(7), num(0)}), {42}},
      {"ratio", call(17, {num(1), num(4), num(100)}), {25}},
      {"in range", call(18, {num(5), num(9), num(1)}), {1}},
      {"out of range", call(18, {num(10), num(9), num(1)}), {0}},
      {"lerp", call(19, {num(0), num(100), num(1), num(4)}), {25}},
      {"lerp over 0", call(19, {num(7), num(100), num(1), num(0)}), {7}},
      {"sum", call(20, {num(1), num(3)}), {44}},
      {"sum of nothing", call(20, {num(1), num(0)}), {0}},
      {"minimum", call(21, {num(1), num(3)}), {0}},
      {"maximum", call(22, {num(1), num(3)}), {33}},
      {"ids below 1 read as one 0", call(21, {num(-5), num(7)}), {0}},
      {"ids below 1 add nothing", call(20, {num(-5), num(7)}), {11}},
      {"undefined function reads its arguments", cat({call(40, {num(1), num(2)}), num(9)}), {0}},
      {"argument count with bit 7", {op::kCall, 12, 0x82}, {0}},
      {"truncated call", {op::kCall, 12}, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost host;
    // v1 is 11, v2 is unset, v3 is 33 and v4 is 1. Reading through v4 therefore reaches v1 or
    // switch 1. The folds take a first id and a count: 1 and 3 cover v1 to v3, with the sum 11 + 0
    // + 33 = 44 and the minimum 0. A start of -5 with a count of 7 covers -5 to 1, of which v1
    // alone adds to the sum, 11.
    host.variables = {{1, 11}, {3, 33}, {4, 1}};
    host.switches = {{1, true}};
    EXPECT_EQ(evaluate(c.code, host).values, c.expected);
  }
}

// The position matters because the next expression of a list is read from wherever the last one
// stopped.
TEST(ManiacExpression, PositionsAfterReading) {
  ScriptedHost host;
  // An undefined function reads its arguments; a wrong count reads none,
  // so the arguments' bytes come next.
  const Code undefined = cat({call(40, {num(1), num(2)}), num(9)});
  // The call itself takes three bytes, the opcode, the function and the count, and the two int
  // literals take five each: 3 + 10 = 13. The 9 behind them stays unread.
  EXPECT_EQ(evaluate(undefined, host).position, 13u);
  const Code wrong_count = call(12, {num(1)});
  // One argument where function 12 takes two: reading stops after the three header bytes.
  EXPECT_EQ(evaluate(wrong_count, host).position, 3u);
  // The bad call gives 0, its unread argument is then taken as an expression of its own and gives
  // 1, and the 9 follows.
  EXPECT_EQ(evaluate_maniac_value_list(pack(cat({wrong_count, num(9)})), host), (Values{0, 1, 9}));
  // Truncated literals leave the position at the end.
  EXPECT_EQ(evaluate({2, 5}, host).position, 2u);
  EXPECT_EQ(evaluate({op::kCall, 12}, host).position, 2u);
}

TEST(ManiacExpression, EntryPoints) {
  ScriptedHost host;
  // Without any words a single value is 0 but a list is empty, so a caller can tell no entries
  // from an entry of 0.
  EXPECT_EQ(evaluate_maniac_value({}, host), 0);
  EXPECT_EQ(evaluate_maniac_value_list({}, host), Values{});
  // -1 is four bytes of the invalid opcode 255: the first yields 0.
  EXPECT_EQ(evaluate_maniac_value(std::vector<std::int32_t>{-1}, host), 0);
  // An entry point for a single value takes the first of the expression's values, and 0 if there
  // are none.
  EXPECT_EQ(evaluate_maniac_value(pack({op::kList, 0}), host), 0);
  EXPECT_EQ(evaluate_maniac_value(pack(apply(op::kRange, {num(4), num(9)})), host), 4);
  // The list stops at a 0 byte; an expression with no value adds none.
  const Code entries = cat({num(5), {op::kList, 0}, apply(op::kRange, {num(7), num(9)}), {0}, num(6)});
  // The 5 is kept, the empty list adds nothing, the range 7 to 9 adds its first value, and the 0
  // byte ends the list before the 6.
  EXPECT_EQ(evaluate_maniac_value_list(pack(entries), host), (Values{5, 7}));
  // At least one expression is read, even one that starts with 0.
  EXPECT_EQ(evaluate_maniac_value_list(pack(Code{0}), host), (Values{0}));
}

TEST(ManiacExpression, Assignments) {
  // The result is what the assignment yields as an expression; the calls are what it did to the
  // game. Both are needed, since kind 0 yields values without writing.
  struct Case {
    std::string name;
    Code code;
    Values result;
    std::vector<std::string> calls;
  };
  // The target list sets how many values are written: missing ones become 0 and extra ones are
  // dropped. In a compound assignment a missing operand counts as 0, so adding nothing keeps 10
  // and multiplying by nothing gives 0. The shift by 33 is one by 1, 10 to 20. Kinds 13 and 14 go
  // through a variable: v4 holds 7, so v7 or switch 7 is written. Operands that a logical
  // operation or an if does not need are still parsed, but their assignments make no calls.
  const std::vector<Case> cases = {
      {"[5, 6] into three variables",
       assign(op::kAssign, 8, apply(op::kRange, {num(1), num(3)}), list({num(5), num(6)})),
       {5, 6, 0},
       {"notify v1", "v1=5", "notify v2", "v2=6", "notify v3", "v3=0"}},
      {"[5, 6] into one variable", assign(op::kAssign, 8, num(1), list({num(5), num(6)})), {5}, {"notify v1", "v1=5"}},
      {"switches take the sign",
       assign(op::kAssign, 9, list({num(1), num(2)}), list({num(3), num(-3)})),
       {3, -3},
       {"notify s1", "s1=on", "notify s2", "s2=off"}},
      {"kind 0 writes nothing", assign(op::kAssign, 0, list({num(1), num(2)}), num(5)), {0, 0}, {}},
      {"kind 13 writes the variable it reads",
       assign(op::kAssign, 13, num(4), num(5)),
       {5},
       {"notify v7", "v7=5"}},
      {"kind 14", assign(op::kAssign, 14, num(4), num(1)), {1}, {"notify s7", "s7=on"}},
      {"compound add", assign(op::kAddAssign, 8, num(1), num(5)), {15}, {"notify v1", "v1=15"}},
      {"compound add of nothing keeps",
       assign(op::kAddAssign, 8, list({num(1), num(2)}), {op::kList, 0}),
       {10, 20},
       {"notify v1", "v1=10", "notify v2", "v2=20"}},
      {"compound mul of nothing clears",
       assign(op::kMulAssign, 8, list({num(1), num(2)}), {op::kList, 0}),
       {0, 0},
       {"notify v1", "v1=0", "notify v2", "v2=0"}},
      {"compound sub per element",
       assign(op::kSubAssign, 8, list({num(1), num(2)}), list({num(1), num(2)})),
       {9, 18},
       {"notify v1", "v1=9", "notify v2", "v2=18"}},
      {"compound div by 0 keeps", assign(38, 8, num(1), num(0)), {10}, {"notify v1", "v1=10"}},
      {"compound mod", assign(39, 8, num(1), num(3)), {1}, {"notify v1", "v1=1"}},
      {"compound or", assign(40, 8, num(1), num(5)), {15}, {"notify v1", "v1=15"}},
      {"compound and of nothing", assign(41, 8, num(1), {op::kList, 0}), {0}, {"notify v1", "v1=0"}},
      {"compound xor", assign(42, 8, num(1), num(3)), {9}, {"notify v1", "v1=9"}},
      {"compound shl by 33", assign(43, 8, num(1), num(33)), {20}, {"notify v1", "v1=20"}},
      {"compound shr", assign(44, 8, num(1), num(1)), {5}, {"notify v1", "v1=5"}},
      {"target at the end", {op::kAssign}, {0}, {}},
      {"or skips its second operand's assignment",
       apply(op::kLogicalOr, {num(1), assign(op::kAssign, 8, num(3), num(9))}),
       {1},
       {}},
      {"and skips too",
       apply(op::kLogicalAnd, {num(0), assign(op::kAssign, 8, num(3), num(9))}),
       {0},
       {}},
      {"and performs when needed",
       apply(op::kLogicalAnd, {num(1), assign(op::kAssign, 8, num(3), num(9))}),
       {1},
       {"notify v3", "v3=9"}},
      {"if performs only the taken branch",
       apply(op::kIf, {num(0), assign(op::kAssign, 8, num(3), num(9)), assign(op::kAssign, 8, num(2), num(8))}),
       {8},
       {"notify v2", "v2=8"}},
      {"operands in order",
       apply(op::kAdd, {assign(op::kAssign, 8, num(2), num(1)), assign(op::kAssign, 8, num(3), num(2))}),
       {3},
       {"notify v2", "v2=1", "notify v3", "v3=2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedHost host;
    // Starting values for the compound rows: v1 is 10, so or with 5 gives 15, xor with 3 gives 9
    // and mod 3 gives 1.
    host.variables = {{1, 10}, {2, 20}, {4, 7}};
    EXPECT_EQ(evaluate(c.code, host).values, c.result);
    // Compares the full call list, which also proves that each notice comes directly before the
    // write it belongs to.
    EXPECT_EQ(host.calls, c.calls);
  }
}

TEST(ManiacExpression, ParsingOnlyWritesAndDrawsNothing) {
  ScriptedHost host;
  host.variables = {{1, 10}};
  // With the flag off an assignment yields its values, a compound one [0];
  // random, lerp and the folds yield 0; reads still happen.
  EXPECT_EQ(evaluate(assign(op::kAssign, 8, num(1), list({num(5), num(6)})), host, false).values, (Values{5, 6}));
  // Carried out, this would give 10 + 5 = 15.
  EXPECT_EQ(evaluate(assign(op::kAddAssign, 8, num(1), num(5)), host, false).values, (Values{0}));
  EXPECT_EQ(evaluate(call(0, {num(10), num(1)}), host, false).values, (Values{0}));
  EXPECT_EQ(evaluate(call(19, {num(0), num(100), num(1), num(4)}), host, false).values, (Values{0}));
  EXPECT_EQ(evaluate(call(20, {num(1), num(1)}), host, false).values, (Values{0}));
  // Parsing still asks the host for a variable, so the real 10 comes back and not 0.
  EXPECT_EQ(evaluate(var(1), host, false).values, (Values{10}));
  // One host served all the expressions above, so this single check covers the assignments and the
  // random draw alike.
  EXPECT_TRUE(host.calls.empty());
}

TEST(ManiacExpression, ManiacKindsNeedManiac) {
  // Kinds above the plain ones ask the host only with Maniac on; the
  // comparison is signed, so -1 always asks.
  for (const bool maniac : {false, true}) {
    SCOPED_TRACE(maniac);
    ScriptedHost host;
    host.maniac = maniac;
    // The scripted host answers kind x 1000 + id: 20001 when it is asked, and 0 when the kind is
    // turned away before the call.
    EXPECT_EQ(evaluate(call(3, {num(1), num(20)}), host).values, (Values{maniac ? 20001 : 0}));
    // -1 x 1000 + 1 = -999, with Maniac on or off.
    EXPECT_EQ(evaluate(call(3, {num(1), num(-1)}), host).values, (Values{-999}));
    // Index 0 is actor 7 of the scripted party, hence 15007.
    EXPECT_EQ(evaluate(call(4, {num(0), num(15)}), host).values, (Values{maniac ? 15007 : 0}));
    EXPECT_EQ(evaluate(call(5, {num(0), num(8)}), host).values, (Values{maniac ? 8000 : 0}));
    EXPECT_EQ(evaluate(call(6, {num(10)}), host).values, (Values{maniac ? 510 : 0}));
  }
}

// Code that would take for ever or all memory ends at once with [0].
TEST(ManiacExpression, CapsEndHostileCodeAtOnce) {
  ScriptedHost host;
  // The range would hold 2^32 values, more than a 32-bit count can express, so its size has to be
  // checked before anything is stored.
  const Evaluated whole_range = evaluate(apply(op::kRange, {num(kMin), num(kMax)}), host);
  EXPECT_EQ(whole_range.values, (Values{0}));
  EXPECT_EQ(evaluate(long_list(kMax), host).values, (Values{0}));
  EXPECT_EQ(evaluate(call(20, {num(1), num(kMax)}), host).values, (Values{0}));
  // The counter runs over all the evaluations so far. The sum over kMax ids has to be refused or
  // cut off early, or its reads would exceed the limit.
  EXPECT_LE(host.variable_reads, static_cast<std::int64_t>(limits::kMaxExpressionValues));
  // Spent, the rest of the bytes is not read.
  const Code after = cat({list({apply(op::kRange, {num(kMin), num(kMax)}), assign(op::kAssign, 8, num(1), num(1))})});
  // Running out inside the first element discards the whole list, not just that element, and the
  // assignment behind it is never reached.
  EXPECT_EQ(evaluate(after, host).values, (Values{0}));
  EXPECT_TRUE(host.calls.empty());
  // 100,000 nested negations: the levels past the depth cap yield 0.
  Code nested(100000, op::kNeg);
  const Code five = num(5);
  nested.insert(nested.end(), five.begin(), five.end());
  const Evaluated deep = evaluate(nested, host);
  // Negating 0 gives 0, so the 0 from the depth cap passes unchanged through the levels above it.
  EXPECT_EQ(deep.values, (Values{0}));
  // The cap still moves past the operators it does not evaluate: the position ends at 100005, the
  // negations and the five bytes of the literal.
  EXPECT_EQ(deep.position, nested.size());
  // Within the caps results are whole: a range of a million values.
  EXPECT_EQ(evaluate(apply(op::kIndex, {apply(op::kRange, {num(1), num(1000000)}), num(999999)}), host).values,
            (Values{1000000}));
}

// The deepest nesting that is evaluated, on a thread of 1 MiB of stack.
void* evaluate_deepest(void* result) {
  // The signature is the one pthread_create asks for; the result goes out through the pointer,
  // since a thread function cannot return a vector.
  ScriptedHost host;
  // One less than the cap, because the literal is a level too: together they use the full depth
  // without passing it.
  Code nested(static_cast<std::size_t>(limits::kMaxExpressionDepth - 1), op::kNeg);
  const Code five = num(5);
  nested.insert(nested.end(), five.begin(), five.end());
  *static_cast<Values*>(result) = evaluate(nested, host).values;
  return nullptr;
}

TEST(ManiacExpression, DeepestNestingFitsASmallStack) {
  Values result;
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // The size has to be in the attributes before the thread is created; a running thread's stack
  // cannot be set this way.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 1024 * 1024), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, evaluate_deepest, &result), 0);
  // The result lives on this function's stack and the thread writes to it, so the thread must be
  // joined before the value is read or goes out of scope.
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
  // 255 negations of 5.
  EXPECT_EQ(result, (Values{-5}));
}

// --- Through the interpreter on the game-state bridge ------------------------

// ControlVars' expression operand: p4 = 21, p5 = the length, the code from p6.
std::vector<std::int32_t> expression_operand(std::vector<std::int32_t> head, const Code& code) {
  // The head must hold exactly the four parameters p0 to p3, or the 21 and the length would land
  // in the wrong places. The length counts packed words, not bytes.
  const auto words = pack(code);
  head.push_back(21);
  head.push_back(static_cast<std::int32_t>(words.size()));
  head.insert(head.end(), words.begin(), words.end());
  return head;
}

TEST(ManiacExpressionCommands, ControlVarsAndConditionalBranch) {
  CoreGame g;
  g.maniac(true);
  // The assignment in the second command replaces this 4 with 5 and yields the new value, so v[2]
  // is 5 + 1 = 6.
  g.set_var(3, 4);
  EventScript s;
  // v[1] = 6 x 7; v[2] = (v[3] := 5) + 1.
  s.ControlVars(expression_operand({0, 1, 1, 0}, apply(op::kMul, {num(6), num(7)})))
      .ControlVars(expression_operand({0, 2, 2, 0}, apply(op::kAdd, {assign(op::kAssign, 8, num(3), num(5)),
                                                                    num(1)})));
  // Target mode 4: the id is the expression at p[p1 + 1 ..], its length at
  // p[p1]; here v[10 + 5] = 99.
  const auto target = pack(apply(op::kAdd, {num(10), num(5)}));
  // p1 is 6, so the length sits at p[6] and the code starts at p[7]; the 99 at p5 is the constant
  // to store.
  std::vector<std::int32_t> by_expression = {4, 6, 0, 0, 0, 99, static_cast<std::int32_t>(target.size())};
  by_expression.insert(by_expression.end(), target.begin(), target.end());
  s.ControlVars(by_expression);
  // ConditionalBranch kind 16: the expression from p6; v[14] = 1 when v[1] = 42.
  std::vector<std::int32_t> condition = {16, 0, 0, 0, 0, 0};
  // Reads v[1], which the first command has set to 42 by then, as the commands run in order.
  const auto test = pack(apply(op::kEq, {var(1), num(42)}));
  condition.insert(condition.end(), test.begin(), test.end());
  // v[14] is written in the taken branch and nowhere else, so a 1 there shows that the condition
  // held.
  s.branch(condition, [](EventScript& then) { then.ControlVars({0, 14, 14, 0, 0, 1}); });
  g.run(s);
  EXPECT_EQ(g.var(1), 42);
  EXPECT_EQ(g.var(2), 6);
  EXPECT_EQ(g.var(3), 5);
  EXPECT_EQ(g.var(15), 99);
  EXPECT_EQ(g.var(14), 1);
}

// Each variable an expression assigns is announced first, so that the map
// can refresh the event pages that watch it.
TEST(ManiacExpressionCommands, AnAssignmentAnnouncesTheVariable) {
  // Uses the fixture's bridge, which logs its calls by name, because the order of notice and write
  // cannot be seen from the final values.
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.push(EventScript().ControlVars(expression_operand({0, 1, 1, 0}, assign(op::kAssign, 8, num(9), num(3)))).build());
  f.update();
  EXPECT_EQ(f.bridge.variables.get(9), 3);
  // The command stores the value of the assignment, so v[1] gets the same 3 as v[9].
  EXPECT_EQ(f.bridge.variables.get(1), 3);
  // The expression's write comes first, and its notice before it.
  const auto& calls = f.bridge.calls;
  // find returns the first match, so the later write to v[1] does not count. If the notice were
  // missing, the search would return the end, which is not before the write, and the test would
  // fail.
  const auto notice = std::ranges::find(calls, std::string_view("notify_variable_changed"));
  const auto write = std::ranges::find(calls, std::string_view("set_variable"));
  EXPECT_TRUE(notice < write);
}

// On the game state: a variable written inside an expression turns on the
// page that watches it.
TEST(ManiacExpressionCommands, AnAssignmentRefreshesTheWatchingPage) {
  CoreGame g;
  g.maniac(true);
  lcf::Map map = test::state_game_map(1, 2);
  // The second page is a copy of the first with one more condition, v[9] against 3, so the active
  // page depends on that variable alone.
  lcf::EventPage watching = map.events[0].pages.at(0);
  watching.condition.flags.variable = true;
  watching.condition.variable_id = 9;
  watching.condition.variable_value = 3;
  map.events[0].pages.push_back(watching);
  ASSERT_TRUE(g.state().new_game(map));
  const std::int32_t event_id = map.events[0].id;
  // Pages are counted from 0 here. v[9] has not been set yet, so the first page is active.
  ASSERT_EQ(g.state().map.find_event(event_id)->active_page, std::optional<std::size_t>(0));

  // Starting the game may have left a refresh pending. Clearing it means that the refresh below
  // can come from nothing but the assignment.
  g.state().map.need_refresh = false;
  g.run(EventScript().ControlVars(expression_operand({0, 1, 1, 0}, assign(op::kAssign, 8, num(9), num(3)))));
  EXPECT_EQ(g.state().variables.get(9), 3);
  // Without the notice nothing asks for the refresh, which would leave page 1.
  g.state().refresh_event_pages();
  EXPECT_EQ(g.state().map.find_event(event_id)->active_page, std::optional<std::size_t>(1));
}

// The command is fetched and compared but not run, so the test sees exactly what the expression
// list turned into.
TEST(ManiacExpressionCommands, CallCommandBuildsFromAnExpressionList) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.bridge.variables.set(4, 70);
  // Three entries give three parameters: 5, the 70 held by v[4], and 8, since a range adds just
  // its first value.
  const Code entries = cat({num(5), var(4), apply(op::kRange, {num(8), num(9)})});
  // The second parameter becomes the code of the built command, and the packed expressions follow
  // these five numbers.
  std::vector<std::int32_t> parameters = {0x40, 10110, 0, 0, 0};
  const auto words = pack(entries);
  parameters.insert(parameters.end(), words.begin(), words.end());
  // The level 2 and the text "hi" of the calling command carry over to the command that is built.
  const lcf::EventCommand call{static_cast<std::int32_t>(CommandKind::Maniac_CallCommand), 2, "hi", parameters};
  EXPECT_EQ(f.interpreter.fetch_command(f.bridge, call), (lcf::EventCommand{10110, 2, "hi", {5, 70, 8}}));
}

}  // namespace
}  // namespace corvalen::interpreter::testing
