// One troop member in a battle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "lcf/database/enemy.hpp"
#include "runtime/battler_records/attribute_set_refs.hpp"
#include "runtime/battler_records/battler_data.hpp"
#include "runtime/battler_records/state_list.hpp"

namespace corvalen::lcf {
struct Database;
}

namespace corvalen::runtime {

class EngineLimits;
class GameRng;

struct GameEnemy {
  StateList states;
  BattlerData battler;
  // The troop member it was made from.
  lcf::TroopMember member;
  // The member's enemy id when it names an enemy, else 0.
  std::int32_t enemy_id = 0;
  std::int32_t hp = 0;
  std::int32_t sp = 0;
  // Countdowns the battle sets for its sprite effects, indexed by the
  // constants below.
  std::int32_t countdowns[3] = {0, 0, 0};
  static constexpr std::size_t kDamageBlink = 0;
  // Dying, or leaving the battle by escaping.
  static constexpr std::size_t kDeathFade = 1;
  // Destroying itself.
  static constexpr std::size_t kBurstFade = 2;
  // What the battle sets a countdown to.
  static constexpr std::int32_t kEffectFrames = 30;

  // A fresh enemy for `member`: full HP and SP, its position and hidden
  // flag from the member, the effect frame counter drawn at random 0..63.
  static GameEnemy create(const lcf::TroopMember& member, const lcf::Database& db, GameRng& rng);

  // The database record, or none when the id names no enemy.
  const lcf::Enemy* record(const lcf::Database& db) const;

  // Battle answers from the database record; without one: an empty name,
  // parameters of 10, hit rate 90, no critical hits, no attribute sets or
  // animations.
  std::string_view name(const lcf::Database& db) const;
  // A parameter field of the record (10 without one), within 1 and the
  // base parameter limit.
  std::int32_t base_parameter(std::int32_t lcf::Enemy::*field, const lcf::Database& db,
                              const EngineLimits& limits) const;
  std::int32_t hit_rate(const lcf::Database& db) const;
  float critical_chance(const lcf::Database& db) const;
  // The record's flag; false without one.
  bool has_flag(bool lcf::Enemy::*flag, const lcf::Database& db) const;
  AttributeSetRefs attack_attribute_sets(const lcf::Database& db) const;
  std::vector<std::int32_t> attack_animations(const lcf::Database& db) const;

  // HP at or below 0, or the death state held.
  bool is_defeated() const { return hp < 1 || holds_state(states, kDeathState); }

  // One battle frame: the countdowns, the shake and flash, the frame counter.
  void update_effects();
};

// An enemy's maximum HP and SP: from the record, each within the database
// limit (-1: none); without a record 10, or the limit when it is lower.
std::int32_t enemy_max_hp(const lcf::Enemy* enemy, const lcf::Database& db);
std::int32_t enemy_max_sp(const lcf::Enemy* enemy, const lcf::Database& db);

}  // namespace corvalen::runtime
