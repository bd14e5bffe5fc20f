// The four battle parameters as the menus and the shop show them: the
// actor's parameter with both weapons, its bonus and its equipment, plus
// its battle modifier, within 1 and the battle-parameter limit, then
// doubled or halved by the states that affect it (a double is not limited
// again).
#pragma once

#include <array>
#include <cstdint>

#include "runtime/state/game_parts.hpp"

namespace corvalen::runtime {
struct GameActor;
}  // namespace corvalen::runtime

namespace corvalen::scenes {

using runtime::GameState;

std::int32_t displayed_attack(const runtime::GameParts& game, const runtime::GameActor& actor);
std::int32_t displayed_defense(const runtime::GameParts& game, const runtime::GameActor& actor);
std::int32_t displayed_spirit(const runtime::GameParts& game, const runtime::GameActor& actor);
std::int32_t displayed_agility(const runtime::GameParts& game, const runtime::GameActor& actor);

// The four in that order.
using ParameterValues = std::array<std::int32_t, 4>;
ParameterValues displayed_parameters(const runtime::GameParts& game, const runtime::GameActor& actor);

}  // namespace corvalen::scenes
