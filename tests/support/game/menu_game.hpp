// The small game of state_game.hpp with what the game menus use: items of
// every kind the menus treat apart (recovery, switch, escape, teleport,
// half-SP armour, a weapon casting a skill), skills (heal one, heal all,
// teleport, escape, switch), states and the terms the menus show. Free of
// GoogleTest: the fuzz harness and the benchmark use it too.
#pragma once

#include <cstdint>
#include <string>

#include "lcf/database/database.hpp"
#include "runtime/state/runtime_error.hpp"

namespace corvalen::runtime {
class GameState;
}  // namespace corvalen::runtime

namespace corvalen::test {

namespace menu_item {
inline constexpr std::int32_t kPotion = 4;     // +50 HP, one member
inline constexpr std::int32_t kTonic = 5;      // +30 HP, whole party
inline constexpr std::int32_t kBell = 6;       // switch kBellSwitch
inline constexpr std::int32_t kSmoke = 7;      // casts kEscape
inline constexpr std::int32_t kWing = 8;       // casts kTeleport, one use
inline constexpr std::int32_t kCharm = 9;      // accessory, half SP cost
inline constexpr std::int32_t kDagger = 10;    // weapon casting kHeal
inline constexpr std::int32_t kHerb = 11;      // recovery, map only
inline constexpr std::int32_t kStone = 12;     // a plain item
inline constexpr std::int32_t kLever = 13;     // casts kFlip
}  // namespace menu_item

namespace menu_skill {
inline constexpr std::int32_t kHeal = 1;      // one ally, 5 SP
inline constexpr std::int32_t kTeleport = 2;  // 8 SP
inline constexpr std::int32_t kEscape = 3;    // 4 SP
inline constexpr std::int32_t kFlip = 4;      // switch kFlipSwitch, 2 SP
inline constexpr std::int32_t kMendAll = 5;   // whole party, 10 SP
inline constexpr std::int32_t kFocus = 6;     // 10 % of the maximum SP (2003)
}  // namespace menu_skill

inline constexpr std::int32_t kBellSwitch = 11;
inline constexpr std::int32_t kFlipSwitch = 12;
// State 2: priority 50, colour 2.
inline constexpr std::int32_t kMenuPoison = 2;

// An item record: its name, the description "<name> description", its type.
lcf::Item menu_item_record(std::int32_t id, std::string name, std::int32_t type);

// Adds the menu records and terms to a database of the small game.
void add_menu_records(lcf::Database& db);

// The small game with the menu records, its data reset run; Alex (actor
// 1) knows every menu skill.
runtime::RuntimeResult<void> install_menu_game(runtime::GameState& state);

}  // namespace corvalen::test
