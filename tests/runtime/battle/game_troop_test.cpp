#include "runtime/battle/game_troop.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/config.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {
namespace {

lcf::Enemy enemy(std::int32_t max_hp, std::int32_t exp, std::int32_t gold) {
  lcf::Enemy record;
  record.max_hp = max_hp;
  record.exp = exp;
  record.gold = gold;
  return record;
}

lcf::TroopMember member(std::int32_t enemy_id, bool invisible = false) {
  lcf::TroopMember record;
  record.enemy_id = enemy_id;
  record.x = 10 * enemy_id;
  record.y = 20;
  record.invisible = invisible;
  return record;
}

lcf::Database troop_database(std::vector<lcf::TroopMember> members, bool appear_randomly = false) {
  lcf::Database db;
  db.enemies = {enemy(100, 30, 40), enemy(0, 50, 60), enemy(50000, 7, 8)};
  lcf::Troop troop;
  troop.members = std::move(members);
  troop.appear_randomly = appear_randomly;
  db.troops.push_back(troop);
  return db;
}

// A generator whose next outputs, after skipping `skip` values, are known.
std::vector<std::uint32_t> outputs(std::uint32_t seed, std::size_t count) {
  GameRng rng(seed);
  std::vector<std::uint32_t> values;
  for (std::size_t i = 0; i < count; ++i) values.push_back(rng.next_u32());
  return values;
}

TEST(GameTroop, SetupBuildsOneEnemyPerMemberWithItsLimits) {
  lcf::Database db = troop_database({member(1), member(2), member(3, true), member(99)});
  db.system.cext_max_enemy_hp = 9999;
  GameRng rng(7);
  GameTroop troop;
  troop.setup(1, db, rng);
  ASSERT_EQ(troop.enemies.size(), 4u);
  EXPECT_EQ(troop.enemies[0].hp, 100);
  EXPECT_EQ(troop.enemies[1].hp, 1);     // max_hp 0 starts with 1
  EXPECT_EQ(troop.enemies[2].hp, 9999);  // capped by the database limit
  EXPECT_EQ(troop.enemies[3].enemy_id, 0);
  EXPECT_EQ(troop.enemies[3].hp, 10);
  EXPECT_EQ(troop.enemies[3].sp, 10);
  EXPECT_TRUE(troop.enemies[2].battler.hidden);
  EXPECT_EQ(troop.enemies[1].battler.battle_x, 20);
  EXPECT_EQ(troop.enemies[1].battler.battle_y, 20);

  // The frame counters are the low six bits of one draw per member.
  const std::vector<std::uint32_t> draws = outputs(7, 4);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(troop.enemies[i].battler.frame_counter, static_cast<std::int32_t>(draws[i] & 63u));
  }

  db.system.cext_max_enemy_sp = 4;
  troop.setup(1, db, rng);
  EXPECT_EQ(troop.enemies[3].sp, 4);  // no record: the lower limit

  troop.setup(0, db, rng);
  EXPECT_TRUE(troop.enemies.empty());
  troop.setup(2, db, rng);
  EXPECT_TRUE(troop.enemies.empty());
}

// A seed whose draws, after the members' frame counters, hide the members
// the predicate asks for.
TEST(GameTroop, RandomAppearanceKeepsOneVisible) {
  // One visible member is never hidden.
  {
    lcf::Database db = troop_database({member(1), member(2, true)}, true);
    for (std::uint32_t seed = 0; seed < 50; ++seed) {
      GameRng rng(seed);
      GameTroop troop;
      troop.setup(1, db, rng);
      EXPECT_FALSE(troop.enemies[0].battler.hidden);
    }
  }
  // Three visible members: find a seed whose first two percent draws are
  // below 40; the first two are hidden and the third stays.
  lcf::Database db = troop_database({member(1), member(2), member(3)}, true);
  bool found = false;
  for (std::uint32_t seed = 0; seed < 2000 && !found; ++seed) {
    const std::vector<std::uint32_t> draws = outputs(seed, 5);
    if (draws[3] < 96 || draws[4] < 96 || draws[3] % 100 >= 40 || draws[4] % 100 >= 40) continue;
    found = true;
    GameRng rng(seed);
    GameTroop troop;
    troop.setup(1, db, rng);
    EXPECT_TRUE(troop.enemies[0].battler.hidden);
    EXPECT_TRUE(troop.enemies[1].battler.hidden);
    EXPECT_FALSE(troop.enemies[2].battler.hidden);
    EXPECT_EQ(rng.next_u32(), outputs(seed, 6)[5]);  // no third draw
  }
  EXPECT_TRUE(found);
  // Over many seeds at least one member always stays visible.
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    GameRng rng(seed);
    GameTroop troop;
    troop.setup(1, db, rng);
    EXPECT_FALSE(troop.alive_member_indices().empty());
  }
}

TEST(GameTroop, AliveMembersSkipHiddenDeadAndKnockedOut) {
  lcf::Database db = troop_database({member(1), member(2), member(1, true), member(1)});
  GameRng rng;
  GameTroop troop;
  troop.setup(1, db, rng);
  troop.enemies[1].hp = 0;
  troop.enemies[3].states = {1};
  EXPECT_EQ(troop.alive_member_indices(), (std::vector<std::size_t>{0}));
}

