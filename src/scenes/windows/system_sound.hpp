// The system sound effects the windows and scenes play by index: 0 cursor,
// 1 decision, 2 cancel, 3 buzzer, the battle's 4 to 10, 11 item use. A saved sound with a file
// name replaces the database's.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"

namespace corvalen::scenes {

using runtime::GameState;

inline constexpr std::int32_t kCursorSe = 0;
inline constexpr std::int32_t kDecisionSe = 1;
inline constexpr std::int32_t kCancelSe = 2;
inline constexpr std::int32_t kBuzzerSe = 3;
inline constexpr std::int32_t kBattleStartSe = 4;
inline constexpr std::int32_t kEscapeSe = 5;
inline constexpr std::int32_t kEnemyDamagedSe = 7;
inline constexpr std::int32_t kActorDamagedSe = 8;
inline constexpr std::int32_t kDodgeSe = 9;
inline constexpr std::int32_t kEnemyDeathSe = 10;
inline constexpr std::int32_t kItemUseSe = 11;

// Indices outside 0..11 play nothing.
void play_system_se(const runtime::GameParts& game, std::int32_t index);

}  // namespace corvalen::scenes
