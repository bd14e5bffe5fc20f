/*
 * Judges skills for actors and enemies without changing either. The usability check finds the
 * skill record, then tests its SP and HP costs, the battler's states, an actor's weapons and last
 * the skill type; the first refusal ends it. Both cost functions ask the actor for its own figure
 * and work out an enemy's from the skill and enemy records. The target check stands apart from
 * this path: it asks only whether the skill would do something to a given battler, and it ignores
 * costs and seals.
 */
#include "battle/rules/skill_usage.hpp"

#include <algorithm>

#include "battle/rules/battle_formulas.hpp"
#include "battle/rules/record_kinds.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::battle {
namespace {

// Some held state seals the skill.
bool sealed(const runtime::Battler& battler, const lcf::Skill& skill, const runtime::GameParts& game) {
  const auto& table = game.database.states;
  const auto& states = battler.states();
  // Position i in the held states matches record i of the state table, so the loop stops at the
  // shorter of the two lists.
  for (std::size_t index = 0; index < states.size() && index < table.size(); ++index) {
    if (states[index] <= 0) continue;
    const lcf::State& state = table[index];
    // A seal covers rates at or above its level: level 3 blocks a physical rate of 3 or 5 but lets
    // 2 through. The skill's own ignore flag exempts it, separately for the physical and the
    // magical seal.
    if (state.restrict_skill && skill.physical_rate >= state.restrict_skill_level && !skill.cext_ignore_restrict_skill)
      return true;
    if (state.restrict_magic && skill.magical_rate >= state.restrict_magic_level && !skill.cext_ignore_restrict_magic)
      return true;
  }
  return false;
}

// Every physical attribute of the skill is carried by one of the actor's
// weapons.
bool weapons_carry_attributes(const runtime::GameActor& actor, const lcf::Skill& skill,
                              const runtime::GameParts& game) {
  const auto& attributes = game.database.attributes;
  const auto weapons = actor.chosen_weapons(0, game.database);
  for (std::size_t index = 0; index < skill.attribute_effects.size() && index < attributes.size(); ++index) {
    // Only attributes of type 0 need a weapon; flagged ones of other types are passed over.
    if (!skill.attribute_effects.get(index) || attributes[index].type != 0) continue;
    // One weapon is enough for an attribute, and different weapons may cover different attributes.
    // With no weapons the test fails at the first flagged attribute of type 0, while a skill that
    // flags none still passes.
    const bool carried =
        std::ranges::any_of(weapons, [&](const lcf::Item* weapon) { return weapon->attribute_set.get(index); });
    if (!carried) return false;
  }
  return true;
}

bool affects_a_value(const lcf::Skill& skill) {
  return skill.affect_hp || skill.affect_sp || skill.affect_attack || skill.affect_defense || skill.affect_spirit ||
         skill.affect_agility;
}

}  // namespace

std::int32_t skill_sp_cost_of(const runtime::Battler& battler, const lcf::Skill& skill,
                              const runtime::GameParts& game) {
  if (const runtime::GameActor* actor = battler.as_actor())
    return actor->skill_sp_cost(skill.id, game.database, game.engine_limits, game.engine_flags);
  // From here on the battler is taken to be an enemy, whose record is read without a null check.
  if (is_rpg2003(game) && skill.sp_type == 1) {
    const std::int32_t max_sp = runtime::enemy_max_sp(battler.as_enemy()->record(game.database), game.database);
    return scaled(max_sp, skill.sp_percent, 100);
  }
  return skill.sp_cost;
}

std::int32_t skill_hp_cost_of(const runtime::Battler& battler, const lcf::Skill& skill,
                              const runtime::GameParts& game) {
  if (const runtime::GameActor* actor = battler.as_actor())
    return actor->skill_hp_cost(skill.id, game.database, game.engine_limits, game.engine_flags);
  if (is_rpg2003(game) && skill.cext_hp_type == 1) {
    const std::int32_t max_hp = runtime::enemy_max_hp(battler.as_enemy()->record(game.database), game.database);
    // The cap keeps a percentage cost below full health: with 50 maximum HP a 100 percent skill
    // costs at most 49, so an enemy at 50 HP can still pay. The flat cost below has no such cap.
    return std::min(scaled(max_hp, skill.cext_hp_percent, 100), max_hp - 1);
  }
  return skill.cext_hp_cost;
}

bool can_use_skill_in_battle(const runtime::Battler& battler, std::int32_t skill_id, const runtime::GameParts& game) {
  const lcf::Skill* skill = runtime::find_record(game.database.skills, skill_id);
  if (skill == nullptr) return false;
  // SP may be spent down to zero but HP may not: 5 SP pay a cost of 5, while 5 HP do not. A
  // battler with 0 HP is refused even when the HP cost is 0.
  if (battler.sp() < skill_sp_cost_of(battler, *skill, game)) return false;
  if (battler.hp() <= skill_hp_cost_of(battler, *skill, game)) return false;
  if (sealed(battler, *skill, game)) return false;
  // Enemies skip the weapon test, and so do skills that affect attribute defence.
  if (const runtime::GameActor* actor = battler.as_actor();
      actor != nullptr && !skill->affect_attr_defence && !weapons_carry_attributes(*actor, *skill, game))
    return false;
  if (skill->type == skill_type::kTeleport || skill->type == skill_type::kEscape) return false;
  if (skill->type == skill_type::kSwitch) return skill->occasion_battle;
  return true;
}

bool action_target_valid(const lcf::Skill& skill, const BattlerRef& target, bool emulation,
                         const runtime::GameParts& game) {
  if (skill.type == skill_type::kSwitch) return true;
  if (skill.type == skill_type::kTeleport || skill.type == skill_type::kEscape) return false;
  if (skill.scope <= skill_scope::kAllEnemies) return battler_exists(target, game);
  // State ids start at 1 and flag positions at 0, hence the subtraction.
  const bool revives = skill.state_effects.get(runtime::kDeathState - 1);
  if (!battler_exists(target, game)) {
    if (!revives) return false;
    if (emulation) return true;
    return !skill.reverse_state_effect && battler_is_dead(target, game);
  }
  if (affects_a_value(skill)) return true;
  // The target is resolved only after battler_exists has accepted it, because the result is
  // dereferenced below without a check.
  const auto battler = resolve(target, game);
  if (any_flag(skill.state_effects)) {
    // Without emulation a reversed skill passes on its flags alone. Otherwise the target must
    // already hold one of the flagged states; flag position 4 stands for state id 5.
    if (!emulation && skill.reverse_state_effect) return true;
    for (std::size_t index = 0; index < skill.state_effects.size(); ++index)
      if (skill.state_effects.get(index) && battler->has_state(static_cast<std::int32_t>(index + 1))) return true;
  }
  return skill.affect_attr_defence && any_flag(skill.attribute_effects);
}

}  // namespace corvalen::battle
