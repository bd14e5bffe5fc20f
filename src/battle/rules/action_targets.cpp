/*
 * Builds battle actions and works out whom they strike, what they cost and whether they can still
 * be carried out. The constructors go through make_action, which leaves current at the end of the
 * target list, so an action has no target to strike until resolve_targets has run. That call
 * settles the list, takes the cost and stops at the first valid target; next_target then steps
 * onward. Reflection and weapons that strike a whole side append their targets behind the original
 * ones, and chosen_count marks where the originals end.
 */
#include "battle/rules/action_targets.hpp"

#include <algorithm>
#include <utility>

#include "battle/model/battle_state.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "battle/rules/record_kinds.hpp"
#include "battle/rules/skill_usage.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/values/game_switches.hpp"

namespace corvalen::battle {
namespace {


BattleAction make_action(const BattlerRef& source, BattleActionKind kind, ActionPayload payload,
                         std::vector<BattlerRef> targets, TargetScope scope, const runtime::GameParts& game) {
  // Building an action ends the user's earlier defence, whatever the new action is. A source that
  // does not resolve is passed over and the action is still built.
  if (auto battler = resolve(source, game)) battler->battler_data_mut().defending = false;
  BattleAction action;
  action.source = source;
  action.kind = kind;
  action.payload = std::move(payload);
  action.targets = std::move(targets);
  action.chosen_count = action.targets.size();
  // An index equal to the size means there is no current target; resolve_targets moves it to 0.
  action.current = action.targets.size();
  action.target_scope = scope;
  return action;
}

BattleAction on_self(const BattlerRef& source, BattleActionKind kind, const runtime::GameParts& game,
                     ActionPayload payload = std::monostate{}) {
  // The user is the single target. The Chosen scope keeps resolve_targets from replacing it with a
  // whole side.
  return make_action(source, kind, std::move(payload), {source}, TargetScope::Chosen, game);
}

BattleAction attack(const BattlerRef& source, std::vector<BattlerRef> targets, TargetScope scope,
                    std::int32_t repeat, bool split, const runtime::GameParts& game) {
  BattleAction action =
      make_action(source, BattleActionKind::Attack, AttackPayload{repeat, -1, false}, std::move(targets), scope, game);
  // Needs the source and payload that make_action has just set. Until it runs, -1 marks the hits
  // as not split between weapons.
  action.compute_hit_count(split, game);
  return action;
}

bool holds_weapon(const runtime::GameActor& actor, std::size_t slot, const lcf::Database& db) {
  // Slots count from 0 but item ids from 1, so id 0, an id past the database or a missing slot all
  // mean no weapon. The type test also rules out other equipment held in the slot.
  if (slot >= actor.saved.equipped.size()) return false;
  const std::int32_t id = actor.saved.equipped[slot];
  return id >= 1 && static_cast<std::size_t>(id) <= db.items.size() &&
         db.items[static_cast<std::size_t>(id) - 1].type == item_kind::kWeapon;
}

// SP lowered by a cost, within 0 and the maximum.
void pay_sp(runtime::Battler& battler, std::int32_t cost, const runtime::GameParts& game) {
  const std::int32_t max_sp = battler.max_sp(game.database, game.engine_limits);
  // With 12 SP, a cost of 20 gives -8, which is clamped to 0. The inner max keeps the upper bound
  // from falling below the lower one, which std::clamp does not allow.
  const std::int32_t sp = std::clamp(lcf::saturating_sub(battler.sp(), cost), 0, std::max(max_sp, 0));
  battler.set_sp(sp, game.database, game.engine_limits);
}

}  // namespace

BattleAction new_null_action(const BattlerRef& source, const runtime::GameParts& game) {
  return on_self(source, BattleActionKind::None, game);
}

BattleAction new_defend_action(const BattlerRef& source, const runtime::GameParts& game) {
  BattleAction action = on_self(source, BattleActionKind::Defend, game);
  // Has to come after on_self, because make_action clears this same flag.
  if (auto battler = resolve(source, game)) battler->battler_data_mut().defending = true;
  return action;
}

BattleAction new_observe_action(const BattlerRef& source, const runtime::GameParts& game) {
  return on_self(source, BattleActionKind::Observe, game);
}

BattleAction new_charge_action(const BattlerRef& source, const runtime::GameParts& game) {
  return on_self(source, BattleActionKind::Charge, game);
}

BattleAction new_escape_action(const BattlerRef& source, const runtime::GameParts& game) {
  return on_self(source, BattleActionKind::Escape, game);
}

BattleAction new_transform_action(const BattlerRef& source, std::int32_t enemy_id, const runtime::GameParts& game) {
  return on_self(source, BattleActionKind::Transform, game, TransformPayload{enemy_id});
}

BattleAction new_wait_action(const BattlerRef& source, const runtime::GameParts& game) {
  return on_self(source, BattleActionKind::DoNothing, game);
}

BattleAction new_self_destruct_action(const BattlerRef& source, TargetScope scope, const runtime::GameParts& game) {
  // The list starts empty, and resolve_targets fills it with the side that the scope names.
  return make_action(source, BattleActionKind::SelfDestruct, SelfDestructPayload{}, {}, scope, game);
}

BattleAction new_item_action(const BattlerRef& source, TargetScope scope, const lcf::Item& item,
                             const runtime::GameParts& game) {
  return make_action(source, BattleActionKind::Item, ItemPayload{item}, {}, scope, game);
}

BattleAction new_item_action_with_target(const BattlerRef& source, const BattlerRef& target, const lcf::Item& item,
                                         const runtime::GameParts& game) {
  return make_action(source, BattleActionKind::Item, ItemPayload{item}, {target}, TargetScope::Chosen, game);
}

BattleAction new_skill_action(const BattlerRef& source, TargetScope scope, const lcf::Skill& skill,
                              const runtime::GameParts& game) {
  return make_action(source, BattleActionKind::Skill, SkillPayload{skill, std::nullopt}, {}, scope, game);
}

BattleAction new_skill_action_with_target(const BattlerRef& source, const BattlerRef& target,
                                          const lcf::Skill& skill, const lcf::Item* item, const runtime::GameParts& game) {
  // A skill that comes from an item spends that item in resolve_targets in place of SP and HP. The
  // item also decides is_still_usable and keeps the skill from being reflected.
  SkillPayload payload{skill, item != nullptr ? std::optional<lcf::Item>(*item) : std::nullopt};
  return make_action(source, BattleActionKind::Skill, std::move(payload), {target}, TargetScope::Chosen, game);
}

BattleAction new_attack_action(const BattlerRef& source, TargetScope scope, std::int32_t repeat, bool split,
                               const runtime::GameParts& game) {
  return attack(source, {}, scope, repeat, split, game);
}

BattleAction new_attack_action_with_target(const BattlerRef& source, const BattlerRef& target,
                                           std::int32_t repeat, bool split, const runtime::GameParts& game) {
  return attack(source, {target}, TargetScope::Chosen, repeat, split, game);
}

void BattleAction::compute_hit_count(bool split, const runtime::GameParts& game) {
  auto* attack = payload_as<AttackPayload>();
  if (attack == nullptr) return;
  const auto battler = resolve(source, game);
  // Records the charge as it stands when the action is built; an unresolved source counts as not
  // charged.
  attack->charged = battler && battler->battler_data().charging;
  std::int64_t hits = attack->repeat;
  if (battler && battler->as_actor() != nullptr) {
    const runtime::GameActor& actor = *battler->as_actor();
    const auto& db = game.database;
    const auto per_action = [&](std::uint8_t weapon) {
      return std::int64_t{actor.attacks_per_action(weapon, db, game.engine_flags)};
    };
    // With repeat 2, one attack for the first weapon and two for the second, first_weapon_hits is
    // 2 and hits is 2 * (1 + 2) = 6. weapon_choice then gives 1 for hits_done 0 and 1, and 2 for
    // the rest.
    if (split && actor.saved.equipped.size() > 1 && holds_weapon(actor, 0, db) && holds_weapon(actor, 1, db)) {
      attack->first_weapon_hits = lcf::saturating_cast<std::int32_t>(attack->repeat * per_action(1));
      hits = attack->repeat * (per_action(1) + per_action(2));
    } else {
      hits = attack->repeat * per_action(0);
    }
  }
  // The sum is held in 64 bits and saturated on the way down. At least one hit remains even if
  // repeat is 0.
  hit_count = std::max(lcf::saturating_cast<std::int32_t>(hits), 1);
}

std::uint8_t BattleAction::weapon_choice() const {
  const auto* attack = payload_as<AttackPayload>();
  // 0 stands for an attack that is not split, as well as for actions that are not attacks.
  if (attack == nullptr || attack->first_weapon_hits < 0) return 0;
  return hits_done < attack->first_weapon_hits ? 1 : 2;
}

bool BattleAction::is_valid_target(const BattlerRef& target, const runtime::GameParts& game) const {
  // For items the answer rests on the item's type alone; the target's state is not looked at, so a
  // dead one passes.
  if (const auto* item = payload_as<ItemPayload>(); item != nullptr && kind == BattleActionKind::Item)
    return item->item.type == item_kind::kMedicine || item->item.type == item_kind::kSwitch;
  if (const auto* skill = payload_as<SkillPayload>(); skill != nullptr && kind == BattleActionKind::Skill) {
    const auto battler = resolve(target, game);
    if (!battler || battler->is_hidden()) return false;
    if (!battler->is_dead()) return true;
    // A dead target is valid only if the skill's scope is kUser or above and its state effects
    // include death. State ids count from 1, hence the - 1.
    return skill->skill.scope >= skill_scope::kUser && skill->skill.state_effects.get(runtime::kDeathState - 1);
  }
  return battler_exists(target, game);
}

bool BattleAction::next_target(const runtime::GameParts& game) {
  // Steps past the current target before searching. At the end the index stays at the size, so
  // further calls keep returning false.
  std::uint64_t index = current < targets.size() ? current + 1 : targets.size();
  while (index < targets.size() && !is_valid_target(targets[index], game)) ++index;
  current = index;
  return has_current();
}

// Takes the action's cost as well as settling its targets, so each call charges again. The cost is
// spent even when no valid target is found and the result is false.
bool BattleAction::resolve_targets(const runtime::GameParts& game) {
  reflected_from.reset();
  if (target_scope == TargetScope::Chosen) {
    // Drops targets appended by an earlier resolution or reflection: a list grown from 1 to 5 is
    // cut back to 1.
    if (targets.size() > chosen_count) targets.resize(chosen_count);
  } else {
    // The cast relies on the scopes other than Chosen having the same numeric values as the sides.
    targets = side_battlers(static_cast<Side>(target_scope), game);
    chosen_count = targets.size();
  }
  current = 0;

  const auto& db = game.database;
  auto user = resolve(source, game);
  if (kind == BattleActionKind::Attack && user) {
    // Depends on hits_done, so a split attack pays the SP cost of the weapon whose turn it is.
    const std::uint8_t weapon = weapon_choice();
    if (user->attacks_all(weapon, db) && target_scope == TargetScope::Chosen && !targets.empty()) {
      const auto side = side_battlers(targets.back().side(), game);
      // Skips the chosen target in favour of its whole side. With 1 chosen and 4 on that side, the
      // list grows to 5 and current becomes 1, while chosen_count stays 1.
      current = targets.size();
      targets.insert(targets.end(), side.begin(), side.end());
    }
    if (const runtime::GameActor* actor = user->as_actor()) pay_sp(*user, actor->weapon_sp_cost(weapon, db), game);
  } else if (const auto* item = payload_as<ItemPayload>(); item && kind == BattleActionKind::Item) {
    runtime::consume_party_item(game.party, item->item.id, db);
  } else if (const auto* skill = payload_as<SkillPayload>(); skill && kind == BattleActionKind::Skill) {
    if (skill->item) {
      runtime::consume_party_item(game.party, skill->item->id, db);
    } else if (user && user->is_enemy()) {
      user->set_sp(lcf::saturating_sub(user->sp(), skill_sp_cost_of(*user, skill->skill, game)), db,
                   game.engine_limits);
      // The floor of 1 keeps an enemy from dying of its own skill cost: 5 HP less 8 gives -3,
      // raised to 1. A dead user is left out because the same floor would give it 1 HP.
      if (!user->is_dead()) {
        const std::int32_t hp = std::max(lcf::saturating_sub(user->hp(), skill_hp_cost_of(*user, skill->skill, game)), 1);
        user->set_hp(hp, db, game.engine_limits, game.engine_flags);
        if (user->hp() < 1) user->add_state(runtime::kDeathState, true, db, game.engine_limits, game.engine_flags);
      }
    } else if (user) {
      pay_sp(*user, skill_sp_cost_of(*user, skill->skill, game), game);
      user->change_hp(lcf::saturating_sub(0, skill_hp_cost_of(*user, skill->skill, game)), false, db, game.engine_limits, game.engine_flags);
    }
  }

  // The starting target is tested in place, since next_target would step over it.
  if (has_current() && is_valid_target(targets[current], game)) return true;
  return next_target(game);
}

bool BattleAction::apply_reflection(const runtime::GameParts& game) {
  const auto* skill = payload_as<SkillPayload>();
  if (kind != BattleActionKind::Skill || skill == nullptr || skill->item || skill->skill.cext_ignore_reflect)
    return false;
  // Looks only from the current target on. The first valid target that reflects magic, and is not
  // on the user's side, turns back the whole action, not just its own share.
  for (std::uint64_t index = current; index < targets.size(); ++index) {
    const BattlerRef& target = targets[index];
    const auto battler = resolve(target, game);
    if (battler && is_valid_target(target, game) && battler->reflects_magic(game.database) &&
        target.side() != source.side())
      return add_targets(true, index, game);
  }
  return add_targets(false, targets.size(), game);
}

bool BattleAction::add_targets(bool redirect, std::uint64_t index, const runtime::GameParts& game) {
  if (!redirect || index >= targets.size()) return false;
  // Remembers who reflected the skill until resolve_targets next clears it.
  reflected_from = targets[index];
  const std::uint64_t first = targets.size();
  // A skill at a chosen target comes back on the user alone, while one at a side comes back on the
  // user's whole side. The old targets stay in the list, but current moves past them to the first
  // appended one.
  if (target_scope == TargetScope::Chosen) {
    targets.push_back(source);
  } else {
    const auto side = side_battlers(source.side(), game);
    targets.insert(targets.end(), side.begin(), side.end());
  }
  current = first;
  if (has_current() && !is_valid_target(targets[current], game)) next_target(game);
  // True means the skill was redirected, not that a valid target was found; has_current tells
  // that.
  return true;
}

bool BattleAction::is_still_usable(const runtime::GameParts& game) const {
  const auto held = [&](std::int32_t item_id) {
    // Equipped copies count too, so an item that is only being worn still passes.
    return runtime::party_item_count_including_equipped(game.party, item_id, game.actors) > 0;
  };
  if (const auto* item = payload_as<ItemPayload>(); item && kind == BattleActionKind::Item) return held(item->item.id);
  const auto* skill = payload_as<SkillPayload>();
  if (kind != BattleActionKind::Skill || skill == nullptr) return true;
  if (skill->item) return held(skill->item->id);
  const auto user = resolve(source, game);
  if (!user || !can_use_skill_in_battle(*user, skill->skill.id, game)) return false;
  // An enemy's skill on a single chosen enemy must also still suit that target. Other skills need
  // only be usable by the user.
  if (target_scope == TargetScope::Chosen && chosen_count == 1 && source.is_enemy() && !targets.empty() &&
      targets.front().is_enemy())
    return action_target_valid(skill->skill, targets.front(), true, game);
  return true;
}

std::int32_t BattleAction::start_animation(std::int32_t animation_id, BattleState& battle,
                                           const runtime::GameParts& game) const {
  if (animation_id == 0) return 0;
  // Once targets have been appended, only those are shown: with chosen_count 1 and 5 targets, the
  // loop starts at 1.
  const std::uint64_t start = targets.size() > chosen_count ? chosen_count : 0;
  std::vector<BattlerRef> shown;
  for (std::uint64_t index = start; index < targets.size(); ++index) {
    const BattlerRef& target = targets[index];
    if (battler_is_hidden(target, game)) continue;
    // Dead actors are shown the animation even where is_valid_target turns them down; dead enemies
    // need to be valid targets. Hidden battlers have already been skipped.
    if (is_valid_target(target, game) || (target.is_actor() && battler_is_dead(target, game))) shown.push_back(target);
  }
  return battle.show_animation(animation_id, shown, {0, 0}, -1, game);
}

void BattleAction::apply_switches(const runtime::GameParts& game) const {
  for (const std::int32_t id : switches_on) game.switches.set(id, true);
  // Runs after the switches are turned on, so an id in both lists ends up off.
  for (const std::int32_t id : switches_off) game.switches.set(id, false);
}

}  // namespace corvalen::battle
