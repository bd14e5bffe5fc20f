/*
 * Checks the EXP needed for each level: the two growth formulas, the choice of formula and curve,
 * the caps on EXP and level, and the table built from them. curve_exp gives the total for one
 * number of level steps, and build_exp_table must agree with it at each entry. The maximum level
 * sets the table's length and the highest EXP caps its values, so both caps are tested before the
 * table that relies on them.
 */
#include "runtime/actors/exp_curve.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "runtime/base/engine_rules.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t k2000 = engine_flags::kRpg2000;
constexpr std::int32_t k2003 = engine_flags::kRpg2003;

// The actor and class curves differ by a factor of ten, so the base alone shows which one was
// chosen.
lcf::Database curve_database() {
  lcf::Database db;
  lcf::Actor actor;
  actor.exp_base = 30;
  actor.exp_inflation = 30;
  actor.exp_correction = 0;
  actor.final_level = 20;
  db.actors.push_back(actor);
  lcf::Class job;
  job.exp_base = 300;
  job.exp_inflation = 300;
  job.exp_correction = 0;
  db.classes.push_back(job);
  return db;
}

// In the 2003 formula step k adds base + inflation x k + correction. For 300/300/0 that is 600,
// then 900, in total 1500; a correction of 7 adds 14 over two steps. Levels here counts steps
// above level 1, and a negative count gives 0.
TEST(ExpCurve, BothCurvesFromTheirFirstLevels) {
  struct Case {
    ExpCurve curve;
    ExpFormula formula;
    std::int32_t levels, expected;
  };
  const std::vector<Case> cases = {
      {{30, 30, 0}, ExpFormula::Rpg2000, 0, 0},
      {{30, 30, 0}, ExpFormula::Rpg2000, 1, 30},
      {{30, 30, 0}, ExpFormula::Rpg2000, 2, 84},  // 30 + truncate(30 x 1.8)
      {{300, 300, 0}, ExpFormula::Rpg2003, 1, 600},
      {{300, 300, 0}, ExpFormula::Rpg2003, 2, 1500},
      {{300, 300, 7}, ExpFormula::Rpg2003, 2, 1514},
      {{300, 300, 0}, ExpFormula::Rpg2003, -3, 0},
      // Saturating sums and products, and the highest EXP.
      {{2e9, 2e9, 2e9}, ExpFormula::Rpg2003, 3, 9999999},
      {{1e300, 1e300, 0}, ExpFormula::Rpg2000, 50, 9999999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    EXPECT_EQ(curve_exp(c.curve, c.formula, c.levels, 9999999), c.expected);
  }
  // With the cap at the largest 32-bit value, a sum that wrapped around would show; one step alone
  // is already worth more than 6e9.
  EXPECT_EQ(curve_exp({2e9, 2e9, 2e9}, ExpFormula::Rpg2003, 3, std::numeric_limits<std::int32_t>::max()),
            std::numeric_limits<std::int32_t>::max());
}

TEST(ExpCurve, FormulaAndCurveSelection) {
  lcf::Database db = curve_database();
  EXPECT_EQ(exp_formula(db, k2000), ExpFormula::Rpg2000);
  EXPECT_EQ(exp_formula(db, k2003), ExpFormula::Rpg2003);
  // 1 forces the 2000 formula and 2 the 2003 one, whatever the flags say. The larger value 5 acts
  // like 2.
  db.system.cext_alternative_exp = 1;
  EXPECT_EQ(exp_formula(db, k2003), ExpFormula::Rpg2000);
  db.system.cext_alternative_exp = 2;
  EXPECT_EQ(exp_formula(db, k2000), ExpFormula::Rpg2003);
  db.system.cext_alternative_exp = 5;
  EXPECT_EQ(exp_formula(db, k2000), ExpFormula::Rpg2003);

  // Class 0 means no class, so the actor's own curve is used; class 1 replaces it with the class
  // curve.
  EXPECT_EQ(exp_curve(1, 0, db).base, 30);
  EXPECT_EQ(exp_curve(1, 1, db).base, 300);
  // A class past the table and a missing actor give a flat curve.
  const ExpCurve flat = exp_curve(1, 2, db);
  EXPECT_EQ(flat.base, 0);
  EXPECT_EQ(flat.inflation, 0);
  EXPECT_EQ(curve_exp(flat, ExpFormula::Rpg2003, 40, 9999999), 0);
  EXPECT_EQ(exp_curve(9, 0, db).base, 0);
}

TEST(ExpCurve, HighestExpAndLevel) {
  lcf::Database db = curve_database();
  EngineLimits limits;
  EXPECT_EQ(highest_exp(db, limits, k2000), 999999);
  EXPECT_EQ(highest_exp(db, limits, k2003), 9999999);
  // The database value beats the engine default, and an entry in limits beats both.
  db.system.cext_max_exp = 5000;
  EXPECT_EQ(highest_exp(db, limits, k2003), 5000);
  limits.set(LimitKind::Exp, 77);
  EXPECT_EQ(highest_exp(db, limits, k2003), 77);

  // Only the limits are emptied; the level checks below start from the database and the defaults
  // again.
  limits.clear();
  // The actor's own maximum 20 under an engine maximum of 99, then 10.
  EXPECT_EQ(actor_max_level(1, db, limits, k2003), 20);
  db.system.cext_max_level = 10;
  EXPECT_EQ(actor_max_level(1, db, limits, k2003), 10);
  // -1 on both sides leaves the engine default, 50 or 99 by flags.
  db.system.cext_max_level = -1;
  db.actors[0].final_level = -1;
  EXPECT_EQ(actor_max_level(1, db, limits, k2000), 50);
  EXPECT_EQ(actor_max_level(1, db, limits, k2003), 99);
  // A maximum of 0 is raised to 1, so a level always exists.
  db.actors[0].final_level = 0;
  EXPECT_EQ(actor_max_level(1, db, limits, k2003), 1);
  EXPECT_EQ(actor_max_level(5, db, limits, k2003), 50);  // missing actor
  // The explicit limit reaches missing actors as well: 0 is raised to 1, and 30 lowers their usual
  // 50.
  limits.set(LimitKind::Level, 0);
  EXPECT_EQ(actor_max_level(5, db, limits, k2003), 1);
  limits.set(LimitKind::Level, 30);
  EXPECT_EQ(actor_max_level(5, db, limits, k2003), 30);
}

TEST(ExpCurve, LevelsAskedOfTheDataAreCapped) {
  lcf::Database db = curve_database();
  // The table gets one entry per level, so without the cap these values would ask for about two
  // billion entries of 4 bytes each. The cap must hold for the database value and for the explicit
  // limit alike.
  db.actors[0].final_level = 2147483647;
  db.system.cext_max_level = 2147483647;
  EngineLimits limits;
  EXPECT_EQ(actor_max_level(1, db, limits, k2000), limits::kMaxActorLevel);
  limits.set(LimitKind::Level, 2147483647);
  EXPECT_EQ(actor_max_level(1, db, limits, k2000), limits::kMaxActorLevel);

  std::vector<std::int32_t> table;
  build_exp_table(table, actor_max_level(1, db, limits, k2000), exp_curve(1, 0, db), ExpFormula::Rpg2000,
                  highest_exp(db, limits, k2000));
  EXPECT_EQ(table.size(), static_cast<std::size_t>(limits::kMaxActorLevel));
}

TEST(ExpCurve, TableHoldsTheThresholds) {
  // The old contents are longer than the result, so any entry left over from them would show.
  // Index 0 is level 1 at 0 EXP, and index k holds the threshold of level k + 1.
  std::vector<std::int32_t> table = {0, 5, 5, 5, 5, 5, 5, 5, 5};
  build_exp_table(table, 4, {300, 300, 0}, ExpFormula::Rpg2003, 9999999);
  EXPECT_EQ(table, (std::vector<std::int32_t>{0, 600, 1500, 2700}));
  build_exp_table(table, 1, {300, 300, 0}, ExpFormula::Rpg2003, 9999999);
  EXPECT_EQ(table, (std::vector<std::int32_t>{0}));
}

// The 2003 table is built in one running pass; each entry must still be the
// curve's total for its level, saturation and the cap included.
TEST(ExpCurve, TableEntriesAreTheCurveTotals) {
  // The second curve starts to fall at step 8, where 50 - 56 + 3 = -3. The third overflows upwards
  // and the last runs far below zero, so a running sum must saturate exactly where the direct one
  // does.
  const ExpCurve curves[] = {{300, 300, 0}, {50, -7, 3}, {2e9, 2e9, 2e9}, {-5, 40, -2e9}};
  for (const auto formula : {ExpFormula::Rpg2000, ExpFormula::Rpg2003}) {
    for (const auto& curve : curves) {
      // The second cap is the largest 32-bit value, which keeps the usual EXP cap from hiding a
      // difference between the two sums.
      for (const std::int32_t highest : {9999999, std::numeric_limits<std::int32_t>::max()}) {
        std::vector<std::int32_t> table;
        build_exp_table(table, 120, curve, formula, highest);
        for (std::int32_t k = 1; k < 120; ++k) {
          ASSERT_EQ(table[static_cast<std::size_t>(k)], curve_exp(curve, formula, k, highest)) << k;
        }
      }
    }
  }
}

TEST(ExpCurve, TableStepsGrowWithTheFormula) {
  struct Case {
    std::size_t max_level;
    ExpFormula formula;
    std::int64_t steps;
  };
  // The 2003 table takes one step per level after the first, 98 for 99 levels. The 2000 table
  // starts over for each entry: 1 + 2 + ... + 98 = 4851. Levels 0 and 1 need no steps, and the
  // unsigned 0 must not wrap.
  const Case cases[] = {{0, ExpFormula::Rpg2003, 0},       {1, ExpFormula::Rpg2000, 0},
                        {99, ExpFormula::Rpg2003, 98},     {99, ExpFormula::Rpg2000, 4851},
                        {999, ExpFormula::Rpg2000, 498501}};
  for (const auto& c : cases) EXPECT_EQ(exp_table_steps(c.max_level, c.formula), c.steps) << c.max_level;
}

}  // namespace
}  // namespace corvalen::runtime
