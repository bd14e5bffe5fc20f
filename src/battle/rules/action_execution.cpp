// Carrying an action out on its current target: `execute` rolls the dice
// and records the result, `apply_result` writes it into the battlers.
#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "battle/model/battle_random.hpp"
#include "battle/model/battler_place.hpp"
#include "battle/rules/battle_action.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "battle/rules/record_kinds.hpp"
#include "battle/rules/skill_usage.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/actors/weapon_choice.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battler/battler_rates.hpp"
#include "runtime/battler_records/state_add.hpp"
#include "runtime/config.hpp"
#include "runtime/values/game_switches.hpp"

namespace corvalen::battle {
namespace {

// Selects which hook runs. It equals kHookAttack in number, but that one is a value passed inside
// the hook.
constexpr std::int32_t kHookParameterChange = 4;
constexpr std::int32_t kHookSp = 3;
// The first of a consecutive run: the parameter's index is added, so index 2 reports 6.
constexpr std::int32_t kHookAttack = 4;
constexpr std::uint16_t kDeath = runtime::kDeathState;

// The target's states as execution sees them while it decides, and the
// changes it records.
struct StateWork {
  // A copy, so that later rolls of the same action see earlier changes while the battler itself
  // stays as it was until apply_result.
  runtime::StateList states;
  runtime::KeptStates kept;
  // Taken once at the start; it stays true after death has been cleared from the copy.
  bool target_dead = false;
  // The target's rates, asked for once per state the action may inflict.
  runtime::BattlerRates rates;
  // What adding needs to know of `states`: made at the first add, kept by
  // the adds and dropped whenever a state is cleared.
  std::optional<runtime::StateListSummary> summary;

