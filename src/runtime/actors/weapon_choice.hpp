// Which weapons an attack uses: a weapon choice of 0 counts every weapon,
// 1 or 2 only that slot's. Walked in place by the actor's battle answers,
// which ask for the weapons several times a hit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/actors/game_actor.hpp"

namespace corvalen::runtime {

inline bool weapon_choice_uses_slot(std::uint8_t weapon, std::size_t slot) { return weapon == 0 || weapon == slot + 1; }

// Calls `visit(item)` for each weapon the choice uses, in slot order: the
// items `GameActor::chosen_weapons` lists, without building the list.
template <typename Visit>
void for_each_chosen_weapon(const GameActor& actor, std::uint8_t weapon, const lcf::Database& db, Visit visit) {
  if (weapon_choice_uses_slot(weapon, 0)) {
    if (const lcf::Item* item = actor.first_weapon(db)) visit(*item);
  }
  if (weapon_choice_uses_slot(weapon, 1)) {
    if (const lcf::Item* item = actor.second_weapon(db)) visit(*item);
  }
}

}  // namespace corvalen::runtime
