// The numbers of a battle: chances to hit and to strike critically, the
// damage of attacks, skills and self-destruction, rows, attribute rates,
// defending, and the states that damage releases. Arithmetic is 32-bit
// with truncating division; products are formed in 64 bits first and
// saturated, so database values near the limits cannot overflow.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "battle/rules/battle_action.hpp"
#include "lcf/arith.hpp"
#include "runtime/battler/battler.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::lcf {
class FlagSet;
}

namespace corvalen::battle {

// Which weapons take part: 0 all, 1 the first, 2 the second.
using WeaponChoice = std::uint8_t;

// value x numerator / denominator, in 64 bits, saturated to 32. Defined
// here because most callers divide by a constant (100, 10), which the
// compiler then turns from a 64-bit division into a multiplication.
inline std::int32_t scaled(std::int64_t value, std::int64_t numerator, std::int64_t denominator) {
  if (denominator == 0) return lcf::saturating_cast<std::int32_t>(value);
  // Both factors fit 32 bits when they come from game values; clamp in
  // case they do not, so the product stays inside 64 bits.
  constexpr std::int64_t kBound = std::int64_t{1} << 32;
  const std::int64_t product = std::clamp(value, -kBound, kBound) * std::clamp(numerator, -kBound, kBound);
  return lcf::saturating_cast<std::int32_t>(product / denominator);
}

bool is_rpg2000(const runtime::GameParts& game);
bool is_rpg2003(const runtime::GameParts& game);
bool is_updated_release(const runtime::GameParts& game);
// The 2000 battle layout: a 2000 game, or one whose database asks for the
// 2000 battle system.
bool uses_2000_layout(const runtime::GameParts& game);
// Rows count: not 2000 mode, not the 2000 layout, not switched off.
bool row_mode(const runtime::GameParts& game);
// Where an actor stands for battle condition c (rows on); enemies stand
// in the front row for both.
bool stands_in_rear(const runtime::Battler& battler, std::int32_t condition);
bool stands_in_front(const runtime::Battler& battler, std::int32_t condition);

std::int32_t attack_hit_chance(const runtime::Battler& user, const runtime::Battler& target, WeaponChoice weapon,
                               std::int32_t condition, const runtime::GameParts& game);
std::int32_t skill_hit_chance(const runtime::Battler& user, const runtime::Battler& target, const lcf::Skill& skill,
                              std::int32_t condition, const runtime::GameParts& game);

// Percent chance of a critical hit: the skill's own, else the user's.
std::int32_t critical_chance_of(const runtime::Battler& user, const lcf::Skill* skill, WeaponChoice weapon,
                                const runtime::GameParts& game);
// Rolls the chance; a critical hit needs opposite sides and a target that
// does not prevent it.
bool rolls_critical(const runtime::Battler& user, const runtime::Battler& target, std::int32_t chance,
                    const runtime::GameParts& game);

std::int32_t attack_damage(const runtime::Battler& user, const runtime::Battler& target, WeaponChoice weapon,
                           bool critical, bool charged, std::int32_t condition, const runtime::GameParts& game);
// The normal attack's damage before critical hits, charge and spread.
std::int32_t attack_base_damage(const runtime::Battler& user, const runtime::Battler& target, WeaponChoice weapon,
                                std::int32_t condition, const runtime::GameParts& game);

// A skill's value before the critical hit and the spread: power, the
// user's and (for enemy scopes) the target's parameters, rows and
// attribute rates.
std::int32_t skill_effect_value(const runtime::Battler& user, const runtime::Battler& target, const lcf::Skill& skill,
                                std::int32_t condition, const runtime::GameParts& game);
// The value for scoring: no critical hit, optionally spread, not clamped.
std::int32_t skill_damage_estimate(const runtime::Battler& user, const runtime::Battler& target,
                                   const lcf::Skill& skill, std::int32_t condition, bool with_variance,
                                   const runtime::GameParts& game);

std::int32_t self_destruct_damage(const runtime::Battler& user, const runtime::Battler& target,
                                  const runtime::GameParts& game);

// The value under the target's rates for the attributes set in `sets`.
std::int32_t apply_attribute_rates(std::int32_t value, const runtime::Battler& target,
                                   std::span<const lcf::FlagSet> sets, const runtime::GameParts& game);
// The same over sets borrowed from the database.
std::int32_t apply_attribute_rates(std::int32_t value, const runtime::Battler& target,
                                   std::span<const lcf::FlagSet* const> sets, const runtime::GameParts& game);

// A defending target takes less: by the GuardRevamp percentages when set,
// else a half (a quarter with super guard).
std::int32_t apply_defend_reduction(std::int32_t value, const runtime::Battler& target,
                                    const runtime::GameParts& game);

// `value` within [-limit, limit] of the game's damage limit (a negative
// limit counts as 0).
std::int32_t limit_damage(std::int32_t value, const runtime::GameParts& game);

// Rolls the release of every held state that damage may release (rate in
// percent of its release chance), working on `states`, of which armour
// keeps `kept`; releases are appended to `changes`.
void release_states_by_damage(runtime::StateList& states, const runtime::KeptStates& kept, std::int32_t rate,
                              std::vector<StateChange>& changes, const runtime::GameParts& game);

}  // namespace corvalen::battle
