/*
 * Works out hit chances, critical rolls and the size of attacks, skills and self-destruction, and
 * removes states that a blow releases. Hit chances pass through the agility rule and then the row
 * penalty; damage starts from the battlers' parameters, is weighed by row and attribute rates, and
 * may be spread at random. Percentages are applied one after another to integers, so their order
 * affects the result. The engine flags and the database choose between the rule variants. The
 * random steps share `game.rng`, so adding or dropping a roll shifts those that follow. No
 * function here changes HP; only the state list and change list passed for release are written.
 */
#include "battle/rules/battle_formulas.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/model/battle_random.hpp"
#include "battle/rules/record_kinds.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battler/battler_rates.hpp"
#include "runtime/config.hpp"

namespace corvalen::battle {
namespace {

// A skill aimed at enemies goes through the agility rule only when its `failure_message` has this
// value.
constexpr std::int32_t kFailureEvaded = 3;
// The front bonus and rear damage are percentages of the damage, while the row evasion is
// subtracted from the hit chance as points.
constexpr std::int32_t kFrontBonus = 125;
constexpr std::int32_t kRearDamage = 75;
constexpr std::int32_t kRowEvasion = 25;
// The row tests rely on this order: conditions below a back attack leave rows as set, a back
// attack swaps them.
constexpr std::int32_t kBackAttack = 2;
constexpr std::int32_t kSurrounded = 3;

// The agility rule of the hit chance, for a hit chance h.
std::int32_t evasion_chance(const runtime::Battler& user, const runtime::Battler& target, WeaponChoice weapon,
                            std::int32_t h, const runtime::GameParts& game) {
  // The miss chance grows with the agility ratio. With h = 90, user agility 50 and target agility
  // 100, the miss of 10 is multiplied by 1.5, leaving 85, or 60 if the target raises evasion. The
  // user's agility is at least 1 because it divides.
  const auto& db = game.database;
  if (user.ignores_evasion(weapon, db)) return h;
  const float user_agility = static_cast<float>(std::max(user.agility(weapon, db, game.engine_limits), 1));
  const float target_agility = static_cast<float>(target.agility(0, db, game.engine_limits));
  const float miss = 100.0f - static_cast<float>(h);
  const float e = 100.0f - miss * ((target_agility / user_agility - 1.0f) * 0.5f + 1.0f);
  std::int32_t chance = lcf::saturating_cast<std::int32_t>(e);
  if (target.raises_evasion(db)) chance = lcf::saturating_sub(chance, 25);
  return chance;
}

// Steps 3 to 5 of the attack rule.
std::int32_t agility_hit_chance(const runtime::Battler& user, const runtime::Battler& target, WeaponChoice weapon,
                                std::int32_t hit, const runtime::GameParts& game) {
  // A target that cannot act yields 100 whatever the incoming hit chance. Otherwise the target's
  // state ratio comes first: a hit of 90 at ratio 50 enters the agility rule as 45.
  if (!target.can_act(game.database)) return 100;
  const std::int32_t h = scaled(hit, target.state_hit_ratio(game.database), 100);
  return evasion_chance(user, target, weapon, h, game);
}

// The row penalty of the hit chance: the target stands in the rear.
bool target_in_rear_for_hit(const runtime::Battler& target, std::int32_t condition) {
  // Enemies have no row of their own, so the battle condition alone decides. `stands_in_rear` is
  // false for them, so this penalty can reach enemies but the rear damage cut cannot.
  if (target.is_enemy()) return condition == kBackAttack || condition == kSurrounded;
  return stands_in_rear(target, condition);
}

const lcf::FlagSet& set_of(const lcf::FlagSet& set) { return set; }
// A borrowed set must not be null: it is dereferenced unchecked.
const lcf::FlagSet& set_of(const lcf::FlagSet* set) { return *set; }

// `apply_attribute_rates` over sets held or borrowed.
template <typename Set>
std::int32_t weigh_attribute_rates(std::int32_t value, const runtime::Battler& target, std::span<const Set> sets,
                                   const runtime::GameParts& game) {
  // Among the attributes in the sets, the highest rate of type 0 and the highest of the other
  // types count. Rates 150 and 50 turn 80 into 120, then 60. If either is negative, only the
  // larger of the two applies.
  const auto& attributes = game.database.attributes;
  constexpr std::int32_t kAbsent = std::numeric_limits<std::int32_t>::min();
  std::int32_t physical = kAbsent;
  std::int32_t magical = kAbsent;
  std::size_t longest = 0;
  for (const Set& set : sets) longest = std::max(longest, set_of(set).size());
  const runtime::BattlerRates rates(target, game.database, game.engine_flags);
  for (std::size_t index = 0; index < longest && index < attributes.size(); ++index) {
    // An attribute found in several sets still counts once.
    if (std::ranges::none_of(sets, [&](const Set& set) { return set_of(set).get(index); })) continue;
    const auto id = static_cast<std::int32_t>(index + 1);
    const std::int32_t rate = runtime::rate_for_rank(attributes[index], rates.effective_attribute_rank(id));
    std::int32_t& best = attributes[index].type == 0 ? physical : magical;
    best = std::max(best, rate);
  }
  // RPG 2000 drops a kind whose best rate is negative, leaving the value as it was. Otherwise a
  // negative rate flips the sign: 80 at -50 becomes -40.
  const std::int32_t threshold = is_rpg2000(game) ? -1 : kAbsent;
  const bool has_physical = physical > threshold;
  const bool has_magical = magical > threshold;
  if (has_physical && has_magical) {
    if (physical < 0 || magical < 0) return scaled(value, std::max(physical, magical), 100);
    return scaled(scaled(value, physical, 100), magical, 100);
  }
  if (has_physical) return scaled(value, physical, 100);
  if (has_magical) return scaled(value, magical, 100);
  return value;
}

}  // namespace

bool is_rpg2000(const runtime::GameParts& game) { return (game.engine_flags & lcf::engine_flags::kRpg2000) != 0; }

bool is_rpg2003(const runtime::GameParts& game) { return (game.engine_flags & lcf::engine_flags::kRpg2003) != 0; }

bool is_updated_release(const runtime::GameParts& game) {
  return (game.engine_flags & lcf::engine_flags::kUpdatedRelease) != 0;
}

// The database can also choose the 2000 layout for a project that does not run under RPG 2000.
bool uses_2000_layout(const runtime::GameParts& game) {
  return is_rpg2000(game) || game.database.system.cext_use_rpg2k_battle_system;
}

// The `stands_in_` functions do not check this themselves; callers must test it before applying a
// row modifier.
bool row_mode(const runtime::GameParts& game) {
  return !uses_2000_layout(game) && !game.database.battlecommands.cext_disable_row_feature;
}

// Under a back attack a front-row actor counts as standing in the rear, and the other way round.
bool stands_in_rear(const runtime::Battler& battler, std::int32_t condition) {
  if (battler.is_enemy()) return false;
  if (condition == kSurrounded) return true;
  return condition < kBackAttack ? battler.is_back_row() : condition == kBackAttack && !battler.is_back_row();
}

// Not the opposite of `stands_in_rear`: when surrounded, an actor is in both, so it strikes with
// the front bonus and takes the reduced rear damage.
bool stands_in_front(const runtime::Battler& battler, std::int32_t condition) {
  if (battler.is_enemy()) return false;
  if (condition == kSurrounded) return true;
  return condition < kBackAttack ? !battler.is_back_row() : condition == kBackAttack && battler.is_back_row();
}

// The row penalty comes last, so it also lowers the 100 of a target that cannot act, to 75.
std::int32_t attack_hit_chance(const runtime::Battler& user, const runtime::Battler& target, WeaponChoice weapon,
                               std::int32_t condition, const runtime::GameParts& game) {
  if (target.avoids_attacks(game.database)) return 0;
  std::int32_t chance = agility_hit_chance(user, target, weapon, user.hit_rate(weapon, game.database), game);
  if (row_mode(game) && target_in_rear_for_hit(target, condition)) chance = lcf::saturating_sub(chance, kRowEvasion);
  return chance;
}

// A `hit` of -1 borrows the user's own hit rate. Skills on allies, and those with another failure
// message, return their hit chance with neither agility nor row applied.
std::int32_t skill_hit_chance(const runtime::Battler& user, const runtime::Battler& target, const lcf::Skill& skill,
                              std::int32_t condition, const runtime::GameParts& game) {
  const std::int32_t hit = skill.hit == -1 ? user.hit_rate(0, game.database) : skill.hit;
  const bool on_enemies = skill.scope <= skill_scope::kAllEnemies;
  if (on_enemies && skill.cext_affected_by_evade_all_physical_attacks && target.avoids_attacks(game.database))
    return 0;
  if (!on_enemies || skill.failure_message != kFailureEvaded) return hit;
  std::int32_t chance = agility_hit_chance(user, target, 0, hit, game);
  if (skill.cext_affected_by_row_modifiers && row_mode(game) && target_in_rear_for_hit(target, condition))
    chance = lcf::saturating_sub(chance, kRowEvasion);
  return chance;
}

// A skill's own chance, unless -1, replaces the user's. The user's is a fraction, so 0.25 becomes
// 25 to match the percent rolls.
std::int32_t critical_chance_of(const runtime::Battler& user, const lcf::Skill* skill, WeaponChoice weapon,
                                const runtime::GameParts& game) {
  if (skill != nullptr && skill->cext_critical_hit_chance != -1) return skill->cext_critical_hit_chance;
  const float probability = user.critical_chance(skill != nullptr ? 0 : weapon, game.database);
  return lcf::saturating_cast<std::int32_t>(probability * 100.0f);
}

bool rolls_critical(const runtime::Battler& user, const runtime::Battler& target, std::int32_t chance,
                    const runtime::GameParts& game) {
  // Rolled before the other tests, so one roll is used even against a target that prevents
  // criticals. Battlers of the same side never land one on each other.
  const bool hit = percent_roll(game.rng) < chance;
  return hit && user.is_enemy() != target.is_enemy() && !target.prevents_critical(game.database);
}

// Attack 200 against defense 80 gives 100 - 20 = 80; the front bonus makes it 100, and at an
// attribute rate of 100 the rear cut leaves 75. The floor of 0 comes before the attributes, so a
// negative rate can still return a negative value.
std::int32_t attack_base_damage(const runtime::Battler& user, const runtime::Battler& target, WeaponChoice weapon,
                                std::int32_t condition, const runtime::GameParts& game) {
  const auto& db = game.database;
  const std::int32_t attack = user.attack(weapon, db, game.engine_limits);
  const std::int32_t defense = target.defense(0, db, game.engine_limits);
  std::int32_t base = std::max(attack / 2 - defense / 4, 0);
  const bool rows = row_mode(game);
  if (rows && stands_in_front(user, condition)) base = scaled(base, kFrontBonus, 100);
  base = apply_attribute_rates(base, target, user.attack_attribute_set_refs(weapon, db).view(), game);
  if (rows && stands_in_rear(target, condition)) base = scaled(base, kRearDamage, 100);
  return base;
}

std::int32_t attack_damage(const runtime::Battler& user, const runtime::Battler& target, WeaponChoice weapon,
                           bool critical, bool charged, std::int32_t condition, const runtime::GameParts& game) {
  std::int32_t base = attack_base_damage(user, target, weapon, condition, game);
  // A critical takes the place of a charge rather than adding to it: a base of 40 becomes 120,
  // charged or not. Defending and the damage limit are not applied here.
  if (critical) base = scaled(base, 3, 1);
  else if (charged) base = scaled(base, 2, 1);
  if (is_updated_release(game) && base <= 0) return base;
  return spread(game.rng, base, 4);
}

std::int32_t skill_effect_value(const runtime::Battler& user, const runtime::Battler& target, const lcf::Skill& skill,
                                std::int32_t condition, const runtime::GameParts& game) {
  const auto& db = game.database;
  const auto& limits = game.engine_limits;
  // Power 20, physical rate 10 and attack 100 give 20 + 50 = 70; a defense of 80 takes off 20,
  // leaving 50. The 64-bit sum cannot overflow before it is cut back to 32 bits.
  std::int64_t value = std::int64_t{skill.power} + scaled(skill.physical_rate, user.attack(0, db, limits), 20) +
                       scaled(skill.magical_rate, user.spirit(0, db, limits), 40);
  if (skill.scope <= skill_scope::kAllEnemies && !skill.ignore_defense) {
    value -= scaled(skill.physical_rate, target.defense(0, db, limits), 40);
    value -= scaled(skill.magical_rate, target.spirit(0, db, limits), 80);
  }
  std::int32_t v = lcf::saturating_cast<std::int32_t>(std::max<std::int64_t>(value, 0));
  const std::span<const lcf::FlagSet> sets(&skill.attribute_effects, 1);
  // RPG 2000 leaves before the row steps.
  if (is_rpg2000(game)) return apply_attribute_rates(v, target, sets, game);
  const bool rows = row_mode(game) && skill.cext_affected_by_row_modifiers;
  if (rows && stands_in_front(user, condition)) v = scaled(v, kFrontBonus, 100);
  v = apply_attribute_rates(v, target, sets, game);
  if (rows && stands_in_rear(target, condition)) v = scaled(v, kRearDamage, 100);
  return v;
}

// Auto-battle passes its emulation flag as `with_variance`, so only then do its skill scores vary
// from call to call.
std::int32_t skill_damage_estimate(const runtime::Battler& user, const runtime::Battler& target,
                                   const lcf::Skill& skill, std::int32_t condition, bool with_variance,
                                   const runtime::GameParts& game) {
  const std::int32_t v = skill_effect_value(user, target, skill, condition, game);
  if (!with_variance || skill.variance < 1 || (v < 1 && is_updated_release(game))) return v;
  return spread(game.rng, v, skill.variance);
}

// Attack 100 against defense 60 gives 70 before the spread. The defend reduction follows, and the
// limit comes last so that it bounds the final figure.
std::int32_t self_destruct_damage(const runtime::Battler& user, const runtime::Battler& target,
                                  const runtime::GameParts& game) {
  const auto& db = game.database;
  const std::int32_t v = lcf::saturating_sub(user.attack(0, db, game.engine_limits),
                                             target.defense(0, db, game.engine_limits) / 2);
  std::int32_t damage = 0;
  if (!(is_updated_release(game) && v < 1)) damage = spread(game.rng, std::max(v, 0), 4);
  damage = apply_defend_reduction(damage, target, game);
  return limit_damage(damage, game);
}

std::int32_t apply_attribute_rates(std::int32_t value, const runtime::Battler& target,
                                   std::span<const lcf::FlagSet> sets, const runtime::GameParts& game) {
  return weigh_attribute_rates(value, target, sets, game);
}

// Takes borrowed sets, so a weapon's attributes can be weighed without copying them; both
// overloads follow the same rules.
std::int32_t apply_attribute_rates(std::int32_t value, const runtime::Battler& target,
                                   std::span<const lcf::FlagSet* const> sets, const runtime::GameParts& game) {
  return weigh_attribute_rates(value, target, sets, game);
}

std::int32_t apply_defend_reduction(std::int32_t value, const runtime::Battler& target,
                                    const runtime::GameParts& game) {
  if (!target.is_defending()) return value;
  const bool strong = target.super_guard();
  const std::int32_t normal_percent = game.game_config.guard_revamp_normal_defense.value;
  const std::int32_t strong_percent = game.game_config.guard_revamp_strong_defense.value;
  // The configured percentages are the share of damage that remains. One left at 0 falls back to
  // the fixed cut: with strong at 30 and normal at 0, 100 becomes 30 for a strong guard and 50 for
  // a normal one.
  if (normal_percent > 0 || strong_percent > 0) {
    if (strong && strong_percent != 0) return scaled(value, strong_percent, 100);
    if (!strong && normal_percent != 0) return scaled(value, normal_percent, 100);
  }
  return strong ? value / 4 : value / 2;
}

std::int32_t limit_damage(std::int32_t value, const runtime::GameParts& game) {
  // Kept at 0 or above because `std::clamp` needs its lower bound not to exceed the upper one.
  // Negative values are bounded as well.
  const std::int32_t limit = std::max(runtime::damage_limit(game.engine_limits, game.database, game.engine_flags), 0);
  return std::clamp(value, -limit, limit);
}

// A release chance of 50 at rate 100 frees the state on a roll of 50 or less. Releases are
// appended to `changes`, whose earlier entries stay.
void release_states_by_damage(runtime::StateList& states, const runtime::KeptStates& kept, std::int32_t rate,
                              std::vector<StateChange>& changes, const runtime::GameParts& game) {
  const auto& table = game.database.states;
  const std::size_t count = std::min(states.size(), table.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (states[index] <= 0) continue;
    const std::int32_t release = table[index].release_by_damage;
    if (release <= 0) continue;
    // Rolled before the kept test, so a kept state uses up a roll too. A state beyond the end of
    // `kept` counts as not kept.
    const std::int32_t roll = release_roll(game.rng);
    const bool is_kept = index < kept.size() && kept[index];
    if (scaled(release, rate, 100) >= roll && !is_kept) {
      states[index] = 0;
      changes.push_back({StateChangeKind::ReleasedByDamage, static_cast<std::uint16_t>(index + 1)});
    }
  }
}

}  // namespace corvalen::battle
