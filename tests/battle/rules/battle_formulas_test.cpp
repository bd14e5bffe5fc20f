/*
 * Checks the battle arithmetic one formula at a time: hit chance, damage, attribute rates,
 * defending, rows and the release of states by damage. The tests change the database, the engine
 * flags or a battler and then call the formula on a freshly fetched battler. Random parts are
 * fixed through forced rolls, so exact values can be compared. Percentages are worked out in
 * integers, which makes the order of multiplying and dividing part of the expected result.
 */
#include "battle/rules/battle_formulas.hpp"

#include <gtest/gtest.h>

#include "battle/battle_test_support.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

using namespace testing;

class BattleFormulasTest : public BattleTest {
 protected:
  lcf::Enemy& slime_record() { return game.database.enemies.at(0); }
  // Ids count from 1 and the table from 0. An id outside the table throws instead of reading past
  // it.
  lcf::Attribute& attribute(std::int32_t id) { return game.database.attributes.at(static_cast<std::size_t>(id) - 1); }
};

TEST_F(BattleFormulasTest, HitChanceFollowsAgility) {
  slime_record().agility = 20;
  // The target's lead in agility raises the chance to miss: 10 percent becomes 15 at double
  // agility, which leaves 85. At equal agility the weapon's 90 stands.
  EXPECT_EQ(attack_hit_chance(battler(kAlex), battler(kSlime), 0, 0, game), 85) << "twice as agile, hit 90";
  slime_record().agility = 10;
  EXPECT_EQ(attack_hit_chance(battler(kAlex), battler(kSlime), 0, 0, game), 90);
  enemy(0).states = {0, 0, 0, 0, 0, 0, 1};
  EXPECT_EQ(attack_hit_chance(battler(kAlex), battler(kSlime), 0, 0, game), 0) << "evades physical attacks";
  // State 2 keeps the slime from acting, and the chance goes to 100, above the weapon's own 90.
  enemy(0).states = {0, 1};
  EXPECT_EQ(attack_hit_chance(battler(kAlex), battler(kSlime), 0, 0, game), 100) << "cannot act";
}

TEST_F(BattleFormulasTest, ZeroDamageBeforeTheSpread) {
  slime_record().defense = 999;
  for (const bool updated : {false, true}) {
    game.engine_flags = lcf::engine_flags::kRpg2003 | (updated ? lcf::engine_flags::kUpdatedRelease : 0);
    force_rolls(1);
    // The huge defense brings the damage to 0 before the spread. In the older release a roll of 1
    // still lifts it to 1, while the updated release keeps it at 0.
    EXPECT_EQ(attack_damage(battler(kAlex), battler(kSlime), 0, false, false, 0, game), updated ? 0 : 1);
    force_rolls(0);
    EXPECT_EQ(attack_damage(battler(kAlex), battler(kSlime), 0, false, false, 0, game), 0);
  }
}

TEST_F(BattleFormulasTest, ACriticalChargedAttackIsTripled) {
  force_rolls(0);
  const std::int32_t base = attack_base_damage(battler(kAlex), battler(kSlime), 0, 0, game);
  const std::int32_t tripled = base * 3;
  // The spread is 40 percent of the tripled damage but at least 1, and the lowest roll takes off
  // half of it. For a base of 20 that is 60, a spread of 24 and a result of 48.
  const std::int32_t expected = tripled - std::max(tripled * 4 / 10, 1) / 2;
  EXPECT_EQ(attack_damage(battler(kAlex), battler(kSlime), 0, true, true, 0, game), expected);
  // Tripled again, not more: the second flag makes no difference once the first is set.
  EXPECT_EQ(attack_damage(battler(kAlex), battler(kSlime), 0, true, false, 0, game), expected);
}

TEST_F(BattleFormulasTest, AttributeRates) {
  const std::vector<lcf::FlagSet> both{test::flags_of(2, {1}), test::flags_of(2, {2})};
  struct Case {
    std::int32_t flags;
    std::int32_t physical, magical;
    std::vector<lcf::FlagSet> sets;
    std::int32_t expected;
  };
  // In 2003 mode, rates of 150 and 50 multiply to 75 of 100. With -100 and 50 the result is 50,
  // not the negative product. No attributes, or only one outside the table, leave the damage at
  // 100. 2000 mode does not let -50 turn it negative.
  const std::vector<Case> cases{
      {lcf::engine_flags::kRpg2000, -50, 100, {test::flags_of(2, {1})}, 100},
      {lcf::engine_flags::kRpg2003, -50, 100, {test::flags_of(2, {1})}, -50},
      {lcf::engine_flags::kRpg2003, 150, 50, both, 75},
      {lcf::engine_flags::kRpg2003, -100, 50, both, 50},
      {lcf::engine_flags::kRpg2003, 150, 50, {}, 100},
      {lcf::engine_flags::kRpg2003, 150, 50, {test::flags_of(9, {9})}, 100},
  };
  for (const Case& c : cases) {
    game.engine_flags = c.flags;
    attribute(1).c_rate = c.physical;
    attribute(2).c_rate = c.magical;
    EXPECT_EQ(apply_attribute_rates(100, battler(kSlime), c.sets, game), c.expected) << c.physical << " " << c.magical;
  }
}