  bool holds(std::int32_t id) const { return runtime::holds_state(states, id); }
  // The list may be shorter than the state count; an index past its end counts as not kept.
  bool kept_state(std::size_t index) const { return index < kept.size() && kept[index]; }
};

StateWork state_work(const runtime::Battler& target, const runtime::GameParts& game) {
  return {target.states(), target.equipment_states(game.database, game.engine_flags), target.is_dead(),
          runtime::BattlerRates(target, game.database, game.engine_flags), std::nullopt};
}

void release_in_copy(StateWork& work, std::int32_t rate, ActionResult& result, const runtime::GameParts& game) {
  release_states_by_damage(work.states, work.kept, rate, result.state_changes, game);
  work.summary.reset();
}

void push_state_change(ActionResult& result, StateChangeKind kind, std::size_t index, const StateWork& work) {
  result.state_changes.push_back({kind, static_cast<std::uint16_t>(index + 1)});
  // Requires the target to have been dead when the action began, so lifting a death added during
  // the same action is not a revival.
  if (kind == StateChangeKind::Removed && index + 1 == kDeath && work.target_dead) result.death_removed = true;
}

// Clears a held, unkept state in the working copy and records it.
void remove_in_copy(ActionResult& result, StateWork& work, std::size_t index) {
  if (!work.holds(static_cast<std::int32_t>(index + 1)) || work.kept_state(index)) return;
  work.states[index] = 0;
  work.summary.reset();
  push_state_change(result, StateChangeKind::Removed, index, work);
}

// Adds a state to the working copy (forced) and records it when added.
bool inflict_in_copy(ActionResult& result, StateWork& work, std::size_t index, const runtime::GameParts& game) {
  // The add can be refused; nothing is then recorded, and the caller learns of it from the false.
  if (!runtime::add_state_to_list(static_cast<std::int32_t>(index + 1), work.states, work.kept, true,
                                  game.database.states, work.summary))
    return false;
  push_state_change(result, StateChangeKind::Inflicted, index, work);
  return true;
}

bool state_roll(std::int32_t chance, const StateWork& work, std::size_t index, runtime::GameRng& rng) {
  const std::int32_t rate = work.rates.state_rate(static_cast<std::int32_t>(index + 1));
  // The draw is made whatever the chance is. A chance of 50 at a rate of 60 leaves 30, so rolls 0
  // to 29 succeed.
  return percent_roll(rng) < scaled(chance, rate, 100);
}

void enemy_attack_states(const runtime::GameEnemy& enemy, ActionResult& result, StateWork& work,
                         const runtime::GameParts& game) {
  const lcf::Enemy* record = enemy.record(game.database);
  // A chance below 1 leaves before the loop, so such an enemy uses up no random numbers here.
  if (record == nullptr || record->cext_state_chance < 1) return;
  // The record's set and the state table can differ in length; the shorter one bounds the loop.
  const std::size_t count = std::min(record->cext_state_set.size(), game.database.states.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (!record->cext_state_set.get(index)) continue;
    // The roll comes before the held check, so a state the target already has still costs a draw.
    // Swapping the two would shift all later rolls.
    if (state_roll(record->cext_state_chance, work, index, game.rng) &&
        !work.holds(static_cast<std::int32_t>(index + 1)))
      inflict_in_copy(result, work, index, game);
  }
}

// The highest state chance among `weapons` that carry state `index` + 1;
// 0 when none does.
std::int32_t best_state_chance(std::span<const lcf::Item* const> weapons, std::size_t index) {
  std::int32_t best = 0;
  for (const lcf::Item* item : weapons)
    if (item->state_set.get(index)) best = std::max(best, item->state_chance);
  return best;
}

void weapon_attack_states(const runtime::GameActor& actor, std::uint8_t weapon, ActionResult& result,
                          StateWork& work, const runtime::GameParts& game) {
  const bool rpg2003 = is_rpg2003(game);
  // The chosen weapons (at most one a slot), parted into those that remove
  // their states (2003 only) and those that inflict them. Per state the
  // removal and the infliction are each tried once, in the order their
  // first weapon is held.
  std::array<const lcf::Item*, 2> removers{};
  std::array<const lcf::Item*, 2> inflicters{};
  std::size_t remover_count = 0;
  std::size_t inflicter_count = 0;
  std::size_t longest = 0;
  bool removal_first = false;
  runtime::for_each_chosen_weapon(actor, weapon, game.database, [&](const lcf::Item& item) {
    // The two arrays together take at most two weapons; a further one would write past the end if
    // both were of one sort.
    if (remover_count + inflicter_count == removers.size()) return;
    const bool removes = rpg2003 && item.reverse_state_effect;
    // Set by the first weapon alone. If it inflicts and the second removes, a state can be
    // inflicted and taken away again by the same hit; in the other order it can be removed and
    // then return.
    if (remover_count + inflicter_count == 0) removal_first = removes;
    if (removes) removers[remover_count++] = &item;
    else inflicters[inflicter_count++] = &item;
    longest = std::max(longest, item.state_set.size());
  });
  const std::span<const lcf::Item* const> removing(removers.data(), remover_count);
  const std::span<const lcf::Item* const> inflicting(inflicters.data(), inflicter_count);
  // The longest set counts, so a state carried by just one of the two weapons is still reached.
  longest = std::min(longest, game.database.states.size());
  for (std::size_t index = 0; index < longest; ++index) {
    const std::int32_t removal = best_state_chance(removing, index);
    const std::int32_t infliction = best_state_chance(inflicting, index);
    const auto remove = [&] {
      // Removal rolls against the bare chance, without the target's rate, and draws even when the
      // state is not held.
      if (removal >= 1 && percent_roll(game.rng) < removal) remove_in_copy(result, work, index);
    };
    const auto inflict = [&] {
      if (infliction >= 1 && state_roll(infliction, work, index, game.rng) &&
          !work.holds(static_cast<std::int32_t>(index + 1)))
        inflict_in_copy(result, work, index, game);
    };
    if (removal_first) remove();
    inflict();
    if (!removal_first) remove();
  }
}

// The payload is used without a null check because execute has already matched it to the kind. A
// miss returns before anything is recorded.
bool execute_attack(BattleAction& action, runtime::Battler& user, runtime::Battler& target, std::int32_t condition,
                    const runtime::GameParts& game) {
  ActionResult& result = action.result;
  const std::uint8_t weapon = action.weapon_choice();
  // Rolls run from 0 to 99, so a chance of 100 hits on every roll and a chance of 0 on none.
  if (percent_roll(game.rng) >= attack_hit_chance(user, target, weapon, condition, game)) return false;
  result.critical = rolls_critical(user, target, critical_chance_of(user, nullptr, weapon, game), game);
  const bool charged = action.payload_as<AttackPayload>()->charged;
  std::int32_t damage = attack_damage(user, target, weapon, result.critical, charged, condition, game);
  // The reduction works on damage that already includes critical and charge, and the limit is
  // applied after it.
  damage = apply_defend_reduction(damage, target, game);
  result.hp = {-limit_damage(damage, game), true, false};
  result.success = true;
  // A blow that takes the last HP decides no states and makes no further draws: 30 HP and a change
  // of -30 leave 0.
  if (std::int64_t{target.hp()} + result.hp.change < 1) return true;
  StateWork work = state_work(target, game);
  // Released before anything is inflicted, so a state caused by this hit cannot be shaken off by
  // its own damage.
  release_in_copy(work, 100, result, game);
  if (const runtime::GameEnemy* enemy = user.as_enemy()) enemy_attack_states(*enemy, result, work, game);
  if (const runtime::GameActor* actor = user.as_actor())
    weapon_attack_states(*actor, weapon, result, work, game);
  return true;
}

// Parameter changes of a skill: attack, defense, spirit, agility.
void skill_parameters(const lcf::Skill& skill, std::int32_t s, std::int32_t chance, bool absorb,
                      const runtime::Battler& target, ActionResult& result, const runtime::GameParts& game) {
  const auto& db = game.database;
  const auto& limits = game.engine_limits;
  const bool affects[4] = {skill.affect_attack, skill.affect_defense, skill.affect_spirit, skill.affect_agility};
  for (std::size_t parameter = 0; parameter < 4; ++parameter) {
    // One draw for each parameter the skill affects, and none for the others.
    if (!affects[parameter] || percent_roll(game.rng) >= chance) continue;
    std::int32_t change = 0;
    switch (static_cast<BattleParameter>(parameter)) {
      case BattleParameter::Attack: change = target.attack_modifier_headroom(s, db, limits); break;
      case BattleParameter::Defense: change = target.defense_modifier_headroom(s, db, limits); break;
      case BattleParameter::Spirit: change = target.spirit_modifier_headroom(s, db, limits); break;
      case BattleParameter::Agility: change = target.agility_modifier_headroom(s, db, limits); break;
    }
    // A modifier with no room left yields 0, which neither records a change nor makes the skill a
    // success.
    if (change == 0) continue;
    result.parameters[parameter] = {change, true, absorb && skill.cext_enable_stat_absorbing};
    result.success = true;
  }
}

// Returns true when death was inflicted outside removal mode.
bool skill_states(const lcf::Skill& skill, bool positive, std::int32_t chance, ActionResult& result,
                  StateWork& work, const runtime::GameParts& game) {
  // A state chance of -1 means that the skill's general hit chance is used.
  const std::int32_t chance_s = skill.cext_state_hit == -1 ? chance : skill.cext_state_hit;
  // In 2000 games helpful skills remove states and harmful ones inflict them. Elsewhere the
  // reverse flag swaps the two, so a positive reversed skill inflicts.
  const bool removal = is_rpg2000(game) ? positive : positive != skill.reverse_state_effect;
  const std::size_t count = std::min(skill.state_effects.size(), game.database.states.size());
  bool death_inflicted = false;
  for (std::size_t index = 0; index < count; ++index) {
    if (!skill.state_effects.get(index)) continue;
    const auto id = static_cast<std::int32_t>(index + 1);
    if (removal) {
      // Rolled before the held check, so an absent state costs a draw too. A state kept by
      // equipment counts as a success, though remove_in_copy leaves it in place.
      if (percent_roll(game.rng) < chance_s && work.holds(id)) {
        result.success = true;
        remove_in_copy(result, work, index);
      }
    } else if (work.holds(id)) {
      // A state already held needs no roll and still makes the skill a success, so it does not
      // pass for a miss.
      push_state_change(result, StateChangeKind::AlreadyHeld, index, work);
      result.success = true;
    } else if (percent_roll(game.rng) < chance_s &&
               percent_roll(game.rng) < work.rates.state_rate(id)) {
      if (inflict_in_copy(result, work, index, game)) {
        result.success = true;
        death_inflicted = death_inflicted || id == runtime::kDeathState;
      }
    }
  }
  // Tells execute_skill to stop before the attribute shifts.
  return !removal && death_inflicted;
}

void skill_attribute_shifts(const lcf::Skill& skill, bool positive, std::int32_t chance,
                            const runtime::Battler& target, ActionResult& result, const runtime::GameParts& game) {
  const std::int32_t chance_a = skill.cext_attribute_hit == -1 ? chance : skill.cext_attribute_hit;
  const std::int32_t step = positive ? 1 : -1;
  // Immunity is checked before the loop, so an immune target costs no draws.
  if (!positive && target.immune_to_attribute_downshifts(game.database)) return;
  const auto& shifts = target.battler_data().attribute_shifts;
  const std::size_t count = std::min(skill.attribute_effects.size(), game.database.attributes.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (!skill.attribute_effects.get(index)) continue;
    const std::int32_t shift = index < shifts.size() ? shifts[index] : 0;
    // At the limit in the step's direction nothing can change, and no draw is made: a shift of 1
    // raised again clamps back to 1.
    if (std::clamp(shift + step, -1, 1) == shift) continue;
    if (percent_roll(game.rng) < chance_a) {
      // Records the step, not the new value; apply_result adds it to the shift held at that time.
      result.attribute_shifts.push_back({static_cast<std::int16_t>(index + 1), static_cast<std::int16_t>(step)});
      result.success = true;
    }
  }
}

// Decides in a fixed order: critical, amount, HP, SP, parameters, states, attributes. Later stages
// depend on earlier ones through the result and the working states, and every draw depends on the
// order of those before it.
bool execute_skill(BattleAction& action, runtime::Battler& user, runtime::Battler& target, std::int32_t condition,
                   const runtime::GameParts& game) {
  ActionResult& result = action.result;
  const lcf::Skill& skill = action.payload_as<SkillPayload>()->skill;
  if (skill.type == skill_type::kSwitch) {
    result.switch_id = skill.switch_id;
    result.success = true;
    return true;
  }
  // Success is all that is recorded; no roll is made and neither battler is affected.
  if (skill.type == skill_type::kTeleport || skill.type == skill_type::kEscape) {
    result.success = true;
    return true;
  }
  const bool positive = skill.scope > 1;
  result.positive = positive;
  const std::int32_t chance = skill_hit_chance(user, target, skill, condition, game);
  result.critical = rolls_critical(user, target, critical_chance_of(user, &skill, 0, game), game);
  std::int32_t v = skill_effect_value(user, target, skill, condition, game);
  // A critical triples the value before the spread. A value of 40 becomes 120, and a variance of 4
  // then gives a result between 96 and 144.
  v = battle_variance(game.rng, result.critical ? scaled(v, 3, 1) : v, skill.variance, !is_updated_release(game));
  v = limit_damage(v, game);
  // From here on the sign carries the direction: above 0 restores, below 0 harms.
  std::int32_t s = positive ? v : -v;

  StateWork work = state_work(target, game);
  // On a dead target only a helpful skill whose state set includes death goes on.
  if (work.target_dead && !(positive && skill.state_effects.get(kDeath - 1))) return false;
  const bool absorb = skill.absorb_damage && !positive;
  // When user and target are the same battler, the skill's cost comes out of the same HP and SP
  // that the effect changes.
  const bool on_self = action.current_target() == action.source;

  if (skill.affect_hp && percent_roll(game.rng) < chance) {
    const std::int32_t a = positive ? s : apply_defend_reduction(s, target, game);
    const std::int32_t cost = on_self ? skill_hp_cost_of(user, skill, game) : 0;
    // The change that would bring HP to exactly 0 once the cost is counted: 50 HP and a cost of 10
    // give -40.
    const std::int32_t floor = lcf::saturating_sub(cost, target.hp());
    if (absorb || positive) {
      // Draining stops at what the target has, so the user cannot gain more than that. A helpful
      // skill with a negative amount must leave 1 HP, hence one point less: -39 instead of -40.
      const std::int32_t change = absorb ? std::max(a, floor) : std::max(a, lcf::saturating_add(floor, 1));
      if (change != 0) {
        result.hp = {change, true, absorb};
        result.success = true;
      }
    } else {
      // Plain damage is recorded in full, even beyond the target's HP; the cut to 0 happens when
      // it is applied. It is a success even at 0.
      result.hp = {a, true, false};
      result.success = true;
      // States are released by damage only when the target keeps at least 1 HP after damage and
      // cost.
      if (std::int64_t{target.hp()} + a - cost >= 1)
        release_in_copy(work, scaled(skill.physical_rate, 10, 1), result, game);
    }
  }
  // A target killed by the HP part is skipped without a draw, while one that was dead from the
  // start may still gain SP.
  if (skill.affect_sp && (work.target_dead || std::int64_t{target.hp()} + result.hp.change > 0) &&
      percent_roll(game.rng) < chance) {
    const std::int32_t cost = on_self ? skill_sp_cost_of(user, skill, game) : 0;
    const std::int64_t have = std::int64_t{target.sp()} - cost;
    const std::int64_t max_sp = target.max_sp(game.database, game.engine_limits);
    // A drain takes at most what is there. Otherwise the new SP is clamped and the difference
    // recorded: 90 of 100 with +30 gives 10, and 20 with -30 gives -20.
    const std::int64_t change = absorb ? std::max<std::int64_t>(s, -have)
                                       : std::clamp<std::int64_t>(have + s, 0, std::max<std::int64_t>(max_sp, 0)) - have;
    if (change != 0) {
      result.sp = {lcf::saturating_cast<std::int32_t>(change), true, absorb};
      result.success = true;
    }
  }
  bool death_inflicted = false;
  // A harmful skill that was meant to hit HP or SP and did neither ends here as a miss, without
  // rolls for parameters or states.
  if (positive || result.success || (!skill.affect_hp && !skill.affect_sp)) {
    skill_parameters(skill, s, chance, absorb, target, result, game);
    if (any_flag(skill.state_effects)) death_inflicted = skill_states(skill, positive, chance, result, work, game);
  }
  // A revived target needs its HP in the result, because apply_result uses that figure when death
  // is lifted. A skill that does not affect HP reads the amount as a percentage: 30 with a maximum
  // of 200 gives 60.
  if (result.death_removed && s > 0) {
    if (!skill.affect_hp) s = scaled(target.max_hp(game.database, game.engine_limits, game.engine_flags), s, 100);
    result.hp = {s, true, false};
  }
  // A target that has just been killed gets no attribute rolls.
  if (death_inflicted) return true;
  if (skill.affect_attr_defence) skill_attribute_shifts(skill, positive, chance, target, result, game);
  return result.success;
}

// Success is set before the checks, so medicine on an actor who may not use it, or a revival item
// on a living target, succeeds without effect. This function makes no draws.
bool execute_item(BattleAction& action, runtime::Battler& target, const runtime::GameParts& game) {
  ActionResult& result = action.result;
  const lcf::Item& item = action.payload_as<ItemPayload>()->item;
  if (item.type == item_kind::kSwitch) {
    result.switch_id = item.switch_id;
    result.success = true;
    return true;
  }
  if (item.type != item_kind::kMedicine) return false;
  result.positive = true;
  result.success = true;
  if (const runtime::GameActor* actor = target.as_actor();
      actor != nullptr && !actor->is_item_allowed(item.id, game.database, game.engine_flags))
    return true;
  StateWork work = state_work(target, game);
  if (!work.target_dead && item.ko_only) return true;
  const std::size_t count = std::min(item.state_set.size(), game.database.states.size());
  // Must run before the HP part, which asks whether death was among the states removed.
  for (std::size_t index = 0; index < count; ++index)
    if (item.state_set.get(index)) remove_in_copy(result, work, index);
  const auto& db = game.database;
  // A dead target regains HP only when this item also lifts its death; the SP part below has no
  // such condition.
  if ((item.recover_hp != 0 || item.recover_hp_rate != 0) && (!work.target_dead || result.death_removed)) {
    const std::int32_t max_hp = target.max_hp(db, game.engine_limits, game.engine_flags);
    // The fixed and percentage parts add up: 20 plus 10 per cent of 300 gives 50. It may exceed
    // the missing HP, as the maximum is enforced on applying.
    result.hp = {lcf::saturating_add(item.recover_hp, scaled(item.recover_hp_rate, max_hp, 100)), true, false};
  }
  if (item.recover_sp != 0 || item.recover_sp_rate != 0) {
    const std::int32_t max_sp = target.max_sp(db, game.engine_limits);
    result.sp = {lcf::saturating_add(item.recover_sp, scaled(item.recover_sp_rate, max_sp, 100)), true, false};
  }
  return true;
}

// Has no hit roll of its own and succeeds whatever the damage.
bool execute_self_destruct(BattleAction& action, runtime::Battler& user, runtime::Battler& target,
                           const runtime::GameParts& game) {
  ActionResult& result = action.result;
  const std::int32_t damage = self_destruct_damage(user, target, game);
  result.hp = {-damage, true, false};
  if (std::int64_t{target.hp()} - damage >= 1) {
    // A throwaway copy: the release works on it, and only the recorded changes outlive the call.
    runtime::StateList states = target.states();
    release_states_by_damage(states, target.equipment_states(game.database, game.engine_flags), 100,
                             result.state_changes, game);
  }
  result.success = true;
  return true;
}

// Keeps kind and payload in agreement, so the functions above may use the payload pointer
// directly.
bool payload_matches(const BattleAction& action) {
  switch (action.kind) {
    case BattleActionKind::Attack: return action.payload_as<AttackPayload>() != nullptr;
    case BattleActionKind::Skill: return action.payload_as<SkillPayload>() != nullptr;
    case BattleActionKind::Item: return action.payload_as<ItemPayload>() != nullptr;
    case BattleActionKind::SelfDestruct: return action.payload_as<SelfDestructPayload>() != nullptr;
    default: return true;
  }
}

// HP within 0 and the maximum; death at 0. Returns the change made.
std::int32_t change_hp_to(runtime::Battler& battler, std::int64_t wanted, const runtime::GameParts& game) {
  const auto& db = game.database;
  const std::int32_t old = battler.hp();
  // A negative maximum is raised to 0, since clamp needs its bounds in order.
  const std::int64_t max_hp = std::max(battler.max_hp(db, game.engine_limits, game.engine_flags), 0);
  battler.set_hp(static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, max_hp)), db, game.engine_limits,
                 game.engine_flags);
  if (battler.hp() <= 0) battler.add_state(runtime::kDeathState, true, db, game.engine_limits, game.engine_flags);
  // The change after clamping, which absorption relies on: 30 HP and a wanted -20 end at 0 and
  // return -30.
  return battler.hp() - old;
}