struct ScalingFixture {
  GameConfig settings;
  GameSwitches switches;
  GameVariables variables;

  ScalingFixture() { variables.reset(VariableRange{}); }
  RewardScaling scaling(std::int32_t level_factor) const { return {&settings, &switches, &variables, level_factor}; }
};

TEST(GameTroop, RewardsCountDefeatedEnemiesAndScale) {
  lcf::Database db = troop_database({member(1), member(2), member(3, true), member(1)});
  GameRng rng;
  GameTroop troop;
  troop.setup(1, db, rng);
  for (std::size_t i : {0u, 1u}) troop.enemies[i].hp = 0;
  // The hidden third enemy is not defeated; the fourth holds the death state.
  troop.enemies[3].states = {1};
  EXPECT_EQ(troop.exp_reward(db, {}), 30 + 50 + 30);
  EXPECT_EQ(troop.gold_reward(db, {}), 40 + 60 + 40);

  ScalingFixture fixture;
  fixture.settings.mon_sca_money.value = 5;
  fixture.variables.set(5, 500);
  EXPECT_EQ(troop.gold_reward(db, fixture.scaling(0)), 20 + 30 + 20);
  // Per-member variables: the second enemy uses variable 6, the fourth 8.
  fixture.settings.mon_sca_plus.value = 1;
  fixture.variables.set(6, 2000);
  EXPECT_EQ(troop.gold_reward(db, fixture.scaling(0)), 20 + 120 + 40);
  // Without the switches (or any of the three) nothing is scaled.
  EXPECT_EQ(troop.gold_reward(db, {&fixture.settings, nullptr, &fixture.variables, 0}), 140);

  // Level scaling: variable value 100 times level factor 15 = x1.5.
  ScalingFixture levels;
  levels.settings.mon_sca_experience.value = 3;
  levels.settings.mon_sca_level_scaling.value = 4;
  levels.variables.set(3, 100);
  levels.switches.set(4, true);
  EXPECT_EQ(troop.exp_reward(db, levels.scaling(15)), 45 + 75 + 45);
  levels.switches.set(4, false);
  EXPECT_EQ(troop.exp_reward(db, levels.scaling(15)), 3 + 5 + 3);
}

TEST(GameTroop, RewardSumsWrapAsThirtyTwoBits) {
  lcf::Database db = troop_database({member(1), member(1)});
  db.enemies[0].exp = 2147483647;
  GameRng rng;
  GameTroop troop;
  troop.setup(1, db, rng);
  for (GameEnemy& e : troop.enemies) e.hp = 0;
  EXPECT_EQ(troop.exp_reward(db, {}), -2);
}

TEST(GameTroop, ItemDropsFollowTheirChance) {
  lcf::Database db = troop_database({member(1), member(2), member(3)});
  db.enemies[0].drop_id = 4;
  db.enemies[0].drop_prob = 100;
  db.enemies[1].drop_id = 5;
  db.enemies[1].drop_prob = 0;
  db.enemies[2].drop_id = 0;
  GameRng rng(3);
  GameTroop troop;
  troop.setup(1, db, rng);
  for (GameEnemy& e : troop.enemies) e.hp = 0;
  for (int round = 0; round < 50; ++round) {
    EXPECT_EQ(troop.roll_item_drops(db, rng, {}), (std::vector<std::int32_t>{4}));
  }

  // Scaled: the item id moves by a variable, the chance by another.
  ScalingFixture fixture;
  fixture.settings.mon_sca_item_id.value = 1;
  fixture.settings.mon_sca_item_drop_rate.value = 2;
  fixture.variables.set(1, 100);
  fixture.variables.set(2, 1);  // chance 100 x 1 / 1000 = 0
  EXPECT_TRUE(troop.roll_item_drops(db, rng, fixture.scaling(0)).empty());
  fixture.variables.set(2, 1000);
  // The third enemy's id 0 + 100 now drops with its chance of 100.
  EXPECT_EQ(troop.roll_item_drops(db, rng, fixture.scaling(0)), (std::vector<std::int32_t>{104, 100}));
}

TEST(GameEnemy, UpdateEffectsCountsDownAndAdvances) {
  GameEnemy enemy;
  enemy.countdowns[0] = 2;
  enemy.countdowns[2] = -1;
  enemy.battler.shake_time = 1;
  enemy.battler.shake_offset = 5;
  enemy.battler.flash_intensity = 30;
  enemy.battler.flash_time = 3;
  enemy.battler.frame_counter = 63;
  enemy.update_effects();
  EXPECT_EQ(enemy.countdowns[0], 1);
  EXPECT_EQ(enemy.countdowns[2], -1);
  EXPECT_EQ(enemy.battler.shake_offset, 0);
  EXPECT_DOUBLE_EQ(enemy.battler.flash_intensity, 20);
  EXPECT_EQ(enemy.battler.frame_counter, 64);
}

}  // namespace
}  // namespace corvalen::runtime
