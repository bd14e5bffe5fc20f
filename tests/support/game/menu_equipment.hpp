// Equipment for the menu game of menu_game.hpp: weapons above and below
// what the actors wear, a two-handed one, a shield, armour that keeps a
// state on its wearer, a cursed state and the terms of the equipment and
// status screens. Free of GoogleTest, for the fuzz harness and the
// benchmark too.
#pragma once

#include <cstdint>

#include "lcf/database/database.hpp"

namespace corvalen::test {

namespace menu_equipment {
inline constexpr std::int32_t kSword = 14;   // weapon, attack +30
inline constexpr std::int32_t kAxe = 15;     // two-handed weapon, attack +60
inline constexpr std::int32_t kClub = 16;    // weapon, attack +5, Alex only
inline constexpr std::int32_t kShield = 17;  // shield, defense +10
inline constexpr std::int32_t kMail = 18;    // armour, defense +20, keeps kGuard on
// State 3: cursed, locks the equipment. State 4: doubles attack. State 5:
// halves attack. State 6: what the mail keeps on (2003 games).
inline constexpr std::int32_t kCurse = 3;
inline constexpr std::int32_t kMight = 4;
inline constexpr std::int32_t kWeak = 5;
inline constexpr std::int32_t kGuard = 6;
}  // namespace menu_equipment

// Adds the equipment, its states and terms to a database of the menu game.
void add_menu_equipment(lcf::Database& db);

}  // namespace corvalen::test
