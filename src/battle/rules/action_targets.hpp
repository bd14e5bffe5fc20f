// Building actions. Every constructor first clears the user's defending
// flag (when the user resolves); the targets and scope are as named, the
// rest starts empty.
#pragma once

#include <cstdint>

#include "battle/rules/battle_action.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::battle {

// Stands in when auto-battle finds nothing worth doing, so the caller still has an action to
// store.
BattleAction new_null_action(const BattlerRef& source, const runtime::GameParts& game);
// Leaves the user defending.
BattleAction new_defend_action(const BattlerRef& source, const runtime::GameParts& game);
BattleAction new_observe_action(const BattlerRef& source, const runtime::GameParts& game);
BattleAction new_charge_action(const BattlerRef& source, const runtime::GameParts& game);
BattleAction new_escape_action(const BattlerRef& source, const runtime::GameParts& game);
BattleAction new_transform_action(const BattlerRef& source, std::int32_t enemy_id, const runtime::GameParts& game);
BattleAction new_wait_action(const BattlerRef& source, const runtime::GameParts& game);
BattleAction new_self_destruct_action(const BattlerRef& source, TargetScope scope, const runtime::GameParts& game);
BattleAction new_item_action(const BattlerRef& source, TargetScope scope, const lcf::Item& item,
                             const runtime::GameParts& game);
// Building one already changes the user's defending state, so construct an action only once the
// choice is final, not to compare candidates.
BattleAction new_item_action_with_target(const BattlerRef& source, const BattlerRef& target, const lcf::Item& item,
                                         const runtime::GameParts& game);
// A skill on a whole side.
BattleAction new_skill_action(const BattlerRef& source, TargetScope scope, const lcf::Skill& skill,
                              const runtime::GameParts& game);
// `item` is null when the battler casts the skill directly, as auto-battle does; otherwise it is
// the item the skill is cast through.
BattleAction new_skill_action_with_target(const BattlerRef& source, const BattlerRef& target,
                                          const lcf::Skill& skill, const lcf::Item* item, const runtime::GameParts& game);
// `repeat` is 1, or 2 for an enemy's double attack. `split` lets two weapons strike their own hits
// in turn; auto-battle sets it only outside the 2000 layout.
BattleAction new_attack_action(const BattlerRef& source, TargetScope scope, std::int32_t repeat, bool split,
                               const runtime::GameParts& game);
// Takes one target settled beforehand: auto-battle scores the troop first and comes here only when
// a foe scored above 0.
BattleAction new_attack_action_with_target(const BattlerRef& source, const BattlerRef& target,
                                           std::int32_t repeat, bool split, const runtime::GameParts& game);

}  // namespace corvalen::battle
