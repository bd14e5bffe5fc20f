/*
 * Gives battle code one interface over an actor or an enemy. The constructor points at the HP, SP,
 * states and battle data inside the wrapped object, so changes made here land directly in that
 * object. Queries that differ between the two kinds branch on which pointer is set; state queries
 * and modifier changes run the same code for both. State changes go through the list routines
 * first, and the battler then brings HP, modifiers, charge and guard into line with the new list.
 * HP losses that reach 0 take the same path by adding the death state.
 */
#include "runtime/battler/battler.hpp"

#include <algorithm>
#include <limits>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battler/battler_rates.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/battler_records/state_add.hpp"

namespace corvalen::runtime {

namespace {

// The largest 32-bit value, so an absent limit can go through the same minimum and clamp steps as
// a real one.
constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

// Indexed by the numeric value of Parameter, so the order here must follow that enumeration.
constexpr std::int32_t BattlerData::*kModifiers[] = {&BattlerData::attack_modifier, &BattlerData::defense_modifier,
                                                     &BattlerData::spirit_modifier, &BattlerData::agility_modifier};

// A database limit where -1 means none.
std::int32_t enemy_limit(std::int32_t value) { return value == -1 ? kNoLimit : value; }

}  // namespace

// Nothing is copied or owned: the actor must outlive this object and stay at the same address. HP,
// SP and the state list live in the actor's saved data, so battle changes to them persist there.
Battler::Battler(GameActor& actor)
    : actor_(&actor),
      data_(&actor.battler),
      states_(&actor.saved.status),
      hp_(&actor.saved.current_hp),
      sp_(&actor.saved.current_sp) {}

// The same address rule applies to an enemy, which lives in the troop's vector: rebuilding that
// vector leaves earlier battlers pointing at dead objects.
Battler::Battler(GameEnemy& enemy)
    : enemy_(&enemy), data_(&enemy.battler), states_(&enemy.states), hp_(&enemy.hp), sp_(&enemy.sp) {}

// Actor and enemy ids come from separate tables, so equal ids do not mean the same battler. An
// enemy whose id named no record answers 0.
std::int32_t Battler::id() const { return actor_ != nullptr ? actor_->saved.id : enemy_->enemy_id; }

std::string_view Battler::name(const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->name(db) : enemy_->name(db);
}

std::int32_t Battler::set_hp(std::int32_t value, const lcf::Database& db, const EngineLimits& limits,
                             std::int32_t flags) {
  // The inner maximum keeps the upper bound from falling below 0, since std::clamp requires
  // ordered bounds. Only the number is stored: reaching 0 here does not add the death state, as
  // change_hp does.
  hp_ref() = std::clamp(value, 0, std::max(max_hp(db, limits, flags), 0));
  return hp();
}

std::int32_t Battler::set_sp(std::int32_t value, const lcf::Database& db, const EngineLimits& limits) {
  sp_ref() = std::clamp(value, 0, std::max(max_sp(db, limits), 0));
  return sp();
}

std::int32_t Battler::max_hp_limit(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const {
  // The flags matter for actors only; an enemy's limit comes straight from the database, with -1
  // turned into the largest 32-bit value.
  return actor_ != nullptr ? actor_->max_hp_limit(db, limits, flags) : enemy_limit(db.system.cext_max_enemy_hp);
}

std::int32_t Battler::max_sp_limit(const lcf::Database& db, const EngineLimits& limits) const {
  return actor_ != nullptr ? actor_->max_sp_limit(db, limits) : enemy_limit(db.system.cext_max_enemy_sp);
}

std::int32_t Battler::parameter_limit(const lcf::Database& db, const EngineLimits& limits) const {
  return resolve_limit(LimitKind::BaseParameter, limits, db.system, 0);
}

std::int32_t Battler::battle_parameter_limit(const lcf::Database& db, const EngineLimits& limits) const {
  return resolve_limit(LimitKind::BattleParameter, limits, db.system, 0);
}

std::int32_t Battler::base_max_hp(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const {
  // An enemy's maximum is recomputed from its record on each call, so it is not stored beside the
  // current HP.
  return actor_ != nullptr ? actor_->calc_max_hp(true, db, limits, flags) : enemy_max_hp(enemy_->record(db), db);
}

std::int32_t Battler::base_max_sp(const lcf::Database& db, const EngineLimits& limits) const {
  return actor_ != nullptr ? actor_->calc_max_sp(true, db, limits) : enemy_max_sp(enemy_->record(db), db);
}

// The weapon selects among an actor's weapons and is ignored for enemies, whose value is a single
// record field passed as a member pointer.
std::int32_t Battler::base_parameter(Parameter parameter, std::uint8_t weapon, const lcf::Database& db,
                                     const EngineLimits& limits) const {
  switch (parameter) {
    case Parameter::Attack:
      return actor_ != nullptr ? actor_->calc_attack(weapon, true, true, db, limits)
                               : enemy_->base_parameter(&lcf::Enemy::attack, db, limits);
    case Parameter::Defense:
      return actor_ != nullptr ? actor_->calc_defense(weapon, true, true, db, limits)
                               : enemy_->base_parameter(&lcf::Enemy::defense, db, limits);
    case Parameter::Spirit:
      return actor_ != nullptr ? actor_->calc_spirit(weapon, true, true, db, limits)
                               : enemy_->base_parameter(&lcf::Enemy::spirit, db, limits);
    case Parameter::Agility:
      return actor_ != nullptr ? actor_->calc_agility(weapon, true, true, db, limits)
                               : enemy_->base_parameter(&lcf::Enemy::agility, db, limits);
  }
  // Reached only by a value outside the four enumerators.
  return 1;
}

std::int32_t Battler::base_attack(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const {
  return base_parameter(Parameter::Attack, weapon, db, limits);
}

std::int32_t Battler::base_defense(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const {
  return base_parameter(Parameter::Defense, weapon, db, limits);
}

std::int32_t Battler::base_spirit(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const {
  return base_parameter(Parameter::Spirit, weapon, db, limits);
}

std::int32_t Battler::base_agility(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const {
  return base_parameter(Parameter::Agility, weapon, db, limits);
}

// Battle modifiers cover only the four parameters, so the maximum in battle equals the base
// maximum.
std::int32_t Battler::max_hp(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const {
  return base_max_hp(db, limits, flags);
}

std::int32_t Battler::max_sp(const lcf::Database& db, const EngineLimits& limits) const {
  return base_max_sp(db, limits);
}

bool Battler::is_hp_full(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const {
  return hp() == max_hp(db, limits, flags);
}

bool Battler::is_sp_full(const lcf::Database& db, const EngineLimits& limits) const {
  return sp() == max_sp(db, limits);
}

// Valid for actors only, because the pointer is used without a check.
KeptStates Battler::actor_equipment_states(const lcf::Database& db, std::int32_t flags) const {
  return actor_->equipment_states(db, flags);
}

bool Battler::avoids_attacks(const lcf::Database& db) const { return states_avoid_attacks(states(), db.states); }

std::int32_t Battler::restriction(const lcf::Database& db) const { return state_restriction(states(), db.states); }

const lcf::State* Battler::top_priority_state(const lcf::Database& db) const {
  // The qualifier is needed: inside the class the plain name finds this member function, which
  // hides the free one.
  return runtime::top_priority_state(states(), db.states);
}

bool Battler::can_act(const lcf::Database& db) const { return states_allow_action(states(), db.states); }

bool Battler::can_act_eventually(const lcf::Database& db) const {
  return states_allow_action_eventually(states(), db.states);
}

bool Battler::reflects_magic(const lcf::Database& db) const { return states_reflect_magic(states(), db.states); }

std::int32_t Battler::state_hit_ratio(const lcf::Database& db) const {
  return runtime::state_hit_ratio(states(), db.states);
}

std::int32_t Battler::modifier(Parameter parameter) const {
  return battler_data().*kModifiers[static_cast<std::size_t>(parameter)];
}

std::int32_t Battler::battle_parameter(Parameter parameter, std::uint8_t weapon, const lcf::Database& db,
                                       const EngineLimits& limits) const {
  // Like kModifiers, this table follows the order of Parameter. It picks the flag that tells
  // whether a state acts on the parameter being computed, so the two tables must be changed
  // together.
  static constexpr bool lcf::State::*kAffects[] = {&lcf::State::affect_attack, &lcf::State::affect_defense,
                                                   &lcf::State::affect_spirit, &lcf::State::affect_agility};
  // The stored modifier is kept apart from the base value and combined on each call, so a change
  // of equipment or states shows up at once without any refresh.
  return battle_parameter_value(base_parameter(parameter, weapon, db, limits), modifier(parameter),
                                battle_parameter_limit(db, limits), states(), db.states,
                                kAffects[static_cast<std::size_t>(parameter)]);
}

std::int32_t Battler::attack(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const {
  return battle_parameter(Parameter::Attack, weapon, db, limits);
}

std::int32_t Battler::defense(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const {
  return battle_parameter(Parameter::Defense, weapon, db, limits);
}

std::int32_t Battler::spirit(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const {
  return battle_parameter(Parameter::Spirit, weapon, db, limits);
}

std::int32_t Battler::agility(std::uint8_t weapon, const lcf::Database& db, const EngineLimits& limits) const {
  return battle_parameter(Parameter::Agility, weapon, db, limits);
}

// Attribute ranks do not depend on the engine flags.
std::int32_t Battler::attribute_rank(std::int32_t attribute_id, const lcf::Database& db) const {
  return BattlerRates(*this, db, 0).attribute_rank(attribute_id);
}

std::int32_t Battler::effective_attribute_rank(std::int32_t attribute_id, const lcf::Database& db) const {
  return BattlerRates(*this, db, 0).effective_attribute_rank(attribute_id);
}

// Unlike the two attribute ranks, which pass 0, this forwards the engine flags to the rate
// calculation.
std::int32_t Battler::state_rate(std::int32_t state_id, const lcf::Database& db, std::int32_t flags) const {
  return BattlerRates(*this, db, flags).state_rate(state_id);
}

bool Battler::immune_to_attribute_downshifts(const lcf::Database& db) const {
  // Enemies answer through their record flag, which is false without a record. Actors need a
  // lookup by saved id, and a missing record also answers false.
  if (enemy_ != nullptr) return enemy_->has_flag(&lcf::Enemy::cext_immune_to_attribute_downshifts, db);
  const lcf::Actor* record = find_record(db.actors, actor_->saved.id);
  return record != nullptr && record->cext_immune_to_attribute_downshifts;
}

std::int32_t Battler::hit_rate(std::uint8_t weapon, const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->hit_rate(weapon, db) : enemy_->hit_rate(db);
}

float Battler::critical_chance(std::uint8_t weapon, const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->critical_chance(weapon, db) : enemy_->critical_chance(db);
}

bool Battler::attacks_all(std::uint8_t weapon, const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->attacks_all(weapon, db) : enemy_->has_flag(&lcf::Enemy::cext_attack_all, db);
}

bool Battler::ignores_evasion(std::uint8_t weapon, const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->ignores_evasion(weapon, db)
                           : enemy_->has_flag(&lcf::Enemy::cext_ignore_evasion, db);
}

bool Battler::prevents_critical(const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->prevents_critical(db) : enemy_->has_flag(&lcf::Enemy::cext_prevent_critical, db);
}

bool Battler::raises_evasion(const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->raises_evasion(db) : enemy_->has_flag(&lcf::Enemy::cext_raise_evasion, db);
}

// Enemies have neither this trait nor a row, so both queries are false for them.
bool Battler::super_guard() const { return actor_ != nullptr && actor_->saved.super_guard; }

bool Battler::is_back_row() const { return actor_ != nullptr && actor_->saved.row == 1; }

std::vector<lcf::FlagSet> Battler::attack_attribute_sets(std::uint8_t weapon, const lcf::Database& db) const {
  const AttributeSetRefs refs = attack_attribute_set_refs(weapon, db);
  std::vector<lcf::FlagSet> sets;
  // Copies each set, so the result does not depend on the lifetime of the sets behind the
  // references. Callers that only read can use the reference form and avoid the copies.
  for (const lcf::FlagSet* set : refs.view()) sets.push_back(*set);
  return sets;
}

AttributeSetRefs Battler::attack_attribute_set_refs(std::uint8_t weapon, const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->attack_attribute_sets(weapon, db) : enemy_->attack_attribute_sets(db);
}

std::vector<std::int32_t> Battler::attack_animations(std::uint8_t weapon, const lcf::Database& db) const {
  return actor_ != nullptr ? actor_->attack_animations(weapon, db) : enemy_->attack_animations(db);
}

bool Battler::add_state(std::int32_t state_id, bool in_battle, const lcf::Database& db, const EngineLimits& limits,
                        std::int32_t flags) {
  // Starts with an empty summary for callers that have none to carry between calls.
  std::optional<StateListSummary> summary;
  return add_state(state_id, in_battle, db, limits, flags, summary);
}

bool Battler::add_state(std::int32_t state_id, bool in_battle, const lcf::Database& db, const EngineLimits& /*limits*/,
                        std::int32_t flags, std::optional<StateListSummary>& summary) {
  // A refused state returns before anything else is touched, so false means that HP, modifiers,
  // charge and guard are unchanged.
  if (!add_state_to_list(state_id, states_mut(), equipment_states(db, flags), in_battle, db.states, summary))
    return false;
  BattlerData& data = battler_data_mut();
  // Death wipes the temporary battle values and sets HP to 0 directly. Calling change_hp here
  // instead would be circular, since that method adds this state when HP runs out.
  if (state_id == kDeathState) {
    data.attribute_shifts.clear();
    data.battle_value = 0;
    data.attack_modifier = data.defense_modifier = data.spirit_modifier = data.agility_modifier = 0;
    data.charging = false;
    data.defending = false;
    hp_ref() = 0;
  }
  // The scan only matters when there is a charge or a guard to drop.
  if ((data.charging || data.defending) && state_restriction(states(), db.states) != 0) {
    data.charging = false;
    data.defending = false;
  }
  return true;
}

// The caller must read was_dead before it edits the list, because afterwards the old answer is
// gone. HP becomes 1 only when death was held and no longer is; the minimum keeps it within a
// maximum of 0.
void Battler::revive_if_cleared(bool was_dead, const lcf::Database& db, const EngineLimits& limits,
                                std::int32_t flags) {
  if (was_dead && !holds_state(states(), kDeathState)) hp_ref() = std::min(1, max_hp(db, limits, flags));
}

bool Battler::remove_state(std::int32_t state_id, bool keep_override, const lcf::Database& db,
                           const EngineLimits& limits, std::int32_t flags) {
  const lcf::State* state = find_record(db.states, state_id);
  // The override applies only to a known state of type 0. In that case an empty kept set is
  // passed, so equipment no longer holds the state in place; otherwise the equipment's states are
  // respected.
  const bool ignore_kept = keep_override && state != nullptr && state->type == 0;
  const bool was_dead = holds_state(states(), kDeathState);
  const KeptStates kept = ignore_kept ? KeptStates{} : equipment_states(db, flags);
  // When nothing is removed the death state cannot have been cleared either, so the revival step
  // is skipped.
  if (!remove_state_from_list(state_id, states_mut(), kept, db.states)) return false;
  revive_if_cleared(was_dead, db, limits, flags);
  return true;
}

bool Battler::remove_battle_states(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) {
  const bool was_dead = holds_state(states(), kDeathState);
  const bool removed = remove_battle_states_from_list(states_mut(), equipment_states(db, flags), db.states);
  // Harmless when nothing was removed: death is then still held, or was not held before, and HP
  // stays as it is.
  revive_if_cleared(was_dead, db, limits, flags);
  return removed;
}

bool Battler::remove_all_states(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) {
  // Equipment states are passed as kept here too, so the list need not be empty afterwards.
  const bool was_dead = holds_state(states(), kDeathState);
  const bool removed = remove_all_states_from_list(states_mut(), equipment_states(db, flags), db.states);
  revive_if_cleared(was_dead, db, limits, flags);
  return removed;
}

// Returns the change that took effect, not the one asked for. With 90 HP of 100, a delta of 50
// stores 100 and returns 10. A dead battler is left alone and returns 0, so healing cannot revive;
// that takes removal of the death state.
std::int32_t Battler::change_hp(std::int32_t delta, bool may_kill, const lcf::Database& db,
                                const EngineLimits& limits, std::int32_t flags) {
  if (is_dead()) return 0;
  const std::int32_t old = hp();
  std::int32_t value = lcf::saturating_add(old, delta);
  // A blow that may not kill leaves 1 HP: from 20 HP, a delta of -50 stores 1 and returns -19.
  if (!may_kill && value < 2) value = 1;
  value = value < 0 ? 0 : std::min(value, max_hp(db, limits, flags));
  hp_ref() = value;
  // HP is written before the state is added, and the result below uses the local value, so the
  // side effects of dying do not alter the reported change.
  if (value <= 0) add_state(kDeathState, true, db, limits, flags);
  return lcf::saturating_sub(value, old);
}

// Works for dead battlers too, as there is no death check. With 5 SP, a delta of -8 stores 0 and
// returns -5.
std::int32_t Battler::change_sp(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits) {
  const std::int32_t old = sp();
  const std::int32_t value = lcf::saturating_add(old, delta);
  sp_ref() = value < 0 ? 0 : std::min(value, max_sp(db, limits));
  return lcf::saturating_sub(sp(), old);
}

namespace {

// One state's per-turn change: a percent of the maximum plus a fixed
// amount, as a gain (type 1), a loss (type 0) or nothing.
std::int32_t state_effect(std::int32_t type, std::int32_t maximum, std::int32_t percent, std::int32_t fixed) {
  // A maximum of 250 with 10 percent and a fixed 5 gives 2500 / 100 + 5 = 30, which is +30 as a
  // gain and -30 as a loss. The product wraps in 32 bits, while the addition saturates. An amount
  // below 0 counts as no effect for either type.
  const std::int32_t amount = lcf::saturating_add(lcf::wrapping_mul(maximum, percent) / 100, fixed);
  if (type == 1) return std::max(amount, 0);
  if (type == 0) return amount > 0 ? -amount : 0;
  return 0;
}

}  // namespace

std::int32_t Battler::apply_state_hp_sp_effects(const lcf::Database& db, const EngineLimits& limits,
                                                std::int32_t flags) {
  // Both maxima are taken once, before the loop, so each percentage uses the same base whatever
  // earlier states did to the current values.
  const std::int32_t most_hp = max_hp(db, limits, flags);
  const std::int32_t most_sp = max_sp(db, limits);
  std::int32_t total = 0;
  // The state list and the database table may differ in length; the shorter one bounds the loop so
  // that neither is read past its end.
  const std::size_t count = std::min(states().size(), db.states.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (states()[index] <= 0) continue;
    const lcf::State& state = db.states[index];
    const std::int32_t hp_effect =
        state_effect(state.hp_change_type, most_hp, state.hp_change_max, state.hp_change_val);
    const std::int32_t sp_effect =
        state_effect(state.sp_change_type, most_sp, state.sp_change_max, state.sp_change_val);
    // The lower bound of 1 means that a lasting state wears a battler down without killing it.
    // Clamping happens after each state, so order counts: from 10 HP of 100, a loss of 30 and then
    // a gain of 20 gives 1 and then 21.
    if (!is_dead()) hp_ref() = std::min(std::max(lcf::saturating_add(hp(), hp_effect), 1), most_hp);
    const std::int32_t new_sp = lcf::saturating_add(sp(), sp_effect);
    sp_ref() = new_sp < 0 ? 0 : std::min(new_sp, most_sp);
    // Adds the HP effect before clamping, and even for a dead battler, so the total can differ
    // from the real change: the loss of 30 and gain of 20 above total -10 although HP rose by 11.
    // SP effects are not included.
    total = lcf::saturating_add(total, hp_effect);
  }
  return total;
}

std::vector<std::int16_t> Battler::update_state_turns(const lcf::Database& db, const EngineLimits& limits,
                                                      std::int32_t flags, GameRng& rng) {
  // Read before the turn update, because the update may release the death state and the revival
  // step needs the earlier answer.
  const bool was_dead = holds_state(states(), kDeathState);
  std::vector<std::int16_t> released =
      update_state_turns_in_list(states_mut(), equipment_states(db, flags), db.states, rng);
  revive_if_cleared(was_dead, db, limits, flags);
  return released;
}

// Works out where a modifier would end up without storing it; both the change and the headroom
// methods rely on this, so they agree on the bounds. The base is taken with weapon 0.
std::int32_t Battler::modifier_target(Parameter parameter, std::int32_t delta, const lcf::Database& db,
                                      const EngineLimits& limits) const {
  const std::int32_t base = base_parameter(parameter, 0, db, limits);
  const std::int32_t target = lcf::saturating_add(modifier(parameter), delta);
  // The modifier may lower a parameter by half its base or raise it by the full base. A base of
  // 101 allows -50 to 101, as the halving drops the fraction.
  const std::int32_t lowest = -(base / 2);
  return target < lowest ? lowest : std::min(target, base);
}

std::int32_t Battler::change_modifier(Parameter parameter, std::int32_t delta, const lcf::Database& db,
                                      const EngineLimits& limits) {
  // Read before the write below, since the return value is the distance moved. With base 100 and
  // modifier 80, a delta of 40 stores 100 and returns 20.
  const std::int32_t current = modifier(parameter);
  const std::int32_t target = modifier_target(parameter, delta, db, limits);
  battler_data_mut().*kModifiers[static_cast<std::size_t>(parameter)] = target;
  return lcf::saturating_sub(target, current);
}

// Tells how much of a delta would take effect, which is what the matching change method would
// return, but stores nothing. At the upper bound a further raise yields 0. The other three
// headroom methods work alike.
std::int32_t Battler::attack_modifier_headroom(std::int32_t delta, const lcf::Database& db,
                                               const EngineLimits& limits) const {
  return lcf::saturating_sub(modifier_target(Parameter::Attack, delta, db, limits), modifier(Parameter::Attack));
}

std::int32_t Battler::defense_modifier_headroom(std::int32_t delta, const lcf::Database& db,
                                                const EngineLimits& limits) const {
  return lcf::saturating_sub(modifier_target(Parameter::Defense, delta, db, limits), modifier(Parameter::Defense));
}

std::int32_t Battler::spirit_modifier_headroom(std::int32_t delta, const lcf::Database& db,
                                               const EngineLimits& limits) const {
  return lcf::saturating_sub(modifier_target(Parameter::Spirit, delta, db, limits), modifier(Parameter::Spirit));
}

std::int32_t Battler::agility_modifier_headroom(std::int32_t delta, const lcf::Database& db,
                                                const EngineLimits& limits) const {
  return lcf::saturating_sub(modifier_target(Parameter::Agility, delta, db, limits), modifier(Parameter::Agility));
}

std::int32_t Battler::change_attack_modifier(std::int32_t delta, const lcf::Database& db,
                                             const EngineLimits& limits) {
  return change_modifier(Parameter::Attack, delta, db, limits);
}

std::int32_t Battler::change_defense_modifier(std::int32_t delta, const lcf::Database& db,
                                              const EngineLimits& limits) {
  return change_modifier(Parameter::Defense, delta, db, limits);
}

std::int32_t Battler::change_spirit_modifier(std::int32_t delta, const lcf::Database& db,
                                             const EngineLimits& limits) {
  return change_modifier(Parameter::Spirit, delta, db, limits);
}

std::int32_t Battler::change_agility_modifier(std::int32_t delta, const lcf::Database& db,
                                              const EngineLimits& limits) {
  return change_modifier(Parameter::Agility, delta, db, limits);
}

}  // namespace corvalen::runtime
