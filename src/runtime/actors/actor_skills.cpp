// What an actor may use, what its skills cost, and the effects of items
// and skills used on it outside battle.
#include <algorithm>
#include <limits>
#include <optional>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler/battler.hpp"
#include "runtime/battler/battler_rates.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/values/game_switches.hpp"

namespace corvalen::runtime {

namespace {

// Skill type that acts on a switch instead of on an actor: apply_skill turns on switch_id and
// returns before any effect is worked out, and skill_usable_by_kind goes by the skill's two
// occasion flags alone.
constexpr std::int32_t kSwitchSkill = 3;

// Both tests must pass. Positive HP with the death state still held counts as dead, and so does 0
// HP without that state.
bool is_alive(const GameActor& actor) {
  return actor.saved.current_hp > 0 && !holds_state(actor.saved.status, kDeathState);
}

// `percent` percent of `value`, within the 32-bit range.
std::int32_t percent_of(std::int32_t value, std::int32_t percent) {
  // The product is formed in 64 bits, so a large maximum times a large rate can't overflow before
  // the division. The division drops the fraction: 33 percent of 10 is 3.
  return lcf::saturating_cast<std::int32_t>(std::int64_t{value} * percent / 100);
}

// The sum saturates before it is capped, so a huge gain ends at `most` instead of wrapping to a
// negative number: 90 plus 20 with a cap of 100 gives 100. There is no lower bound here, so
// callers pass a positive gain.
std::int32_t add_capped(std::int32_t value, std::int32_t gain, std::int32_t most) {
  return std::min(lcf::saturating_add(value, gain), most);
}

// Adds to a bonus, within plus or minus the parameter limit.
void raise_bonus(std::int32_t& bonus, std::int32_t points, std::int32_t limit) {
  // `limit` must not be negative, because std::clamp needs its lower bound to be no higher than
  // its upper one. With a limit of 999, a bonus of 990 raised by 20 stops at 999, and one of -990
  // lowered by 20 stops at -999.
  bonus = std::clamp(lcf::saturating_add(bonus, points), -limit, limit);
}

// Row rules apply: a 2003 battle with rows and a skill they affect.
bool rows_apply(const lcf::Skill& skill, const EffectContext& ctx) {
  return !has_engine_flags(ctx.flags, engine_flags::kRpg2000) && !ctx.db.system.cext_use_rpg2k_battle_system &&
         !ctx.db.battlecommands.cext_disable_row_feature && skill.cext_affected_by_row_modifiers;
}

// The skill's effect scaled by the target's attribute rates.
std::int64_t apply_attribute_rates(std::int64_t effect, const lcf::Skill& skill, GameActor& target,
                                   const EffectContext& ctx) {
  // Each group keeps the highest rate among the skill's attributes of that kind. An empty optional
  // means the skill has no attribute in the group, which differs from a rate of 0 that would wipe
  // out the effect.
  std::optional<std::int32_t> physical;
  std::optional<std::int32_t> magical;
  const BattlerRates rates(Battler(target), ctx.db, ctx.flags);
  // The skill's flag set and the attribute table can differ in length, so the shorter one bounds
  // the loop and neither is read past its end.
  const std::size_t count = std::min(skill.attribute_effects.size(), ctx.db.attributes.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (!skill.attribute_effects.get(index)) continue;
    const lcf::Attribute& attribute = ctx.db.attributes[index];
    // Attribute ids start at 1 while the flags and the table start at 0, hence the added 1.
    const std::int32_t rate =
        rate_for_rank(attribute, rates.effective_attribute_rank(static_cast<std::int32_t>(index + 1)));
    // Type 0 is the physical group and any other type goes to the magical one. Rates within a
    // group don't add up: 50 and 150 give 150.
    std::optional<std::int32_t>& group = attribute.type == 0 ? physical : magical;
    group = std::max(group.value_or(rate), rate);
  }
  // In 2000 mode a group whose highest rate is negative is treated as missing, so it can't turn
  // the effect around. In other modes it stays and can make the effect negative, which apply_skill
  // then takes from HP or SP.
  const auto present = [&](const std::optional<std::int32_t>& rate) {
    return rate.has_value() && (!has_engine_flags(ctx.flags, engine_flags::kRpg2000) || *rate >= 0);
  };
  const bool has_physical = present(physical);
  const bool has_magical = present(magical);
  if (has_physical && has_magical) {
    // Two non-negative rates multiply, with a truncating division after each: an effect of 100 at
    // 150 physical and 50 magical becomes 150, then 75. If either rate is negative only the higher
    // one counts, since two negative rates would multiply back to a positive effect.
    if (*physical >= 0 && *magical >= 0) return *magical * (effect * *physical / 100) / 100;
    return effect * std::max(*physical, *magical) / 100;
  }
  if (has_physical) return effect * *physical / 100;
  if (has_magical) return *magical * effect / 100;
  return effect;
}

}  // namespace

// Types 1 to 5 are equipment, with 1 the weapon and 2 to 5 armour, and these cast their skill only
// when use_skill is set. Items of the skill type need no flag.
bool item_casts_skill(const lcf::Item& item) {
  return item.type == item_type::kSkill || (item.type >= 1 && item.type <= 5 && item.use_skill);
}

// The tests form a ladder in which the first match decides. Types 1 and 2 work only outside
// battle, and the switch skill follows its occasion flags. Any other skill is usable in battle,
// but outside it needs a scope of at least 2 and something to act on: HP, SP or a state.
bool skill_usable_by_kind(const lcf::Skill& skill, bool in_battle, std::size_t state_count) {
  if (skill.type == 1 || skill.type == 2) return !in_battle;
  if (skill.type == kSwitchSkill) return in_battle ? skill.occasion_battle : skill.occasion_field;
  if (in_battle) return true;
  if (skill.scope < 2) return false;
  if (skill.affect_hp || skill.affect_sp) return true;
  // `state_count` is the number of states the caller recognises, so a flag set for a state beyond
  // it doesn't make the skill usable.
  const std::size_t count = std::min(skill.state_effects.size(), state_count);
  for (std::size_t index = 0; index < count; ++index) {
    if (skill.state_effects.get(index)) return true;
  }
  return false;
}

// A restriction of 0 means that no held state limits the actor's choice of action. Automatic
// battle also takes the commands away, even from an actor without such a state.
bool GameActor::can_take_commands(const lcf::Database& db) const {
  return state_restriction(saved.status, db.states) == 0 && !saved.auto_battle;
}

bool GameActor::can_use_skill(std::int32_t skill_id, const lcf::Database& db, const EngineLimits& limits,
                              std::int32_t flags) const {
  const lcf::Skill* skill = find_record(db.skills, skill_id);
  if (skill == nullptr) return false;
  // Each physical attribute (type 0) of the skill must be carried by one of the two weapons, and
  // they may share the work: one can bring the first attribute and the other the second. An
  // unarmed actor fails as soon as the skill has one. Skills with affect_attr_defence set need no
  // matching weapon.
  if (!skill->affect_attr_defence) {
    const lcf::Item* first = first_weapon(db);
    const lcf::Item* second = second_weapon(db);
    const std::size_t count = std::min(skill->attribute_effects.size(), db.attributes.size());
    for (std::size_t index = 0; index < count; ++index) {
      if (!skill->attribute_effects.get(index) || db.attributes[index].type != 0) continue;
      const bool armed = (first != nullptr && first->attribute_set.get(index)) ||
                         (second != nullptr && second->attribute_set.get(index));
      if (!armed) return false;
    }
  }
  // SP may be spent down to exactly 0, so being equal to the cost is enough. HP must be above its
  // cost, so that paying leaves at least 1: a cost of 10 needs 11 HP.
  if (saved.current_sp < skill_sp_cost(skill_id, db, limits, flags)) return false;
  if (saved.current_hp <= skill_hp_cost(skill_id, db, limits, flags)) return false;
  if (!is_alive(*this)) return false;
  std::int32_t skill_seal = 0;
  std::int32_t magic_seal = 0;
  const std::size_t count = std::min(saved.status.size(), db.states.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (saved.status[index] <= 0) continue;
    const lcf::State& state = db.states[index];
    if (state.restrict_skill) skill_seal = std::max(skill_seal, state.restrict_skill_level);
    if (state.restrict_magic) magic_seal = std::max(magic_seal, state.restrict_magic_level);
  }
  if (!skill->cext_ignore_restrict_skill && skill->physical_rate > 0 && skill_seal >= skill->physical_rate) {
    return false;
  }
  return skill->cext_ignore_restrict_magic || skill->magical_rate <= 0 || magic_seal < skill->magical_rate;
}

// Armour with half_sp_cost halves the cost, but the two kinds of cost round differently. A fixed
// cost gets 1 added first and so rounds up, 7 becoming 4. A percentage of maximum SP, used in 2003
// mode with sp_type 1, rounds down, 7 becoming 3. An unknown skill costs 0.
std::int32_t GameActor::skill_sp_cost(std::int32_t skill_id, const lcf::Database& db, const EngineLimits& limits,
                                      std::int32_t flags) const {
  const lcf::Skill* skill = find_record(db.skills, skill_id);
  if (skill == nullptr) return 0;
  const bool half = wears_armor_with(&lcf::Item::half_sp_cost, db);
  std::int32_t cost = 0;
  if (has_engine_flags(flags, engine_flags::kRpg2003) && skill->sp_type == 1) {
    cost = percent_of(calc_max_sp(true, db, limits), skill->sp_percent);
  } else {
    cost = half ? lcf::saturating_add(skill->sp_cost, 1) : skill->sp_cost;
  }
  return half ? cost / 2 : cost;
}

std::int32_t GameActor::skill_hp_cost(std::int32_t skill_id, const lcf::Database& db, const EngineLimits& limits,
                                      std::int32_t flags) const {
  const lcf::Skill* skill = find_record(db.skills, skill_id);
  if (skill == nullptr) return 0;
  if (!has_engine_flags(flags, engine_flags::kRpg2003) || skill->cext_hp_type != 1) return skill->cext_hp_cost;
  const std::int32_t max_hp = calc_max_hp(true, db, limits, flags);
  // The cap of one below the maximum keeps a percentage cost payable at full HP, since
  // can_use_skill asks for more HP than the cost. At a maximum of 80, a cost of 100 percent
  // becomes 79.
  return std::min(percent_of(max_hp, skill->cext_hp_percent), max_hp - 1);
}

// `weapon` picks the equipment slot counted from 1, and 0 adds up every slot. Items other than
// weapons add nothing, so a shield in the second slot is free.
std::int32_t GameActor::weapon_sp_cost(std::uint8_t weapon, const lcf::Database& db) const {
  std::int64_t sum = 0;
  for (std::size_t slot = 0; slot < saved.equipped.size(); ++slot) {
    if (weapon != 0 && slot + 1 != weapon) continue;
    const lcf::Item* item = find_record(db.items, saved.equipped[slot]);
    if (item != nullptr && item->type == 1) sum += item->sp_cost;
  }
  // The halving is applied to the sum and rounds up, so two weapons costing 3 and 4 come to 4
  // together. Halving each one first would also give 2 plus 2 here, but 3 and 3 would give 4
  // instead of 3.
  if (wears_armor_with(&lcf::Item::half_sp_cost, db)) sum = (sum + 1) / 2;
  return lcf::saturating_cast<std::int32_t>(sum);
}

// Returns whether the item had an effect. `user` matters only when the item casts a skill, where
// it supplies the attack and spirit; the target is this actor in every case.
bool GameActor::apply_item(std::int32_t item_id, const GameActor* user, const EffectContext& ctx, GameRng& rng,
                           GameSwitches& switches) {
  const lcf::Database& db = ctx.db;
  const lcf::Item* item = find_record(db.items, item_id);
  if (item == nullptr) return false;
  // Parameter items and skill books work on a living actor only. The other kinds are tried below,
  // where recovery has its own rule for the dead.
  if (is_alive(*this)) {
    if (item->type == item_type::kParameter) {
      // The points are added to the current maximum and handed to the setters, which take the new
      // total and not the gain.
      set_max_hp(lcf::saturating_add(calc_max_hp(true, db, ctx.limits, ctx.flags), item->max_hp_points), db,
                 ctx.limits, ctx.flags);
      set_max_sp(lcf::saturating_add(calc_max_sp(true, db, ctx.limits), item->max_sp_points), db, ctx.limits);
      const std::int32_t limit = resolve_limit(LimitKind::BaseParameter, ctx.limits, db.system, ctx.flags);
      raise_bonus(saved.attack_mod, item->atk_points2, limit);
      raise_bonus(saved.defense_mod, item->def_points2, limit);
      raise_bonus(saved.spirit_mod, item->spi_points2, limit);
      raise_bonus(saved.agility_mod, item->agi_points2, limit);
      return true;
    }
    // The empty message argument makes the skill be learned silently. The result is false for a
    // skill the actor already knows, so the book counts as having had no effect.
    if (item->type == item_type::kSkillBook) return item->skill_id > 0 && learn_skill(item->skill_id, {}, db);
  }
  if (item->type == item_type::kSwitch) return true;
  if (item->type == item_type::kRecovery) {
    const bool alive = is_alive(*this);
    const bool revives = item->state_set.get(0);
    // A living actor is refused items marked ko_only, and a dead one is refused items that don't
    // cure the death state, even if they would restore HP or SP.
    if (alive ? item->ko_only : !revives) return false;
    bool effect = false;
    // Death is cured before anything else, because the healing below skips an actor who is not
    // alive.
    if (revives && !db.states.empty()) effect = cure_state(kDeathState, db, ctx.limits, ctx.flags);
    const bool revived = !alive && is_alive(*this);
    const std::size_t count = std::min(item->state_set.size(), db.states.size());
    // Starts at 1 because index 0 is the death state, dealt with above.
    for (std::size_t index = 1; index < count; ++index) {
      if (item->state_set.get(index) && cure_state(static_cast<std::int32_t>(index + 1), db, ctx.limits, ctx.flags)) {
        effect = true;
      }
    }
    const std::int32_t max_hp = calc_max_hp(true, db, ctx.limits, ctx.flags);
    const std::int32_t heal = lcf::saturating_add(item->recover_hp, percent_of(max_hp, item->recover_hp_rate));
    if (heal > 0 && saved.current_hp < max_hp && is_alive(*this)) {
      // cure_state has already left a revived actor with 1 HP, so that point is taken off the
      // heal. An item healing 30 then brings the actor to 30, not 31.
      change_hp_nonlethal(revived ? heal - 1 : heal, db, ctx.limits, ctx.flags);
      effect = true;
    }
    const std::int32_t max_sp = calc_max_sp(true, db, ctx.limits);
    const std::int32_t refill = lcf::saturating_add(percent_of(max_sp, item->recover_sp_rate), item->recover_sp);
    if (refill > 0 && saved.current_sp < max_sp) {
      saved.current_sp = add_capped(saved.current_sp, refill, max_sp);
      return true;
    }
    return effect;
  }
  if (item_casts_skill(*item)) {
    return apply_skill(item->skill_id, user, ctx, rng, switches);
  }
  return false;
}

// Returns whether anything changed on this actor, or true at once for skill types 1, 2 and the
// switch skill. The strength comes from `user`, or from the actor itself when there is none.
// States are changed before HP and SP, so that a skill which revives can also heal.
bool GameActor::apply_skill(std::int32_t skill_id, const GameActor* user, const EffectContext& ctx, GameRng& rng,
                            GameSwitches& switches) {
  const lcf::Database& db = ctx.db;
  const lcf::Skill* skill = find_record(db.skills, skill_id);
  if (skill == nullptr) return false;
  if (skill->type == 1 || skill->type == 2) return true;
  if (skill->type == kSwitchSkill) {
    switches.set(skill->switch_id, true);
    return true;
  }
  if (skill->scope < 2 || skill->scope > 4) return false;
  const GameActor& source = user != nullptr ? *user : *this;
  const std::int32_t attack = battle_parameter_value(
      source.calc_attack(0, true, true, db, ctx.limits), source.battler.attack_modifier,
      resolve_limit(LimitKind::BattleParameter, ctx.limits, db.system, ctx.flags), source.saved.status, db.states,
      &lcf::State::affect_attack);
  const std::int32_t spirit = source.battle_spirit(db, ctx.limits, ctx.flags);
  // Attack and spirit are weighted by the skill's two rates around its fixed power. With attack
  // 100 and rate 4, spirit 80 and rate 5, and power 10, the effect is 20 + 10 + 10 = 40.
  std::int64_t effect = std::int64_t{attack} * skill->physical_rate / 20 + skill->power +
                        std::int64_t{skill->magical_rate} * spirit / 40;
  // A total below 1 becomes 0, so from here on a negative effect comes from the attribute rates or
  // the variance, not from the skill's power.
  if (effect < 1) effect = 0;
  const bool rows = rows_apply(*skill, ctx);
  // The user's row is applied before the attribute rates and the target's after them. Each step
  // truncates, so swapping them can change the result by a point.
  if (rows && source.saved.row != 1) effect = effect * 125 / 100;
  effect = apply_attribute_rates(effect, *skill, *this, ctx);
  if (rows && saved.row == 1) effect = effect * 75 / 100;
  std::int32_t e = lcf::saturating_cast<std::int32_t>(effect);
  if (skill->variance > 0 && (!has_engine_flags(ctx.flags, engine_flags::kUpdatedRelease) || e > 0)) {
    const std::int32_t spread =
        std::max(1, lcf::saturating_cast<std::int32_t>(std::int64_t{skill->variance} * e / 10));
    e = lcf::saturating_add(lcf::saturating_sub(e, spread / 2), rng.range(0, spread));
  }

  const bool alive_before = is_alive(*this);
  bool changed = false;
  const std::size_t count = std::min(skill->state_effects.size(), db.states.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (!skill->state_effects.get(index)) continue;
    const auto id = static_cast<std::int32_t>(index + 1);
    const bool held = holds_state(saved.status, id);
    if (skill->reverse_state_effect) {
      inflict_state(id, true, db, ctx.flags);
    } else {
      cure_state(id, db, ctx.limits, ctx.flags);
    }
    // Compares the state before and after, so curing a state the actor doesn't have, or inflicting
    // one it already has, doesn't count as a change.
    changed = changed || held != holds_state(saved.status, id);
  }
  const bool revived = !alive_before && is_alive(*this);

  const std::int32_t max_hp = calc_max_hp(true, db, ctx.limits, ctx.flags);
  const std::int32_t max_sp = calc_max_sp(true, db, ctx.limits);
  if (e > 0) {
    if (skill->affect_hp && saved.current_hp < max_hp && is_alive(*this)) {
      // As with items, the 1 HP that revival gave is part of the heal, so a revived actor ends
      // with `e` HP within its maximum.
      change_hp_nonlethal(revived ? e - 1 : e, db, ctx.limits, ctx.flags);
      changed = true;
    } else if (revived && !skill->affect_hp) {
      // A reviving skill that doesn't affect HP uses its effect as a percentage of maximum HP.
      // With a maximum of 200 and an effect of 25, the gain is 50 - 1 = 49 on top of the 1 HP from
      // revival, which makes 50.
      const std::int32_t gain = lcf::saturating_sub(percent_of(max_hp, e), 1);
      saved.current_hp = std::min(std::max(lcf::saturating_add(saved.current_hp, gain), 1), max_hp);
      if (max_hp <= 0) inflict_state(kDeathState, true, db, ctx.flags);
      changed = true;
    }
    if (skill->affect_sp && saved.current_sp < max_sp && is_alive(*this)) {
      saved.current_sp = add_capped(saved.current_sp, e, max_sp);
      return true;
    }
  } else if (e < 0 && e != std::numeric_limits<std::int32_t>::min()) {
    if (skill->affect_hp && is_alive(*this)) {
      change_hp_nonlethal(e, db, ctx.limits, ctx.flags);
      changed = true;
    }
    if (skill->affect_sp && is_alive(*this)) {
      // The upper bound is raised to 0 if the maximum is negative, because std::clamp needs its
      // bounds in order.
      saved.current_sp = std::clamp(lcf::saturating_add(saved.current_sp, e), 0, std::max(max_sp, 0));
      return true;
    }
  }
  return changed;
}

// The armour's states come last because inflict_state sets HP to 0 for the death state; filling HP
// afterwards would leave a dead actor with full HP. Outside 2003 mode the armour list is empty and
// the last call does nothing.
void GameActor::recover_all(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) {
  remove_all_states_from_list(saved.status, equipment_states(db, flags), db.states);
  saved.current_hp = calc_max_hp(true, db, limits, flags);
  saved.current_sp = calc_max_sp(true, db, limits);
  apply_armor_states(true, db, flags);
}

}  // namespace corvalen::runtime
