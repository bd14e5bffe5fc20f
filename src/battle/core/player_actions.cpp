// The core's actions: from the player's windows, the revision a state
// forces before a battler acts, and the record of an action's start.
#include <algorithm>

#include "battle/core/battle_core.hpp"
#include "battle/rules/action_targets.hpp"
#include "battle/rules/record_kinds.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {
namespace {

// The first two are phases that confirm_skill and choose_item return as the next one; the three
// after them are compared with previous_phase to tell where the target choice came from.
constexpr std::uint8_t kEnemyTargetPhase = 7;
constexpr std::uint8_t kAllyTargetPhase = 8;
constexpr std::uint8_t kAttackChosen = 4;
constexpr std::uint8_t kItemWindow = 5;
constexpr std::uint8_t kSkillWindow = 6;
constexpr std::int32_t kManiacActionHook = 2;

// The skill an item casts; none when its id lies beyond the table.
const lcf::Skill* skill_of_item(const lcf::Item& item, const runtime::GameState& game) {
  // Skill ids count from 1, so id 5 reads index 4. An id of 0 or below is clamped to index 0, the
  // first skill, and the size test also covers an empty table.
  const auto index = static_cast<std::size_t>(std::max(item.skill_id - 1, 0));
  return index < game.database.skills.size() ? &game.database.skills[index] : nullptr;
}

// Items of kind 9 cast their skill; so does equipment (kinds 1..5) that
// is flagged to.
bool casts_skill(const lcf::Item& item) {
  constexpr std::int32_t kSpecial = 9;
  return item.type == kSpecial || (item.type >= 1 && item.type <= 5 && item.use_skill);
}

// The same test as in create_battle_scene; if the two differed, attacks would be built for one
// battle system and run in the other's scene.
bool rpg2k_battle(const runtime::GameState& game) {
  return (game.engine_flags & lcf::engine_flags::kRpg2000) != 0 || game.database.system.cext_use_rpg2k_battle_system;
}

// The six values of the Maniac action hook.
interpreter::BattleHookValues action_hook_values(const BattlerRef& battler, const BattleAction& action,
                                                 const runtime::GameState& game) {
  // Category 0 with detail 7 is what an action of kind None or DoNothing reports, since neither
  // changes these values below.
  std::int32_t category = 0;
  std::int32_t detail = 7;
  switch (action.kind) {
    case BattleActionKind::Attack: {
      const auto* attack = action.payload_as<AttackPayload>();
      // Only an enemy's attack with a repeat of 2 gives 1. An actor's attack gives 0 whatever its
      // repeat, and so does an attack without a payload.
      detail = battler.is_enemy() && attack != nullptr && attack->repeat == 2 ? 1 : 0;
      break;
    }
    case BattleActionKind::Skill:
      category = 1;
      // The payload is read without a check: an action of kind Skill must carry a SkillPayload.
      // Item and Transform rely on the same rule for theirs.
      detail = action.payload_as<SkillPayload>()->skill.id;
      break;
    case BattleActionKind::Item:
      category = 3;
      detail = action.payload_as<ItemPayload>()->item.id;
      break;
    case BattleActionKind::Transform:
      category = 2;
      detail = action.payload_as<TransformPayload>()->enemy_id;
      break;
    case BattleActionKind::Defend: detail = 2; break;
    case BattleActionKind::Observe: detail = 3; break;
    case BattleActionKind::Charge: detail = 4; break;
    case BattleActionKind::SelfDestruct: detail = 5; break;
    case BattleActionKind::Escape: detail = 6; break;
    case BattleActionKind::None:
    case BattleActionKind::DoNothing: break;
  }
  // Both stay 0 when the action has neither a side as its scope nor exactly one chosen target. An
  // attack by the actor at party position 1 on the enemy at troop index 2 gives {0, 1, 0, 0, 3, 2}
  // in all.
  std::int32_t target_kind = 0;
  std::int32_t target_index = 0;
  if (action.target_scope == TargetScope::Party) {
    target_kind = 2;
  } else if (action.target_scope == TargetScope::Troop) {
    target_kind = 4;
  } else if (action.chosen_count == 1 && !action.targets.empty()) {
    const BattlerRef& target = action.targets.front();
    target_kind = target.is_enemy() ? 3 : 1;
    target_index = hook_battler_index(target, game);
  }
  return {battler.is_enemy() ? 1 : 0, hook_battler_index(battler, game), category, detail, target_kind, target_index};
}

}  // namespace