TEST_F(BattleFormulasTest, DefendReduction) {
  struct Case {
    bool defending, strong;
    std::int32_t normal, strong_percent;
    std::int32_t expected;
  };
  // The configured numbers are the percentage of damage that remains, and 0 keeps the defaults of
  // 50 and 25. The two settings are independent: a normal value of 30 does not touch strong
  // defence, nor a strong value of 10 the normal one.
  for (const Case& c : {Case{false, false, 0, 0, 100}, Case{true, false, 0, 0, 50}, Case{true, true, 0, 0, 25},
                        Case{true, true, 30, 0, 25}, Case{true, false, 30, 0, 30}, Case{true, true, 30, 10, 10},
                        Case{true, false, 0, 10, 50}}) {
    actor(1).battler.defending = c.defending;
    actor(1).saved.super_guard = c.strong;
    game.game_config.guard_revamp_normal_defense.value = c.normal;
    game.game_config.guard_revamp_strong_defense.value = c.strong_percent;
    EXPECT_EQ(apply_defend_reduction(100, battler(kAlex), game), c.expected)
        << c.defending << c.strong << " " << c.normal << " " << c.strong_percent;
  }
}

TEST_F(BattleFormulasTest, RowsByBattleCondition) {
  struct Case {
    std::int32_t condition;
    std::int32_t row;
    bool rear, front;
  };
  // Condition 2 swaps the rows, 3 counts both rows as front and rear at once, and 4 counts them as
  // neither.
  for (const Case& c : {Case{0, 0, false, true}, Case{0, 1, true, false}, Case{1, 1, true, false},
                        Case{2, 0, true, false}, Case{2, 1, false, true}, Case{3, 0, true, true},
                        Case{3, 1, true, true}, Case{4, 0, false, false}, Case{4, 1, false, false}}) {
    actor(1).saved.row = c.row;
    EXPECT_EQ(stands_in_rear(battler(kAlex), c.condition), c.rear) << c.condition << " row " << c.row;
    EXPECT_EQ(stands_in_front(battler(kAlex), c.condition), c.front) << c.condition << " row " << c.row;
  }
  EXPECT_FALSE(stands_in_front(battler(kSlime), 0));
}

TEST_F(BattleFormulasTest, ABackAttackSwapsTheRows) {
  actor(1).saved.row = 1;
  const std::int32_t normal = attack_base_damage(battler(kAlex), battler(kSlime), 0, 0, game);
  const std::int32_t back = attack_base_damage(battler(kAlex), battler(kSlime), 0, 2, game);
  // Condition 2 brings row 1 to the front, where the base damage is a quarter higher. A base of 40
  // would become 50.
  EXPECT_EQ(back, normal * 125 / 100) << "the back row fights in the front";
  const std::int32_t front_hit = attack_hit_chance(battler(kSlime), battler(kBrenda), 0, 0, game);
  // The swap puts Brenda in the rear, which costs her attacker 25 points of hit chance.
  EXPECT_EQ(attack_hit_chance(battler(kSlime), battler(kBrenda), 0, 2, game), front_hit - 25);
  EXPECT_EQ(attack_hit_chance(battler(kAlex), battler(kSlime), 0, 2, game),
            attack_hit_chance(battler(kAlex), battler(kSlime), 0, 0, game) - 25)
      << "enemies stand in the rear";
  game.engine_flags = lcf::engine_flags::kRpg2000;
  EXPECT_EQ(attack_base_damage(battler(kAlex), battler(kSlime), 0, 2, game), normal) << "no rows in 2000 mode";
}

TEST_F(BattleFormulasTest, ReleaseByDamageHonoursKeptStates) {
  enemy(0).states = {0, 0, 0, 0, 1, 0, 0, 1};
  std::vector<StateChange> changes;
  // The function changes the list it is given, so it gets a copy and the enemy's own list stays
  // available for the later checks.
  runtime::StateList states = enemy(0).states;
  force_rolls(100);
  release_states_by_damage(states, {}, 100, changes, game);
  // State 5 is released and state 8 stays, although both were held.
  EXPECT_EQ(changes, (std::vector<StateChange>{{StateChangeKind::ReleasedByDamage, 5}}));
  changes.clear();
  states = enemy(0).states;
  release_states_by_damage(states, {}, 50, changes, game);
  EXPECT_TRUE(changes.empty()) << "50 % of 100 is below a roll of 100";
  states = enemy(0).states;
  // The fifth flag protects state 5, so even the full 100 percent releases nothing and the list
  // stays as it was.
  release_states_by_damage(states, runtime::KeptStates{false, false, false, false, true}, 100, changes, game);
  EXPECT_TRUE(changes.empty()) << "armour keeps state 5";
  EXPECT_EQ(states, enemy(0).states);
}

}  // namespace
}  // namespace corvalen::battle
