// The enemy's battle answers that come from its database record.
#include <algorithm>

#include "lcf/database/database.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::runtime {

namespace {

// The answers below ask for the record on every call; a local step is
// inlined into them where the exported one would stay a call.
const lcf::Enemy* record_of(const GameEnemy& enemy, const lcf::Database& db) {
  // Null when the id names no record, so each answer below brings its own fallback.
  return find_record(db.enemies, enemy.enemy_id);
}

}  // namespace

// Beside the battle answers.
const lcf::Enemy* GameEnemy::record(const lcf::Database& db) const { return record_of(*this, db); }

// The view points into the database record, so it must not outlive that record or a change of its
// name.
std::string_view GameEnemy::name(const lcf::Database& db) const {
  const lcf::Enemy* enemy = record_of(*this, db);
  return enemy == nullptr ? std::string_view{} : std::string_view{enemy->name};
}

std::int32_t GameEnemy::base_parameter(std::int32_t lcf::Enemy::*field, const lcf::Database& db,
                                       const EngineLimits& limits) const {
  const lcf::Enemy* enemy = record_of(*this, db);
  // A missing record counts as 10 here; with a limit of 999, a stored 1500 gives 999 and a stored
  // 0 gives 1.
  const std::int32_t value = enemy == nullptr ? 10 : enemy->*field;
  if (value < 1) return 1;
  // Engine flags of 0 are enough because the default for this kind is 999 under every engine.
  return std::min(value, resolve_limit(LimitKind::BaseParameter, limits, db.system, 0));
}

std::int32_t GameEnemy::hit_rate(const lcf::Database& db) const {
  const lcf::Enemy* enemy = record_of(*this, db);
  if (enemy == nullptr) return 90;
  // Any value but -1 replaces the miss flag's choice, 0 included, and is returned without
  // clamping.
  if (enemy->cext_hit != -1) return enemy->cext_hit;
  return enemy->miss ? 70 : 90;
}

float GameEnemy::critical_chance(const lcf::Database& db) const {
  const lcf::Enemy* enemy = record_of(*this, db);
  // The record stores the chance as one in N, so an N of 30 gives about 0.033; returning here for
  // N of 0 or less keeps the division below valid.
  if (enemy == nullptr || !enemy->critical_hit || enemy->critical_hit_chance <= 0) return 0;
  return 1.0F / static_cast<float>(enemy->critical_hit_chance);
}

bool GameEnemy::has_flag(bool lcf::Enemy::*flag, const lcf::Database& db) const {
  const lcf::Enemy* enemy = record_of(*this, db);
  return enemy != nullptr && enemy->*flag;
}

AttributeSetRefs GameEnemy::attack_attribute_sets(const lcf::Database& db) const {
  AttributeSetRefs sets;
  if (const lcf::Enemy* enemy = record_of(*this, db)) sets.add(enemy->cext_attribute_set);
  return sets;
}

std::vector<std::int32_t> GameEnemy::attack_animations(const lcf::Database& db) const {
  const lcf::Enemy* enemy = record_of(*this, db);
  // An existing record gives exactly one entry, whatever its id; only a missing record gives an
  // empty list, so check before taking the first.
  return enemy == nullptr ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{enemy->maniac_unarmed_animation};
}

}  // namespace corvalen::runtime
