/*
 * Builds the battle state of one troop member and advances its visual effects frame by frame.
 * Creation checks the member's enemy id against the database, then fills HP and SP to their capped
 * maxima. The maxima also accept a null record, so an enemy without a database entry still gets
 * usable values.
 */
#include "runtime/battle/game_enemy.hpp"

#include <algorithm>

#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {

namespace {

// `value` lowered to `limit` unless the limit is -1 (none).
std::int32_t within_limit(std::int32_t value, std::int32_t limit) {
  return limit == -1 ? value : std::min(value, limit);
}

}  // namespace

std::int32_t enemy_max_hp(const lcf::Enemy* enemy, const lcf::Database& db) {
  const std::int32_t limit = db.system.cext_max_enemy_hp;
  if (enemy == nullptr) return within_limit(10, limit);
  // The floor of 1 comes before the cap: a stored 0 becomes 1, and 900 under a cap of 500 becomes
  // 500.
  return within_limit(std::max(enemy->max_hp, 1), limit);
}

std::int32_t enemy_max_sp(const lcf::Enemy* enemy, const lcf::Database& db) {
  const std::int32_t limit = db.system.cext_max_enemy_sp;
  if (enemy == nullptr) return within_limit(10, limit);
  return within_limit(std::max(enemy->max_sp, 0), limit);
}

GameEnemy GameEnemy::create(const lcf::TroopMember& member, const lcf::Database& db, GameRng& rng) {
  GameEnemy enemy;
  enemy.member = member;
  enemy.enemy_id = find_record(db.enemies, member.enemy_id) != nullptr ? member.enemy_id : 0;
  enemy.battler.battle_x = member.x;
  enemy.battler.battle_y = member.y;
  enemy.battler.hidden = member.invisible;
  const lcf::Enemy* record = enemy.record(db);
  enemy.hp = enemy_max_hp(record, db);
  enemy.sp = enemy_max_sp(record, db);
  enemy.battler.frame_counter = static_cast<std::int32_t>(rng.next_u32() & 63u);
  return enemy;
}

void GameEnemy::update_effects() {
  for (std::int32_t& countdown : countdowns) {
    // Stops at 0, so a finished countdown stays finished until it is set again.
    if (countdown > 0) --countdown;
  }
  update_battler_effects(battler);
}

}  // namespace corvalen::runtime
