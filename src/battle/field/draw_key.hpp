// The order in which battle sprites are drawn: a larger key later, in
// front. Sprites lower on the field come later; at equal depth a troop
// member comes after an actor, and a lower index after a higher one.
#pragma once

#include <algorithm>
#include <cstdint>

#include "battle/model/battler_ref.hpp"

namespace corvalen::battle {

inline constexpr std::uint64_t kBattleSpriteLayer = std::uint64_t{40} << 56;

// 40 x 2^56 + max(base + tag, 0) x 128 + max(128 - index, 0).
inline std::uint64_t battle_draw_key(std::int64_t base, BattlerTag tag, std::int64_t index) {
  const auto depth = static_cast<std::uint64_t>(std::max<std::int64_t>(base + static_cast<std::int64_t>(tag), 0));
  const auto order = static_cast<std::uint64_t>(std::max<std::int64_t>(128 - index, 0));
  return kBattleSpriteLayer + depth * 128 + order;
}

}  // namespace corvalen::battle
