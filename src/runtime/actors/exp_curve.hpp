// The experience rules of the actors: the EXP curve of an actor or its
// class, the highest level and the highest EXP, and the table of level
// thresholds that is derived from them.
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

namespace corvalen::lcf {
struct Database;
}

namespace corvalen::runtime {

class EngineLimits;

// The curve's parameters: of the class when class_id is above 0 (all 0
// for a class id past the table), else of the database actor (all 0 when
// it is missing).
struct ExpCurve {
  double base = 0;
  double inflation = 0;
  double correction = 0;
};

// Which curve formulas apply: the 2000 curve, or the 2003 one.
enum class ExpFormula : std::uint8_t { Rpg2000, Rpg2003 };

ExpCurve exp_curve(std::int32_t actor_id, std::int32_t class_id, const lcf::Database& db);

// The database's alternative formula when above 0 (1 the 2000 curve, any
// other value the 2003 one), else the engine's own.
ExpFormula exp_formula(const lcf::Database& db, std::int32_t flags);

// The highest EXP: the override, else the database's, -1 giving 999999 in
// 2000 mode and 9999999 otherwise.
std::int32_t highest_exp(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);

// Total EXP of the curve for `levels` levels, saturating, at most `highest`.
std::int32_t curve_exp(const ExpCurve& curve, ExpFormula formula, std::int32_t levels, std::int32_t highest);

// The highest level of database actor `actor_id`: the smaller of the
// engine maximum and the actor's own, at least 1 and at most
// limits::kMaxActorLevel.
std::int32_t actor_max_level(std::int32_t actor_id, const lcf::Database& db, const EngineLimits& limits,
                             std::int32_t flags);

// Resizes `table` to `max_level` entries and fills entries 1 onward with
// the curve's totals; entry 0 keeps its value.
void build_exp_table(std::vector<std::int32_t>& table, std::int32_t max_level, const ExpCurve& curve,
                     ExpFormula formula, std::int32_t highest);

// The curve steps build_exp_table takes for a table of `max_level`
// entries: one per level for the 2003 curve, a whole curve per level for
// the 2000 one (its damping depends on the level, so no total is a step
// from the one before). The maximum level comes from game data, so a
// command that builds tables charges these steps to its update's budget.
std::int64_t exp_table_steps(std::size_t max_level, ExpFormula formula);

}  // namespace corvalen::runtime
