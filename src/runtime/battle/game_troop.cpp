/*
 * Fills the enemy list for a battle and works out what the defeated enemies leave behind. Setup
 * creates one enemy per troop member and may then hide some of them; hidden enemies stay in the
 * list, so an index keeps its meaning for the whole battle. Experience and gold share one summing
 * routine, while item drops roll separately for each enemy. All three can be scaled by game
 * variables, and scaling steps aside when its inputs are absent.
 */
#include "runtime/battle/game_troop.hpp"

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/config.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {

namespace {

// r in 0..99: 32-bit draws repeated while below 96, then the draw mod 100.
std::int32_t draw_percent(GameRng& rng) {
  // 2^32 divided by 100 leaves 96, so discarding the 96 lowest draws leaves 4294967200 values, an
  // exact multiple of 100, and each percent is equally likely.
  std::uint32_t draw = rng.next_u32();
  while (draw < 96) draw = rng.next_u32();
  return static_cast<std::int32_t>(draw % 100);
}

// The variable that a Monster Scaling setting names for the enemy at
// `index`, or 0 when the setting is off or names no variable.
std::int32_t scaling_value(std::int32_t setting, std::size_t index, const RewardScaling& scaling) {
  if (setting <= 0) return 0;
  std::int64_t id = setting;
  // With this setting on, neighbouring enemies read neighbouring variables: setting 5 gives
  // variable 7 to the enemy at index 2. The sum is 64-bit so that a large setting cannot overflow.
  if (scaling.settings->mon_sca_plus.value > 0) id += static_cast<std::int64_t>(index);
  if (id < 1 || static_cast<std::uint64_t>(id) > scaling.variables->values().size()) return 0;
  return scaling.variables->get(static_cast<std::int32_t>(id));
}

bool level_scaling_on(const RewardScaling& scaling) {
  return scaling.switches->get(scaling.settings->mon_sca_level_scaling.value);
}

enum class Reward : std::uint8_t { Exp, Gold };

std::int32_t reward(const GameTroop& troop, const lcf::Database& db, const RewardScaling& scaling, Reward kind) {
  const bool scaled = scaling.settings != nullptr && scaling.switches != nullptr && scaling.variables != nullptr;
  std::int32_t total = 0;
  for (std::size_t index = 0; index < troop.enemies.size(); ++index) {
    const GameEnemy& enemy = troop.enemies[index];
    if (!enemy.is_defeated()) continue;
    const lcf::Enemy* record = enemy.record(db);
    std::int32_t amount = record == nullptr ? 0 : (kind == Reward::Exp ? record->exp : record->gold);
    if (scaled) {
      const std::int32_t setting = kind == Reward::Exp ? scaling.settings->mon_sca_experience.value
                                                       : scaling.settings->mon_sca_money.value;
      std::int32_t factor = scaling_value(setting, index, scaling);
      // Zero stands for both no variable and a variable holding 0, and keeps the amount unscaled.
      // Level scaling comes after this test, so a level factor of 0 does reduce the amount to 0.
      if (factor != 0) {
        if (level_scaling_on(scaling)) factor = lcf::wrapping_mul(factor, scaling.level_factor);
        // The factor counts thousandths: 200 with 1500 gives 300. The product wraps before the
        // division, so 3000000 with 1500 gives 205032.
        amount = lcf::wrapping_mul(amount, factor) / 1000;
      }
    }
    total = lcf::wrapping_add(total, amount);
  }
  return total;
}

}  // namespace

void GameTroop::setup(std::int32_t troop_id, const lcf::Database& db, GameRng& rng) {
  enemies.clear();
  const lcf::Troop* found = find_record(db.troops, troop_id);
  if (found == nullptr) return;
  const lcf::Troop& troop = *found;
  enemies.reserve(troop.members.size());
  std::int32_t visible = 0;
  for (const lcf::TroopMember& member : troop.members) {
    enemies.push_back(GameEnemy::create(member, db, rng));
    if (!member.invisible) ++visible;
  }
  if (!troop.appear_randomly) return;
  for (GameEnemy& enemy : enemies) {
    // With three visible enemies, once the first two are hidden the third is kept without a draw.
    if (visible < 2) break;
    if (enemy.battler.hidden) continue;
    if (draw_percent(rng) < 40) {
      enemy.battler.hidden = true;
      --visible;
    }
  }
}

std::vector<std::size_t> GameTroop::alive_member_indices() const {
  std::vector<std::size_t> indices;
  for (std::size_t index = 0; index < enemies.size(); ++index) {
    const GameEnemy& enemy = enemies[index];
    if (!enemy.battler.hidden && !enemy.is_defeated()) indices.push_back(index);
  }
  return indices;
}

std::int32_t GameTroop::exp_reward(const lcf::Database& db, const RewardScaling& scaling) const {
  return reward(*this, db, scaling, Reward::Exp);
}

std::int32_t GameTroop::gold_reward(const lcf::Database& db, const RewardScaling& scaling) const {
  return reward(*this, db, scaling, Reward::Gold);
}

std::vector<std::int32_t> GameTroop::roll_item_drops(const lcf::Database& db, GameRng& rng,
                                                     const RewardScaling& scaling) const {
  const bool with_variables = scaling.settings != nullptr && scaling.variables != nullptr;
  const bool with_rate = with_variables && scaling.switches != nullptr;
  std::vector<std::int32_t> drops;
  for (std::size_t index = 0; index < enemies.size(); ++index) {
    const GameEnemy& enemy = enemies[index];
    if (!enemy.is_defeated()) continue;
    const lcf::Enemy* record = enemy.record(db);
    std::int32_t item = record == nullptr ? 0 : record->drop_id;
    if (with_variables) {
      item = lcf::saturating_add(item, scaling_value(scaling.settings->mon_sca_item_id.value, index, scaling));
    }
    // Leaving before the roll means that an enemy with nothing to drop uses up no random number.
    if (item <= 0) continue;
    std::int32_t chance = record == nullptr ? 0 : record->drop_prob;
    if (with_rate) {
      // Held in 64 bits because variable times level can pass the 32-bit range. A chance of 10
      // with a factor of 2500 becomes 25.
      std::int64_t factor = scaling_value(scaling.settings->mon_sca_item_drop_rate.value, index, scaling);
      if (factor != 0) {
        if (level_scaling_on(scaling)) factor *= scaling.level_factor;
        chance = lcf::saturating_cast<std::int32_t>(lcf::saturating_mul<std::int64_t>(chance, factor) / 1000);
      }
    }
    const std::int32_t roll = draw_percent(rng) + 1;
    // The roll is 1..100, so a chance of 0 never drops and a chance of 100 always does.
    if (chance >= roll) drops.push_back(item);
  }
  return drops;
}

}  // namespace corvalen::runtime
