// The game's six transition settings (teleport, battle start and battle
// end, each an erase and a show) and the screen transition kinds they
// select. Each setting is an index 0..20 into the game's list of effects:
// the saved override when it is 0 or more, else the database's value when
// it is above 0, else 0; an index above 20 counts as 20 (no transition).
#pragma once

#include <cstdint>

namespace corvalen::lcf {
struct System;
struct SaveSystem;
}  // namespace corvalen::lcf

namespace corvalen::scenes {

enum class SystemTransition : std::uint8_t {
  TeleportErase = 0,
  TeleportShow = 1,
  BattleStartErase = 2,
  BattleStartShow = 3,
  BattleEndErase = 4,
  BattleEndShow = 5,
};

inline constexpr std::int32_t kLastTransitionIndex = 20;

std::int32_t system_transition_index(const lcf::System& database, const lcf::SaveSystem& saved,
                                     SystemTransition setting);

// The transition kind of an index (clamped to 0..20); the erase settings
// read the erase column, the show settings the show column.
std::uint8_t erase_transition_kind(std::int32_t index);
std::uint8_t show_transition_kind(std::int32_t index);

// The kind the setting selects now.
std::uint8_t system_transition_kind(const lcf::System& database, const lcf::SaveSystem& saved,
                                    SystemTransition setting);

}  // namespace corvalen::scenes
