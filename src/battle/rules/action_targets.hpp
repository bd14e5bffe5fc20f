// Building actions. Every constructor first clears the user's defending
// flag (when the user resolves); the targets and scope are as named, the
// rest starts empty.
#pragma once

#include <cstdint>

#include "battle/model/battle_game.hpp"
#include "battle/rules/battle_action.hpp"

namespace corvalen::battle {

BattleAction new_null_action(const BattlerRef& source, const BattleGame& game);
// Leaves the user defending.
BattleAction new_defend_action(const BattlerRef& source, const BattleGame& game);
BattleAction new_observe_action(const BattlerRef& source, const BattleGame& game);
BattleAction new_charge_action(const BattlerRef& source, const BattleGame& game);
BattleAction new_escape_action(const BattlerRef& source, const BattleGame& game);
BattleAction new_transform_action(const BattlerRef& source, std::int32_t enemy_id, const BattleGame& game);
BattleAction new_wait_action(const BattlerRef& source, const BattleGame& game);
BattleAction new_self_destruct_action(const BattlerRef& source, TargetScope scope, const BattleGame& game);
BattleAction new_item_action(const BattlerRef& source, TargetScope scope, const lcf::Item& item,
                             const BattleGame& game);
BattleAction new_item_action_with_target(const BattlerRef& source, const BattlerRef& target, const lcf::Item& item,
                                         const BattleGame& game);
// A skill on a whole side.
BattleAction new_skill_action(const BattlerRef& source, TargetScope scope, const lcf::Skill& skill,
                              const BattleGame& game);
BattleAction new_skill_action_with_target(const BattlerRef& source, const BattlerRef& target,
                                          const lcf::Skill& skill, const lcf::Item* item, const BattleGame& game);
BattleAction new_attack_action(const BattlerRef& source, TargetScope scope, std::int32_t repeat, bool split,
                               const BattleGame& game);
BattleAction new_attack_action_with_target(const BattlerRef& source, const BattlerRef& target,
                                           std::int32_t repeat, bool split, const BattleGame& game);

}  // namespace corvalen::battle
