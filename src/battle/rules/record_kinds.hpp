// The kinds and scopes of database skills and items the battle tells
// apart, and one question about their flag sets.
#pragma once

#include <cstdint>

#include "lcf/reader/flag_set.hpp"

namespace corvalen::battle {

namespace skill_type {
inline constexpr std::int32_t kTeleport = 1;
inline constexpr std::int32_t kEscape = 2;
inline constexpr std::int32_t kSwitch = 3;
}  // namespace skill_type

namespace skill_scope {
inline constexpr std::int32_t kOneEnemy = 0;
inline constexpr std::int32_t kAllEnemies = 1;
inline constexpr std::int32_t kUser = 2;
inline constexpr std::int32_t kOneAlly = 3;
inline constexpr std::int32_t kAllAllies = 4;
}  // namespace skill_scope

namespace item_kind {
inline constexpr std::int32_t kWeapon = 1;
inline constexpr std::int32_t kMedicine = 6;
inline constexpr std::int32_t kSwitch = 10;
}  // namespace item_kind

inline bool any_flag(const lcf::FlagSet& set) {
  for (std::size_t index = 0; index < set.size(); ++index)
    if (set.get(index)) return true;
  return false;
}

}  // namespace corvalen::battle