// Works as the HP version does, except that reaching 0 has no further consequence.
std::int32_t change_sp_to(runtime::Battler& battler, std::int64_t wanted, const runtime::GameParts& game) {
  const std::int32_t old = battler.sp();
  const std::int64_t max_sp = std::max(battler.max_sp(game.database, game.engine_limits), 0);
  battler.set_sp(static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 0, max_sp)), game.database,
                 game.engine_limits);
  return battler.sp() - old;
}

std::int32_t change_modifier(runtime::Battler& battler, BattleParameter parameter, std::int32_t delta,
                             const runtime::GameParts& game) {
  const auto& db = game.database;
  const auto& limits = game.engine_limits;
  switch (parameter) {
    case BattleParameter::Attack: return battler.change_attack_modifier(delta, db, limits);
    case BattleParameter::Defense: return battler.change_defense_modifier(delta, db, limits);
    case BattleParameter::Spirit: return battler.change_spirit_modifier(delta, db, limits);
    case BattleParameter::Agility: return battler.change_agility_modifier(delta, db, limits);
  }
  return 0;
}

}  // namespace

// Everything returns to its defaults, but the two lists are moved aside, emptied and put back, so
// their memory is reused when an action is executed for one target after another.
void ActionResult::clear() {
  std::vector<StateChange> changes = std::move(state_changes);
  std::vector<AttributeShift> shifts = std::move(attribute_shifts);
  changes.clear();
  shifts.clear();
  *this = {};
  state_changes = std::move(changes);
  attribute_shifts = std::move(shifts);
}

