/*
 * Turns three curve parameters into total EXP per level, by one of two formulas, and into the
 * table of level thresholds that actors read. The parameters come from a class or an actor record,
 * and the formula and the caps from the database and the engine settings. Sums saturate at the
 * 32-bit range and are then cut to the highest EXP, so a steep curve flattens out instead of
 * wrapping. The 2003 curve grows by one step per level, whereas the 2000 curve is summed afresh
 * for each entry.
 */
#include "runtime/actors/exp_curve.hpp"

#include <algorithm>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::runtime {

namespace {

// A template because class and actor records share these field names without sharing a type. A
// missing record gives an all-zero curve, for which both formulas total 0 at every level.
template <typename Record>
ExpCurve curve_of(const Record* record) {
  if (record == nullptr) return {};
  return {static_cast<double>(record->exp_base), static_cast<double>(record->exp_inflation),
          static_cast<double>(record->exp_correction)};
}

// Each step adds the standard amount plus the correction, then multiplies the standard by a factor
// that is itself pulled toward 1. With base 20 and no inflation or correction, the steps are 20
// and 30, so two levels cost 50. Each step becomes an integer before it is added, so fractions
// don't build up.
std::int32_t curve_2000(const ExpCurve& curve, std::int32_t levels) {
  std::int32_t total = 0;
  double standard = curve.base;
  double additional = 1.5 + curve.inflation * 0.01;
  const double damping = (static_cast<double>(levels) + 1) * 0.002 + 0.8;
  for (std::int32_t step = 0; step < levels; ++step) {
    total = lcf::saturating_add(total, lcf::saturating_cast<std::int32_t>(curve.correction + standard));
    standard *= additional;
    additional = (additional - 1) * damping + 1;
  }
  return total;
}

// The 2003 curve as a running total: level k's total is level k - 1's plus
// one step, so a whole table takes one pass.
class Curve2003 {
 public:
  explicit Curve2003(const ExpCurve& curve)
      : base_(lcf::saturating_cast<std::int32_t>(curve.base)),
        inflation_(lcf::saturating_cast<std::int32_t>(curve.inflation)),
        correction_(lcf::saturating_cast<std::int32_t>(curve.correction)) {}

  // The total after one more level.
  std::int32_t next() {
    ++levels_;
    total_ = lcf::saturating_add(total_, base_);
    total_ = lcf::saturating_add(total_, lcf::saturating_mul(levels_, inflation_));
    total_ = lcf::saturating_add(total_, correction_);
    return total_;
  }

 private:
  std::int32_t base_;
  std::int32_t inflation_;
  std::int32_t correction_;
  std::int32_t levels_ = 0;
  std::int32_t total_ = 0;
};

std::int32_t curve_2003(const ExpCurve& curve, std::int32_t levels) {
  Curve2003 running(curve);
  std::int32_t total = 0;
  for (std::int32_t k = 1; k <= levels; ++k) total = running.next();
  return total;
}

}  // namespace

ExpCurve exp_curve(std::int32_t actor_id, std::int32_t class_id, const lcf::Database& db) {
  if (class_id > 0) return curve_of(find_record(db.classes, class_id));
  return curve_of(find_record(db.actors, actor_id));
}

ExpFormula exp_formula(const lcf::Database& db, std::int32_t flags) {
  std::int32_t formula = db.system.cext_alternative_exp;
  if (formula <= 0) formula = has_engine_flags(flags, engine_flags::kRpg2000) ? 1 : 2;
  return formula == 1 ? ExpFormula::Rpg2000 : ExpFormula::Rpg2003;
}

std::int32_t highest_exp(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) {
  return resolve_limit(LimitKind::Exp, limits, db.system, flags);
}

std::int32_t curve_exp(const ExpCurve& curve, ExpFormula formula, std::int32_t levels, std::int32_t highest) {
  const std::int32_t total = formula == ExpFormula::Rpg2000 ? curve_2000(curve, levels) : curve_2003(curve, levels);
  return std::min(total, highest);
}

std::int32_t actor_max_level(std::int32_t actor_id, const lcf::Database& db, const EngineLimits& limits,
                             std::int32_t flags) {
  const std::int32_t engine_max = resolve_limit(LimitKind::Level, limits, db.system, flags);
  if (engine_max <= 0) return 1;
  // Used when the actor has no database record. A negative final_level means the actor has no
  // limit of its own and takes the engine's.
  std::int32_t own = 50;
  if (const lcf::Actor* actor = find_record(db.actors, actor_id)) {
    own = actor->final_level < 0 ? engine_max : actor->final_level;
  }
  return std::min({engine_max, std::max(own, 1), corvalen::limits::kMaxActorLevel});
}

void build_exp_table(std::vector<std::int32_t>& table, std::int32_t max_level, const ExpCurve& curve,
                     ExpFormula formula, std::int32_t highest) {
  // New entries start at 0, so entry 0 is 0 in a fresh table. A maximum below 0 gives an empty
  // table and both loops are then skipped.
  table.resize(static_cast<std::size_t>(std::max(max_level, 0)));
  if (formula == ExpFormula::Rpg2003) {
    Curve2003 running(curve);
    // Entry k is the total for k levels gained, which is the EXP at which level k + 1 begins.
    for (std::int32_t k = 1; k < max_level; ++k) table[static_cast<std::size_t>(k)] = std::min(running.next(), highest);
    return;
  }
  for (std::int32_t k = 1; k < max_level; ++k) {
    table[static_cast<std::size_t>(k)] = curve_exp(curve, formula, k, highest);
  }
}

// Mirrors the loops of build_exp_table and has to change with them. For 50 levels it gives 49
// steps on the 2003 curve and 1 + 2 + ... + 49 = 1225 on the 2000 one.
std::int64_t exp_table_steps(std::size_t max_level, ExpFormula formula) {
  const auto levels = static_cast<std::int64_t>(max_level);
  if (levels < 2) return 0;
  return formula == ExpFormula::Rpg2003 ? levels - 1 : levels * (levels - 1) / 2;
}

}  // namespace corvalen::runtime