std::int32_t hook_battler_index(const BattlerRef& ref, const runtime::GameState& game) {
  if (ref.is_enemy()) return static_cast<std::int32_t>(ref.troop_index);
  const auto& party = game.party.party;
  // Actor ids are not positions: in a party of 4, 7 and 2, actor 7 has index 1.
  const auto found = std::ranges::find(party, ref.actor_id);
  return found == party.end() ? -1 : static_cast<std::int32_t>(found - party.begin());
}

// Never puts the battler in the turn queue: choose_skill_with does that once an action is stored.
// When a target phase is returned, nothing is stored yet, and choose_target later builds the
// action from the windows.
std::uint8_t BattleCore::confirm_skill(std::int32_t actor_id, const lcf::Skill& skill, const lcf::Item* item,
                                       runtime::GameState& game) {
  const BattlerRef actor = BattlerRef::actor(actor_id);
  // Types in this range need no target choice whatever their scope, so the user stands in as
  // target. The test relies on the order of the type constants.
  if (skill.type >= skill_type::kTeleport && skill.type <= skill_type::kSwitch) {
    set_action(actor, new_skill_action_with_target(actor, actor, skill, item, game));
    return kActionStored;
  }
  auto store_on_side = [&](TargetScope scope) {
    BattleAction action = new_skill_action(actor, scope, skill, game);
    // new_skill_action takes no item, so the item that casts the skill is added to the payload
    // here; new_skill_action_with_target gets it as an argument.
    if (item != nullptr) action.payload_as<SkillPayload>()->item = *item;
    // Clears a defence left from an earlier action, so that it does not last into this one.
    if (auto resolved = resolve(actor, game)) resolved->battler_data_mut().defending = false;
    set_action(actor, std::move(action));
    return kActionStored;
  };
  switch (skill.scope) {
    case skill_scope::kOneEnemy: return kEnemyTargetPhase;
    case skill_scope::kAllEnemies: return store_on_side(TargetScope::Troop);
    case skill_scope::kAllAllies: return store_on_side(TargetScope::Party);
    case skill_scope::kUser:
      set_action(actor, new_skill_action_with_target(actor, actor, skill, item, game));
      return kActionStored;
    case skill_scope::kOneAlly:
      if (status_window) status_window->selection_mode = StatusSelection::Any;
      return kAllyTargetPhase;
    default: return kActionStored;
  }
}

std::optional<BattleAction> BattleCore::action_from_selection(std::int32_t actor_id, const BattlerRef& target,
                                                              runtime::GameState& game) {
  const BattlerRef actor = BattlerRef::actor(actor_id);
  // Must be called while the target phase directly follows the phase where the choice was made.
  // The item or skill is read from its window again, so the window must still hold the selection.
  switch (previous_phase) {
    case kAttackChosen: return new_attack_action_with_target(actor, target, 1, !rpg2k_battle(game), game);
    case kItemWindow: {
      const lcf::Item* item = item_window ? item_window->selected_item(game) : nullptr;
      if (item == nullptr) return std::nullopt;
      if (!casts_skill(*item)) return new_item_action_with_target(actor, target, *item, game);
      const lcf::Skill* skill = skill_of_item(*item, game);
      // The item's skill lies beyond the table; choose_target then returns false and the player's
      // choice changes nothing.
      if (skill == nullptr) return std::nullopt;
      return new_skill_action_with_target(actor, target, *skill, item, game);
    }
    case kSkillWindow: {
      const lcf::Skill* skill = skill_window ? skill_window->selected_skill(game) : nullptr;
      if (skill == nullptr) return std::nullopt;
      return new_skill_action_with_target(actor, target, *skill, nullptr, game);
    }
    default: return std::nullopt;
  }
}

