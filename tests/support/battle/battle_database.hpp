// The small game of state_game.hpp with what a battle needs: weapons that
// inflict, remove and attack all, armour, skills and items of each kind
// and scope, restricting, reflecting and releasable states, physical and
// magical attributes with a negative rate, enemies with action patterns of
// every condition, troops with event pages and animations with cues. The
// party is actors 1 and 2; actor 4 joins only when a test adds it. Free of
// GoogleTest: benchmarks use it too.
#pragma once

#include <array>
#include <cstdint>

#include "lcf/database/database.hpp"
#include "lcf/engine_flags.hpp"
#include "lcf/reader/flag_set.hpp"

namespace corvalen::test {

namespace battle_state_id {
inline constexpr std::int32_t kDeath = 1;
// Restriction 1: cannot act; never wears off by itself.
inline constexpr std::int32_t kStun = 2;
// Restriction 2: attacks the other side at random.
inline constexpr std::int32_t kBerserk = 3;
// Restriction 3: attacks its own side at random.
inline constexpr std::int32_t kConfused = 4;
// Released by damage with 100 %; ends with the battle.
inline constexpr std::int32_t kSleep = 5;
inline constexpr std::int32_t kReflect = 6;
// Evades all physical attacks.
inline constexpr std::int32_t kBlink = 7;
inline constexpr std::int32_t kPoison = 8;
}  // namespace battle_state_id

namespace battle_attribute_id {
// Physical: rates 150 / 100 / 100 / 50 / -50.
inline constexpr std::int32_t kSlash = 1;
// Magical: rates 200 / 150 / 100 / 50 / -100.
inline constexpr std::int32_t kFire = 2;
}  // namespace battle_attribute_id

namespace battle_item_id {
inline constexpr std::int32_t kPotion = 1;
// Medicine usable only on dead targets, removes death.
inline constexpr std::int32_t kPhoenix = 2;
// Turns switch 5 ON.
inline constexpr std::int32_t kLever = 3;
// Weapon: slash, inflicts poison 50 %, SP cost 2.
inline constexpr std::int32_t kSword = 4;
// Weapon: attacks all enemies.
inline constexpr std::int32_t kWhip = 5;
// Weapon: 2003 reverse state effect, removes sleep.
inline constexpr std::int32_t kWand = 6;
// Armour: halves SP costs.
inline constexpr std::int32_t kRobe = 7;
// An item of no usable kind (a plain item).
inline constexpr std::int32_t kPebble = 8;
// Casts skill kFire when used.
inline constexpr std::int32_t kScroll = 9;
}  // namespace battle_item_id

namespace battle_skill_id {
// Scope 0, power 30, magical fire, variance 4.
inline constexpr std::int32_t kFire = 1;
// Scope 1, power 20.
inline constexpr std::int32_t kQuake = 2;
// Scope 2, heals HP.
inline constexpr std::int32_t kFocus = 3;
// Scope 3, heals HP.
inline constexpr std::int32_t kHeal = 4;
// Scope 4, heals HP.
inline constexpr std::int32_t kHealAll = 5;
// Scope 3, removes death: revives.
inline constexpr std::int32_t kRaise = 6;
// Switch skill: switch 6.
inline constexpr std::int32_t kAlarm = 7;
// Escape skill.
inline constexpr std::int32_t kFlee = 8;
// Scope 0, inflicts sleep and poison (no HP).
inline constexpr std::int32_t kHex = 9;
// Scope 0, lowers attack and defense.
inline constexpr std::int32_t kBreak = 10;
// Scope 0, lowers resistance to slash and fire.
inline constexpr std::int32_t kExpose = 11;
// Scope 0, absorbs HP.
inline constexpr std::int32_t kDrain = 12;
// Scope 0, inflicts death.
inline constexpr std::int32_t kDoom = 13;
// Scope 0, costs HP (fixed 5) and SP 4.
inline constexpr std::int32_t kBlood = 14;
}  // namespace battle_skill_id

namespace battle_enemy_id {
// Patterns: attack (rating 10), skill Fire (5), defend (1).
inline constexpr std::int32_t kSlime = 1;
// Eight patterns, one of each condition type 0..7.
inline constexpr std::int32_t kBat = 2;
// Flying, reflects nothing, attack states: sleep 100 %.
inline constexpr std::int32_t kWisp = 3;
}  // namespace battle_enemy_id

// Troop 1: slime, bat, wisp; two event pages. Troop 2: one hidden slime.
// Troop 3: eight members, the three enemies in turn.
inline constexpr std::int32_t kBattleTroopId = 1;
inline constexpr std::int32_t kHiddenTroopId = 2;
inline constexpr std::int32_t kLargeTroopId = 3;

namespace battle_animation_id {
// Four frames: a sound on frame 1, a target flash on frame 2, a screen
// shake on frame 3, a target shake and a screen flash on frame 4.
inline constexpr std::int32_t kCued = 1;
// Ten frames, no cues.
inline constexpr std::int32_t kLong = 2;
}  // namespace battle_animation_id

// A common event with no commands, for the Maniac battle hooks.
inline constexpr std::int32_t kHookCommonEvent = 1;

// The engine-flag sets battles are tested under.
inline constexpr std::array<std::int32_t, 4> kBattleEngineFlags = {
    lcf::engine_flags::kRpg2000,
    lcf::engine_flags::kRpg2000 | lcf::engine_flags::kUpdatedRelease,
    lcf::engine_flags::kRpg2003,
    lcf::engine_flags::kRpg2003 | lcf::engine_flags::kUpdatedRelease,
};

lcf::Database battle_database();

// A flag set of `count` flags with the 1-based ids set.
lcf::FlagSet flags_of(std::size_t count, std::initializer_list<std::int32_t> ids);

}  // namespace corvalen::test
