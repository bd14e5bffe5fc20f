// Which engine variant a game was made for and how far its numbers may go:
// the bits of the engine flags word (EngineFlags) and the kinds of limit an
// override may set (EngineLimits). The executable reader tells them from a
// game's files; the game rules read them.
#pragma once

#include <cstdint>

namespace corvalen::lcf {

// The bit values of the engine flags word.
namespace engine_flags {
inline constexpr std::int32_t kRpg2000 = 1;
inline constexpr std::int32_t kRpg2003 = 2;
inline constexpr std::int32_t kUpdatedRelease = 4;
inline constexpr std::int32_t kEnglishRelease = 8;
// The engine's own extensions, always on.
inline constexpr std::int32_t kExtensions = 16;
}  // namespace engine_flags

enum class LimitKind : std::uint8_t {
  VariableMin = 0,
  VariableMax = 1,
  ActorMaxHp = 2,
  ActorMaxSp = 3,
  BaseParameter = 4,
  BattleParameter = 5,
  Damage = 6,
  Exp = 7,
  Level = 8,
  Gold = 9,
  ItemCount = 10,
};

}  // namespace corvalen::lcf