std::optional<std::uint8_t> BattleCore::choose_item(const lcf::Item& item, runtime::GameState& game) {
  const BattlerRef actor = BattlerRef::actor(commanded_actor);
  // The order of the tests matters: a switch item targets its user, medicine for the entire party
  // is stored at once, and only other medicine asks for an ally. Whatever is left is treated as an
  // item that casts a skill.
  if (item.type == item_kind::kSwitch) {
    queue_action(actor, new_item_action_with_target(actor, actor, item, game), game);
    return kActionStored;
  }
  if (item.type == item_kind::kMedicine && item.entire_party) {
    queue_action(actor, new_item_action(actor, TargetScope::Party, item, game), game);
    return kActionStored;
  }
  if (item.type == item_kind::kMedicine) {
    if (status_window) status_window->selection_mode = StatusSelection::Any;
    return kAllyTargetPhase;
  }
  const auto index = static_cast<std::size_t>(std::max(item.skill_id, 1)) - 1;
  if (index >= game.database.skills.size()) return std::nullopt;
  // Copies, so that the item and the skill stay valid while the calls below change the game,
  // whatever the references point into.
  const lcf::Item chosen = item;
  const lcf::Skill skill = game.database.skills[index];
  return choose_skill_with(skill, &chosen, game);
}

std::uint8_t BattleCore::choose_skill(const lcf::Skill& skill, runtime::GameState& game) {
  const lcf::Skill chosen = skill;
  return choose_skill_with(chosen, nullptr, game);
}

std::uint8_t BattleCore::choose_skill_with(const lcf::Skill& skill, const lcf::Item* item, runtime::GameState& game) {
  const std::uint8_t next = confirm_skill(commanded_actor, skill, item, game);
  // Recorded only when the action is complete. For a target phase choose_target records it later;
  // doing it here as well would queue the battler twice.
  if (next == kActionStored) record_action_start(BattlerRef::actor(commanded_actor), game);
  return next;
}

bool BattleCore::choose_target(const BattlerRef& target, runtime::GameState& game) {
  std::optional<BattleAction> action = action_from_selection(commanded_actor, target, game);
  // Returns before the store, the sound and the queue, so the player can choose again from an
  // unchanged state.
  if (!action) return false;
  const BattlerRef actor = BattlerRef::actor(commanded_actor);
  set_action(actor, std::move(*action));
  scenes::play_system_se(game, scenes::kDecisionSe);
  record_action_start(actor, game);
  return true;
}

void BattleCore::apply_restriction(const BattlerRef& battler, runtime::GameState& game) {
  // Points at the stored action, so each assignment below replaces it in place and the battler
  // keeps its place in the turn queue.
  BattleAction* action = state.pending_actions.find(battler);
  if (action == nullptr) return;
  const auto resolved = resolve(battler, game);
  if (!resolved || !resolved->can_act(game.database)) {
    if (action->kind != BattleActionKind::None) *action = new_null_action(battler, game);
    return;
  }
  const std::int32_t restriction = resolved->restriction(game.database);
  if (restriction == 2 || restriction == 3) {
    // 2 turns the battler on the other side, 3 on its own: an actor with restriction 3 attacks a
    // random party member. When no target is found, the chosen action stays.
    const Side side = restriction == 2 ? battler.opposite_side() : battler.side();
    const BattlerRef target = random_battler(side, game);
    if (!target.is_none()) *action = new_attack_action_with_target(battler, target, 1, false, game);
    return;
  }
  // Checked last, because a restricted battler loses its own choice anyway. The action may have
  // been chosen some time before and no longer be possible now.
  if (!action->is_still_usable(game)) *action = new_null_action(battler, game);
}

void BattleCore::record_action_start(const BattlerRef& battler, runtime::GameState& game) {
  if (const BattleAction* action = state.pending_actions.find(battler);
      action != nullptr && game.game_config.maniac.value > 0) {
    interpreter::GameStateBridge bridge(game);
    // The six values are worked out before the hook runs, and the action pointer is not used after
    // it, since the hook receives the state and may change it.
    interpreter.run_maniac_battle_hook(kManiacActionHook, action_hook_values(battler, *action, game), bridge, state);
  }
  // Happens with or without a stored action or the hook. Each call adds an entry, so call this
  // once for each chosen action.
  turn_queue.push_back(battler);
}

}  // namespace corvalen::battle
