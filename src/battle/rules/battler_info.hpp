// Small answers about a battler that the scenes and the rules share.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "battle/model/battler_ref.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::battle {

// An enemy's attack animation, an actor's unarmed one; 0 when absent.
std::int32_t basic_attack_animation(const runtime::Battler& battler, const runtime::GameParts& game);
// The display name; empty for a reference that does not resolve.
std::string_view battler_name(const BattlerRef& battler, const runtime::GameParts& game);
// The battle position; (0, 0) for a reference that does not resolve.
std::pair<std::int32_t, std::int32_t> battler_position(const BattlerRef& battler, const runtime::GameParts& game);

}  // namespace corvalen::battle