bool BattleAction::execute(std::int32_t condition, const runtime::GameParts& game) {
  // Comes first, so that every early return below leaves an empty result instead of the previous
  // target's.
  result.clear();
  switch (kind) {
    case BattleActionKind::Attack:
    case BattleActionKind::Skill:
    case BattleActionKind::Item:
    case BattleActionKind::SelfDestruct: break;
    // The other kinds roll nothing and succeed even without a current target; their effect is made
    // in apply_result.
    default: result.success = true; return true;
  }
  // The target check has to come before current_target is read below.
  if (!has_current() || !payload_matches(*this)) return false;
  auto user = resolve(source, game);
  auto target = resolve(current_target(), game);
  if (!user || !target) return false;
  switch (kind) {
    case BattleActionKind::Attack: return execute_attack(*this, *user, *target, condition, game);
    case BattleActionKind::Skill: return execute_skill(*this, *user, *target, condition, game);
    case BattleActionKind::Item: return execute_item(*this, *target, game);
    default: return execute_self_destruct(*this, *user, *target, game);
  }
}

// HP is applied before the states, so damage can kill first, and the HP of a revival waits until
// the state loop has lifted death. Absorption uses the change really made, not the one recorded.
void BattleAction::apply_result(const runtime::GameParts& game, const HookContext* hooks) {
  const auto& db = game.database;
  const auto& limits = game.engine_limits;
  const std::int32_t flags = game.engine_flags;
  auto user = resolve(source, game);
  auto target = has_current() ? resolve(current_target(), game) : std::nullopt;

  // The kind's own effect, on the user.
  if (kind == BattleActionKind::Charge && target) target->battler_data_mut().charging = true;
  if (runtime::GameEnemy* enemy = user ? user->as_enemy() : nullptr) {
    auto* destruct = payload_as<SelfDestructPayload>();
    // The flag lets the burst start once: it is cleared here, so applying the same action again
    // for another target does not restart the fade.
    if (kind == BattleActionKind::SelfDestruct && destruct != nullptr && destruct->pending) {
      enemy->battler.hidden = true;
      enemy->countdowns[runtime::GameEnemy::kBurstFade] = runtime::GameEnemy::kEffectFrames;
      destruct->pending = false;
    } else if (kind == BattleActionKind::Escape) {
      enemy->battler.hidden = true;
      enemy->countdowns[runtime::GameEnemy::kDeathFade] = runtime::GameEnemy::kEffectFrames;
    } else if (const auto* transform = payload_as<TransformPayload>(); transform && kind == BattleActionKind::Transform) {
      const bool known = transform->enemy_id >= 1 && static_cast<std::size_t>(transform->enemy_id) <= db.enemies.size();
      // An id outside the database becomes 0 rather than being kept.
      enemy->enemy_id = known ? transform->enemy_id : 0;
      // The new form's maxima hold at once.
      user->set_hp(user->hp(), db, limits, flags);
      user->set_sp(user->sp(), db, limits);
      runtime::BattlerData& data = enemy->battler;
      data.flash_intensity = 31.0;
      // Equal channels make the flash white; at 31 each becomes 248 in the sprite's colour, and so
      // does the intensity.
      data.flash_red = data.flash_green = data.flash_blue = 31;
      data.flash_time = 20;
    }
  }
  // Done before the target check, so the switch is set even when the target no longer resolves.
  if (result.switch_id > 0) game.switches.set(result.switch_id, true);
  if (!target) return;

  const auto hook = [&](std::int32_t kind_value, std::int32_t value) {
    // Hooks need both a context from the caller and the Maniac setting above 0; the changes
    // themselves do not depend on either.
    if (hooks == nullptr || game.game_config.maniac.value <= 0) return;
    const BattlerRef& ref = current_target();
    const auto [x, y] = battler_screen_point(*target, game, true);
    hooks->interpreter.run_maniac_battle_hook(kHookParameterChange,
                                              {ref.is_enemy() ? 1 : 0, hook_index(ref, game), x, y, kind_value, value},
                                              hooks->bridge, hooks->battle);
  };

  // HP.
  if (result.hp.change != 0 && !target->is_dead()) {
    // With 30 HP and a change of -50 the applied change is -30, so an absorbing user gains 30, not
    // 50.
    const std::int32_t applied = change_hp_to(*target, std::int64_t{target->hp()} + result.hp.change, game);
    if (result.hp.absorb && user) {
      if (user->is_enemy()) {
        // A defeated enemy gains nothing from what it absorbed.
        if (!user->is_dead()) change_hp_to(*user, std::int64_t{user->hp()} - applied, game);
      } else {
        user->change_hp(lcf::saturating_sub(0, applied), true, db, limits, flags);
      }
    }
  }
  // SP.
  if (result.sp.change != 0) {
    const std::int32_t applied = change_sp_to(*target, std::int64_t{target->sp()} + result.sp.change, game);
    if (result.sp.absorb && user) change_sp_to(*user, std::int64_t{user->sp()} - applied, game);
    // Reports the change after clamping, which may be 0.
    hook(kHookSp, applied);
  }
  // Battle parameters.
  for (std::size_t parameter = 0; parameter < result.parameters.size(); ++parameter) {
    const ValueChange& change = result.parameters[parameter];
    if (change.change == 0) continue;
    const auto which = static_cast<BattleParameter>(parameter);
    const std::int32_t applied = change_modifier(*target, which, change.change, game);
    // The user receives the opposite of what the target really lost, so a modifier already at its
    // limit gives nothing.
    if (change.absorb && user) change_modifier(*user, which, lcf::saturating_sub(0, applied), game);
    hook(kHookAttack + static_cast<std::int32_t>(parameter), applied);
  }
  // States, in the order they were decided. The adds keep a summary of the
  // list; every other change drops it.
  std::optional<runtime::StateListSummary> summary;
  // The order matters because a state can be released and then inflicted again within one action;
  // replaying it differently would end in another state list.
  for (const StateChange& change : result.state_changes) {
    // Read anew for each change, so the step that lifts death is recognised as the revival.
    const bool was_dead = target->is_dead();
    switch (change.kind) {
      case StateChangeKind::Removed:
      case StateChangeKind::ReleasedByDamage:
        summary.reset();
        if (runtime::GameEnemy* enemy = target->as_enemy()) {
          if (change.state_id >= 1 && change.state_id <= enemy->states.size()) {
            enemy->states[change.state_id - 1u] = 0;
            // The enemy stands up with 1 HP, which the code after the switch counts as part of the
            // recovery.
            if (change.state_id == kDeath) enemy->hp = 1;
          }
        } else {
          target->remove_state(change.state_id, false, db, limits, flags);
        }
        break;
      case StateChangeKind::Inflicted: target->add_state(change.state_id, true, db, limits, flags, summary); break;
      case StateChangeKind::AlreadyHeld: break;
    }
    if (!was_dead || target->is_dead()) continue;
    summary.reset();
    if (target->is_enemy()) {
      // The point already given is taken off: a change of 60 makes 1 + 60 - 1 = 60. With a change
      // of 0 the lower bound keeps the enemy at 1.
      change_hp_to(*target, std::max<std::int64_t>(std::int64_t{target->hp()} + result.hp.change - 1, 1), game);
    } else {
      // The same point is taken off for an actor, so 60 is passed on as 59.
      target->change_hp(lcf::saturating_sub(result.hp.change, 1), false, db, limits, flags);
    }
  }
  // Attribute shifts, each kept within -1..+1.
  auto& shifts = target->battler_data_mut().attribute_shifts;
  for (const AttributeShift& shift : result.attribute_shifts) {
    if (shift.attribute_id < 1 || static_cast<std::size_t>(shift.attribute_id) > db.attributes.size()) continue;
    const auto index = static_cast<std::size_t>(shift.attribute_id - 1);
    // The list may be shorter than the attribute table; it grows just far enough, and the entries
    // added start at 0.
    if (shifts.size() <= index) shifts.resize(index + 1, 0);
    shifts[index] = static_cast<std::int8_t>(std::clamp(shifts[index] + shift.step, -1, 1));
  }
}

}  // namespace corvalen::battle
