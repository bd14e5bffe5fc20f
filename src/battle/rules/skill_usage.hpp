// Whether a battler can use a skill in battle, what it costs, and whether a
// skill would do anything to a target.
#pragma once

#include <cstdint>

#include "battle/model/battler_ref.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::lcf {
struct Skill;
}

namespace corvalen::battle {

// Costs, held states' seals, the weapons a physical skill needs and the
// skill's type.
bool can_use_skill_in_battle(const runtime::Battler& battler, std::int32_t skill_id, const runtime::GameParts& game);
std::int32_t skill_sp_cost_of(const runtime::Battler& battler, const lcf::Skill& skill,
                              const runtime::GameParts& game);
std::int32_t skill_hp_cost_of(const runtime::Battler& battler, const lcf::Skill& skill,
                              const runtime::GameParts& game);
// The skill has an effect on the target (a dead or missing one only for
// reviving skills). `emulation`: judge as the original engine does.
bool action_target_valid(const lcf::Skill& skill, const BattlerRef& target, bool emulation,
                         const runtime::GameParts& game);

}  // namespace corvalen::battle
