/*
 * Tests the variable store and the arithmetic behind it. variable_op_result computes one operation
 * in 32 bits, and the store then clamps the result to its own range on writing. Ranges grow the
 * store to their last id first and then visit only ids from 1 up to the cap. The tests pin the
 * order of reads, writes and random draws, because operands may lie inside the range being changed
 * and a replayed generator must stay in step.
 */
#include "runtime/values/game_variables.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "lcf/database/system.hpp"
#include "lcf/limits.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Loads the values after the range is set. load_save does not clamp, so a test can start with
// values outside the range.
GameVariables store(std::vector<std::int32_t> values, VariableRange range = {kMin, kMax}) {
  GameVariables variables;
  variables.reset(range);
  variables.load_save(values);
  return variables;
}

std::vector<std::int32_t> values_of(const GameVariables& variables) {
  return {variables.values().begin(), variables.values().end()};
}

TEST(VariableOp, TableOfResults) {
  struct Case {
    VariableOp op;
    std::int32_t v;
    std::int32_t x;
    std::int32_t expected;
  };
  // Add, Sub and Mul stop at the 32-bit ends instead of wrapping. Division by 0 keeps v, but
  // modulo by 0 gives 0. kMin / -1 would be 2147483648, one too many, so it becomes kMax. Shifts
  // use the low five bits of the count: 33 shifts by 1, and 36 shifts by 4, so 256 becomes 16. Shl
  // drops bits pushed out at the top, and Shr fills with zeros, which turns -1 into kMax.
  const Case cases[] = {
      {VariableOp::Set, 5, -7, -7},
      {VariableOp::Add, kMax, 1, kMax},
      {VariableOp::Add, kMin, -1, kMin},
      {VariableOp::Sub, kMin, 1, kMin},
      {VariableOp::Sub, 0, kMin, kMax},
      {VariableOp::Mul, 2000000000, 2, kMax},
      {VariableOp::Mul, -2000000000, 2, kMin},
      {VariableOp::Mul, -2000000000, -2, kMax},
      {VariableOp::Div, 7, 0, 7},
      {VariableOp::Div, kMin, -1, kMax},
      {VariableOp::Div, -7, 2, -3},
      {VariableOp::Mod, 7, 0, 0},
      {VariableOp::Mod, kMin, -1, 0},
      {VariableOp::Mod, -7, 3, -1},
      {VariableOp::Or, 0b1010, 0b0101, 0b1111},
      {VariableOp::And, 0b1110, 0b0111, 0b0110},
      {VariableOp::Xor, 0b1100, 0b1010, 0b0110},
      {VariableOp::Shl, 1, 33, 2},
      {VariableOp::Shl, 0x40000000, 1, kMin},
      {VariableOp::Shl, 3, 31, kMin},
      {VariableOp::Shr, -1, 1, kMax},
      {VariableOp::Shr, 256, 36, 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(variable_op_result(c.op, c.v, c.x), c.expected)
        << "op " << static_cast<int>(c.op) << " v " << c.v << " x " << c.x;
  }
  EXPECT_FALSE(variable_op_from_code(11).has_value());
  EXPECT_FALSE(variable_op_from_code(-1).has_value());
  // 10 is the highest valid code; the codes on either side of the valid span give no operation.
  EXPECT_EQ(variable_op_from_code(10), VariableOp::Shr);
}

TEST(GameVariables, WritesGrowClampAndIgnoreBadIds) {
  GameVariables variables;
  variables.reset({-9999999, 9999999});
  variables.set(0, 5);
  EXPECT_TRUE(variables.values().empty());
  // set returns the value as stored and fills the ids below the new one with 0.
  EXPECT_EQ(variables.set(10, 5), 5);
  EXPECT_EQ(variables.values().size(), 10u);
  EXPECT_EQ(variables.get(9), 0);
  EXPECT_EQ(variables.get(11), 0);
  variables.set(1, 2000000000);
  EXPECT_EQ(variables.get(1), 9999999);
  variables.set(2, 2000000000 / 4000);  // 500000
  // 500000 * 4000 = 2000000000 still fits in 32 bits, so it is the store's range that brings it
  // down to 9999999.
  EXPECT_EQ(variables.mul(2, 4000), 9999999);
  EXPECT_EQ(variables.div(3, 0), 0);
  variables.set(3, -50);
  EXPECT_EQ(variables.div(3, 0), -50);
  EXPECT_EQ(variables.modulo(3, 0), 0);
  // A bad id returns 0 and does not grow the store, which still has ten values after these calls.
  EXPECT_EQ(variables.mul(-1, 3), 0);
  EXPECT_EQ(variables.set(limits::kMaxVariableId + 1, 3), 0);
  EXPECT_EQ(variables.values().size(), 10u);
  EXPECT_EQ(variables.get(limits::kMaxVariableId + 1), 0);
}

TEST(GameVariables, RangesGrowFirstAndVisitOnlyFromIdOne) {
  GameVariables variables = store({});
  // The last id, 3, lies before the first, 5: nothing is added, but the store still grows to three
  // zeros.
  variables.apply_range_const(VariableOp::Add, 5, 3, 1);
  EXPECT_EQ(values_of(variables), (std::vector<std::int32_t>{0, 0, 0}));
  variables.apply_range_const(VariableOp::Set, -4, 2, 9);
  EXPECT_EQ(values_of(variables), (std::vector<std::int32_t>{9, 9, 0}));
  // The sequence starts counting at the first id visited, not at the first id given: id 1 gets 7
  // although the range begins at -3.
  variables.fill_sequence(-3, 2, 7);
  EXPECT_EQ(values_of(variables), (std::vector<std::int32_t>{7, 8, 0}));
  // Counting past kMax wraps round to kMin; it does not stop at the limit as Add does.
  variables.fill_sequence(1, 3, kMax);
  EXPECT_EQ(values_of(variables), (std::vector<std::int32_t>{kMax, kMin, kMin + 1}));
}

TEST(GameVariables, VariableOperandInsideTheRangeIsReadAgainAfterItsWrite) {
  GameVariables variables = store({1, 1, 1, 1, 1});
  // Variable 3 is the operand. Ids 1 to 3 each add its old value 1 and become 2; from then on it
  // holds 2, so ids 4 and 5 become 1 + 2 = 3.
  variables.apply_range_var(VariableOp::Add, 1, 5, 3);
  EXPECT_EQ(values_of(variables), (std::vector<std::int32_t>{2, 2, 2, 3, 3}));

  GameVariables outside = store({1, 1, 1, 4});
  // The operand, id 4, is not in the range 1 to 3, so it stays 4 for each element.
  outside.apply_range_var(VariableOp::Mul, 1, 3, 4);
  EXPECT_EQ(values_of(outside), (std::vector<std::int32_t>{4, 4, 4, 4}));
}

TEST(GameVariables, IndirectOperandRereadsPointerAndTarget) {
  GameVariables variables = store({5, 1, 0});
  // Id 2 is the pointer and first points to id 1. Id 1 becomes 5 + 5 = 10, then id 2 becomes 1 +
  // 10 = 11. Now the pointer leads to id 11, outside the store, so id 3 adds 0.
  variables.apply_range_indirect(VariableOp::Add, 1, 3, 2);
  EXPECT_EQ(values_of(variables), (std::vector<std::int32_t>{10, 11, 0}));

  // A pointer outside the store gives the operand 0 to every element.
  GameVariables outside = store({5, 6});
  outside.apply_range_indirect(VariableOp::Set, 1, 2, 9);
  EXPECT_EQ(values_of(outside), (std::vector<std::int32_t>{0, 0}));
}

TEST(GameVariables, RandomOperandDrawsOncePerVisitedElement) {
  GameVariables variables = store({});
  GameRng rng(7);
  GameRng expected_rng(7);
  // The range covers seven ids, but -2 to 0 are not visited and must not draw. Four draws are
  // left, and the next number of both generators shows that there were no more.
  variables.apply_range_random(VariableOp::Set, -2, 4, 10, 20, rng);
  for (std::int32_t id = 1; id <= 4; ++id) EXPECT_EQ(variables.get(id), expected_rng.range(10, 20));
  EXPECT_EQ(rng.next_u32(), expected_rng.next_u32());
}

TEST(GameVariables, CopiesBehaveAsIfTheSourceWereReadFirst) {
  GameVariables forward = store({10, 20, 30, 40});
  // Ids 2 to 4 take the values from id 1 on. Copying upwards one by one would spread the 10 over
  // all of them, so the result must not depend on the overlap.
  forward.copy_range(2, 4, 1);
  EXPECT_EQ(values_of(forward), (std::vector<std::int32_t>{10, 10, 20, 30}));

  GameVariables backward = store({10, 20, 30, 40});
  backward.copy_range(1, 3, 2);
  EXPECT_EQ(values_of(backward), (std::vector<std::int32_t>{20, 30, 40, 40}));

  // Sources below id 1 read 0.
  GameVariables below = store({1, 2, 3, 4});
  // Ids 2 and 3 read from -1 and 0 and get 0; id 4 reads id 1 and gets 1.
  below.copy_range(2, 4, -1);
  EXPECT_EQ(values_of(below), (std::vector<std::int32_t>{1, 0, 0, 1}));

  // The source end grows the store; values are clamped on the way.
  GameVariables grown = store({-50, 50}, {-10, 10});
  // Ids 3 and 4 take -50 and 50, clamped to -10 and 10. Ids 1 and 2 are only read, so they keep
  // their loaded values.
  grown.copy_range(3, 4, 1);
  EXPECT_EQ(values_of(grown), (std::vector<std::int32_t>{-50, 50, -10, 10}));
}

TEST(GameVariables, SortsAndPairSortsAreStable) {
  GameVariables pairs = store({2, 1, 2, 7, 8, 9});
  // Ids 1 to 3 are the keys and ids 4 to 6 move with them: (2,7), (1,8), (2,9) become (1,8),
  // (2,7), (2,9). The equal keys keep their order.
  pairs.sort_range_pairs(1, 3, 4, true);
  EXPECT_EQ(values_of(pairs), (std::vector<std::int32_t>{1, 2, 2, 8, 7, 9}));

  GameVariables descending = store({2, 1, 3, 7, 8, 9});
  descending.sort_range_pairs(1, 3, 4, false);
  EXPECT_EQ(values_of(descending), (std::vector<std::int32_t>{3, 2, 1, 9, 7, 8}));

  // Ids below 1 read 0 and sort along without being written: the zero of
  // id 0 moves into the range and the -5 leaves it.
  GameVariables below = store({-5, 4, 0, 0, 0});
  // Ids 0, 1 and 2 read 0, -5 and 4, in falling order 4, 0, -5. The 4 falls on id 0 and is not
  // written; ids 1 and 2 get 0 and -5.
  below.sort_range_pairs(0, 2, 3, false);
  EXPECT_EQ(values_of(below), (std::vector<std::int32_t>{0, -5, 0, 0, 0}));

  // Positions whose ids all lie outside the store sort as (0, 0) pairs.
  GameVariables far = store({-5});
  // Four zeros and the -5 are sorted. Upwards, the -5 falls on id -3 and is lost, so id 1 gets 0;
  // downwards, it ends last, on id 1 again.
  far.sort_range_pairs(-3, 1, -3, true);
  EXPECT_EQ(values_of(far), (std::vector<std::int32_t>{0}));
  far = store({-5});
  far.sort_range_pairs(-3, 1, -3, false);
  EXPECT_EQ(values_of(far), (std::vector<std::int32_t>{-5}));

  GameVariables sorted = store({3, -1, kMax, 0}, {-1, 1});
  // Unlike the pair sort, id 0 takes no part here; with its 0 sorted along, the -1 would land on
  // id 0 and be lost. Sorting also moves values without clamping, so 3 and kMax survive the range
  // -1 to 1.
  sorted.sort_range(0, 4, true);
  EXPECT_EQ(values_of(sorted), (std::vector<std::int32_t>{-1, 0, 3, kMax}));
}

TEST(GameVariables, ShufflesDrawOncePerPositionAndKeepTheValues) {
  std::vector<std::int32_t> initial(20);
  for (std::size_t i = 0; i < initial.size(); ++i) initial[i] = static_cast<std::int32_t>(i * 3);
  GameVariables variables = store(initial);
  GameRng rng(99);
  GameRng replay(99);
  variables.shuffle_range(5, 14, rng);
  std::vector<std::int32_t> expected = initial;
  // Replays the shuffle: each position from 5 to 14 in turn swaps with one drawn from the whole
  // range, ten draws in all. Changing this order changes the outcome for a given seed.
  for (std::int32_t j = 5; j <= 14; ++j) std::swap(expected[j - 1], expected[replay.range(5, 14) - 1]);
  EXPECT_EQ(values_of(variables), expected);
  EXPECT_EQ(rng.next_u32(), replay.next_u32());

  GameVariables pairs = store({1, 2, 3, 4, 10, 20, 30, 40});
  GameRng pair_rng(3);
  pairs.shuffle_range_pairs(1, 4, 5, pair_rng);
  // Each partner starts as ten times its key, so the ratio breaks as soon as a pair is split.
  for (std::int32_t id = 1; id <= 4; ++id) EXPECT_EQ(pairs.get(id + 4), pairs.get(id) * 10);
  std::vector<std::int32_t> keys(pairs.values().begin(), pairs.values().begin() + 4);
  // The order depends on the seed; sorting the keys checks only that none was lost or doubled.
  std::ranges::sort(keys);
  EXPECT_EQ(keys, (std::vector<std::int32_t>{1, 2, 3, 4}));
}

TEST(GameVariables, ReverseUsesFirstUnadjusted) {
  GameVariables variables = store({1, 2, 3});
  // The mirror includes id 0: ids 0 and 3 swap, as do 1 and 2. The 3 falls on id 0 and is dropped,
  // and id 3 gets the 0 read there.
  variables.reverse_range(0, 3);
  EXPECT_EQ(values_of(variables), (std::vector<std::int32_t>{2, 1, 0}));
  GameVariables odd = store({1, 2, 3, 4, 5});
  odd.reverse_range(1, 5);
  EXPECT_EQ(values_of(odd), (std::vector<std::int32_t>{5, 4, 3, 2, 1}));
}

TEST(GameVariables, WholeSpanRangesStopAtTheCap) {
  constexpr auto kCap = static_cast<std::size_t>(limits::kMaxVariableId);
  GameVariables variables = store({});
  variables.apply_range_const(VariableOp::Add, kMin, kMax, 1);
  ASSERT_EQ(variables.values().size(), kCap);
  EXPECT_EQ(variables.get(1), 1);
  EXPECT_EQ(variables.get(limits::kMaxVariableId), 1);

  GameRng rng(1);
  GameRng replay(1);
  variables.apply_range_random(VariableOp::Add, kMin, kMax, 0, 1, rng);
  // One draw for each id from 1 to the cap, none for the ids outside.
  for (std::size_t i = 0; i < kCap; ++i) replay.range(0, 1);
  EXPECT_EQ(rng.next_u32(), replay.next_u32());

  // With this start the source of the last id would be kMax + 1, which no longer fits in 32 bits,
  // so offsets between ids need wider arithmetic. These calls must finish without growing the
  // store past the cap.
  variables.copy_range(kMin, kMax, kMin + 1);
  variables.reverse_range(kMin, kMax);
  variables.sort_range_pairs(kMin, kMax, kMin, true);
  variables.shuffle_range_pairs(kMin, kMax, 1, rng);
  variables.shuffle_range(kMin, kMax, rng);
  EXPECT_EQ(variables.values().size(), kCap);

  GameVariables loaded;
  loaded.load_save(std::vector<std::int32_t>(kCap + 5, 4));
  EXPECT_EQ(loaded.values().size(), kCap);
}

TEST(GameVariables, ComputeLimits) {
  struct Case {
    std::int32_t flags;
    std::int32_t maniac;
    std::int32_t db_min;
    std::int32_t db_max;
    std::optional<std::int32_t> limit_max;
    VariableRange expected;
  };
  // A database bound of 0 means that none is given, and the default applies: 999999 or 9999999
  // either way by engine, or the full 32-bit range for maniac 1 and 3. A limit that is set hides
  // the database value even when it is 0: with 500 in the database, a limit of 77 gives 77, while
  // a limit of 0 gives 999999.
  const Case cases[] = {
      {engine_flags::kRpg2003, 2, 0, 0, std::nullopt, {-9999999, 9999999}},
      {engine_flags::kRpg2003, 1, 0, 0, std::nullopt, {kMin, kMax}},
      {engine_flags::kRpg2000, 0, 0, 500, std::nullopt, {-999999, 500}},
      {engine_flags::kRpg2000, 3, -5, 0, std::nullopt, {-5, kMax}},
      {engine_flags::kRpg2000, 0, 0, 500, 0, {-999999, 999999}},
      {engine_flags::kRpg2000, 0, 0, 500, 77, {-999999, 77}},
  };
  for (const Case& c : cases) {
    lcf::System system;
    system.cext_variable_min_value = c.db_min;
    system.cext_variable_max_value = c.db_max;
    EngineLimits limits;
    // Set only when the case has a value, because a limit of 0 and an unset limit give different
    // results.
    if (c.limit_max) limits.set(LimitKind::VariableMax, *c.limit_max);
    EXPECT_EQ(GameVariables::compute_limits(limits, system, c.flags, c.maniac), c.expected)
        << "flags " << c.flags << " maniac " << c.maniac;
  }
}

}  // namespace
}  // namespace corvalen::runtime
