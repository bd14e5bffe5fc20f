/*
 * Checks how battlers without a player's command pick their actions. The tests bend the fixture's
 * database, enemies and actors to a known state, force the rolls and compare the chosen action or
 * its score. They cover the conditions and ratings of enemy patterns, the states that force an
 * enemy's hand, the scores of skills and attacks, and the strategies that store a choice for the
 * battle. GoogleTest builds the fixture anew for each test, so changes add up within a test but
 * not across tests.
 */
#include "battle/rules/strategies.hpp"

#include <gtest/gtest.h>

#include <set>

#include "battle/battle_test_support.hpp"
#include "battle/rules/battle_formulas.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

using namespace testing;

class StrategiesTest : public BattleTest {
 protected:
  std::vector<lcf::EnemyAction>& slime_patterns() { return game.database.enemies.at(0).actions; }

  // The pattern drawn for each forced roll 0..highest.
  std::vector<BattleActionKind> draws(std::int32_t highest) {
    std::vector<BattleActionKind> kinds;
    for (std::int32_t roll = 0; roll <= highest; ++roll) {
      force_rolls(roll);
      const auto action = choose_enemy_action(0, true, 1, game);
      // No action is stored as None, so the list keeps one entry per roll and entry k belongs to
      // roll k.
      kinds.push_back(action ? action->kind : BattleActionKind::None);
    }
    return kinds;
  }
};

constexpr auto kAttack = BattleActionKind::Attack;
constexpr auto kSkill = BattleActionKind::Skill;
constexpr auto kDefend = BattleActionKind::Defend;

// Spells out counts as a list to compare with draws(): {kAttack, 10}, {kSkill, 5}, {kDefend, 1}
// gives 16 entries, one for each roll from 0 to 15.
std::vector<BattleActionKind> runs(std::initializer_list<std::pair<BattleActionKind, std::int32_t>> parts) {
  std::vector<BattleActionKind> kinds;
  for (const auto& [kind, count] : parts) kinds.insert(kinds.end(), static_cast<std::size_t>(count), kind);
  return kinds;
}

// The expected runs fit a weight of rating + 10 - highest rating: 10, 5 and 1 stay as they are, 5
// and 3 become 10 and 8, and 15 and 5 become 10 and 0. The edits add up from block to block.
TEST_F(StrategiesTest, PatternsDrawByWeight) {
  EXPECT_EQ(draws(15), runs({{kAttack, 10}, {kSkill, 5}, {kDefend, 1}})) << "ratings 10, 5, 1";

  slime_patterns()[0].rating = 5;
  slime_patterns()[1].rating = 3;
  slime_patterns()[2].condition_type = 1;  // switch 1 is OFF
  // If the failing pattern counted, 50 as the highest rating would push the weights of 5 and 3
  // below 0.
  slime_patterns()[2].rating = 50;
  EXPECT_EQ(draws(17), runs({{kAttack, 10}, {kSkill, 8}})) << "ratings 5, 3; the failing 50 does not count";

  slime_patterns()[0].rating = 15;
  slime_patterns()[1].rating = 5;
  // Rolls 10 to 12 lie past the total weight of 10 and must still land on the first pattern.
  EXPECT_EQ(draws(12), runs({{kAttack, 13}})) << "ratings 15, 5: the second never comes";

  slime_patterns()[0].rating = 0;
  slime_patterns()[1].rating = 0;
  EXPECT_FALSE(choose_enemy_action(0, true, 1, game).has_value()) << "ratings of 0 are never drawn";
  slime_patterns()[0].rating = -3;
  slime_patterns()[1].rating = 2;
  EXPECT_EQ(draws(2), runs({{kSkill, 3}})) << "a negative weight counts as 0";
}

TEST_F(StrategiesTest, TurnConditions) {
  lcf::EnemyAction pattern;
  pattern.condition_type = 2;
  struct Case {
    std::int32_t p1, p2;
    std::set<std::int32_t> turns;
  };
  // The second number is the first turn and the first is the step: {2, 3} holds on 3, 5 and 7 but
  // not on turn 1, which comes too early. A step of 0 means turn 3 alone.
  for (const Case& c : {Case{0, 3, {3}}, Case{2, 3, {3, 5, 7}}}) {
    pattern.condition_param1 = c.p1;
    pattern.condition_param2 = c.p2;
    for (std::int32_t turn = 0; turn <= 8; ++turn)
      EXPECT_EQ(enemy_pattern_condition_met(0, pattern, turn, game), c.turns.contains(turn))
          << c.p1 << " " << c.p2 << " turn " << turn;
  }
}

TEST_F(StrategiesTest, OtherConditions) {
  // Taken from the actors, so the cases hold whatever levels the database gives. The division
  // drops a half: levels 5 and 6 give 5.
  const std::int32_t party_level = (actor(1).saved.level + actor(2).saved.level) / 2;
  enemy(0).hp = 30;
  enemy(0).sp = 10;
  struct Case {
    std::int32_t type, p1, p2;
    bool met;
  };
  // HP of 30 and SP of 10 are expected to read as 50 and 25 percent. Both ends of a range count,
  // as Case{3, 3, 3} shows, and type 8 is met though its first number is above its second.
  for (const Case& c : {Case{1, 0, 0, false}, Case{3, 3, 3, true}, Case{3, 0, 2, false}, Case{4, 50, 50, true},
                        Case{4, 51, 100, false}, Case{5, 25, 25, true}, Case{6, party_level, party_level, true},
                        Case{6, party_level + 1, 99, false}, Case{7, 0, 0, true}, Case{8, 5, 1, true}}) {
    lcf::EnemyAction pattern;
    pattern.condition_type = c.type;
    pattern.condition_param1 = c.p1;
    pattern.condition_param2 = c.p2;
    EXPECT_EQ(enemy_pattern_condition_met(0, pattern, 1, game), c.met) << c.type << " " << c.p1;
  }
}

TEST_F(StrategiesTest, AttackNeverUsesSkills) {
  for (const AutoBattleStrategy& strategy : kAutoBattleStrategies) {
    force_rolls(0);
    const BattleAction action = strategy.choose_action(kAlex, 0, game);
    if (strategy.name == "ATTACK") EXPECT_EQ(action.kind, BattleActionKind::Attack);
    else EXPECT_EQ(action.kind, BattleActionKind::Skill) << strategy.name << ": Quake beats the attack";
  }
}

TEST_F(StrategiesTest, AFullKillScoresOneAndAHalfAndTheFirstEnemyMore) {
  // Costs are read from the database's own record.
  lcf::Skill& blast = game.database.skills[skill_id::kFire - 1];
  // Power enough to kill and no cost, so the 1.5 of a full kill stands alone: the bat gets just
  // that, and the slime, as the first enemy, gets 1.5 x 1.5 + 0.5 = 2.75.
  blast.power = 500;
  blast.sp_cost = 0;
  force_rolls(0);
  EXPECT_DOUBLE_EQ(enemy_skill_target_score(kAlex, kBat, blast, 0, false, game), 1.5);
  EXPECT_DOUBLE_EQ(enemy_skill_target_score(kAlex, kSlime, blast, 0, false, game), 1.5 * 1.5 + 0.5);
  // A fallen enemy scores 0 and gives up first place, so the bonus moves on to the bat.
  enemy(0).hp = 0;
  EXPECT_DOUBLE_EQ(enemy_skill_target_score(kAlex, kSlime, blast, 0, false, game), 0.0);
  EXPECT_DOUBLE_EQ(enemy_skill_target_score(kAlex, kBat, blast, 0, false, game), 2.75) << "now the first";
  // The cost comes off before the bonus: with a maximum of 40 SP it takes 0.25 x 10 / 40 = 0.0625
  // off the 1.5, and the rest is multiplied.
  blast.sp_cost = 10;
  const double max_sp = battler(kAlex).max_sp(game.database, game.engine_limits);
  EXPECT_DOUBLE_EQ(enemy_skill_target_score(kAlex, kBat, blast, 0, false, game),
                   (1.5 - 0.25 * 10 / max_sp) * 1.5 + 0.5);
}

TEST_F(StrategiesTest, TheAttackWinsUnlessASkillScoresHigher) {
  // Alex knows only Hex, which does no HP damage and scores 0.
  actor(1).saved.skills = {static_cast<std::int16_t>(skill_id::kHex)};
  force_rolls(0);
  auto action = choose_auto_battle_action(1, 0, true, true, game);
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->kind, BattleActionKind::Attack);
  EXPECT_EQ(action->targets, std::vector{kSlime}) << "the first enemy gets the bonus";
  // With no enemy to hit, Brenda heals a wounded ally.
  for (runtime::GameEnemy& member : game.troop.enemies) member.battler.hidden = true;
  actor(1).saved.current_hp = 5;
  actor(2).saved.skills = {static_cast<std::int16_t>(skill_id::kHeal)};
  action = choose_auto_battle_action(2, 0, true, true, game);
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->kind, BattleActionKind::Skill);
  EXPECT_EQ(action->targets, std::vector{kAlex});
}

TEST_F(StrategiesTest, ATieBetweenSkillAndAttackGoesToTheAttack) {
  // Only the bat stands, so both scores carry the first-enemy bonus. Fire
  // kills it outright (1.5) at a cost of a third of Alex's SP: the skill
  // scores (1.5 - 0.25 / 3) x 1.5 + 0.5 = 2.625. An attack taking five
  // sixths of the bat's HP scores (5/6 x 1.5 + 0.5) x 1.5 = 2.625 too.
  enemy(0).battler.hidden = true;
  enemy(2).battler.hidden = true;
  lcf::Skill& fire = game.database.skills[skill_id::kFire - 1];
  fire.power = 9999;
  fire.variance = 0;
  fire.sp_cost = 1;
  actor(1).saved.skills = {static_cast<std::int16_t>(skill_id::kFire)};
  // Adds the gap to 3, whatever the maximum is now: from 30 it adds -27. With a cost of 1, Fire
  // then takes a third of the SP.
  actor(1).saved.sp_mod += 3 - battler(kAlex).max_sp(game.database, game.engine_limits);
  actor(1).saved.current_sp = 3;
  // The attack's damage, made a multiple of five so that five sixths of an
  // HP total is exact.
  std::int32_t damage = 0;
  for (;; ++actor(1).saved.attack_mod) {
    damage = attack_base_damage(battler(kAlex), battler(kBat), 0, 0, game);
    if (damage > 0 && damage % 5 == 0) break;
  }
  // Dividing first is exact here: damage of 20 gives 24 HP, and 20 / 24 is five sixths.
  enemy(1).hp = damage / 5 * 6;
  force_rolls(0);
  ASSERT_DOUBLE_EQ(skill_score(kAlex, fire, 0, true, game), 2.625);
  // Compared exactly, unlike the line above, since a difference in the last bit would decide the
  // choice and there would be no tie to test.
  ASSERT_EQ(skill_score(kAlex, fire, 0, true, game), attack_score(kAlex, 0, true, game));
  auto action = choose_auto_battle_action(1, 0, true, true, game);
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->kind, BattleActionKind::Attack);
  // A free Fire scores 2.75 and wins.
  fire.sp_cost = 0;
  action = choose_auto_battle_action(1, 0, true, true, game);
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->kind, BattleActionKind::Skill);
}

TEST_F(StrategiesTest, RestrictionsForceTheEnemysAction) {
  EXPECT_FALSE(restricted_enemy_action(0, game).has_value()) << "free to choose";
  // The third and fourth states are on at once, so two restrictions compete.
  enemy(0).states = {0, 0, 1, 1};
  auto action = restricted_enemy_action(0, game);
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->kind, BattleActionKind::Attack);
  ASSERT_EQ(action->targets.size(), 1u);
  EXPECT_TRUE(action->targets[0].is_actor()) << "restriction 2 wins over 3";
  enemy(0).states = {0, 0, 0, 1};
  force_rolls(2);
  action = restricted_enemy_action(0, game);
  EXPECT_EQ(action->targets, std::vector{kWisp}) << "its own side";
  enemy(0).states = {0, 1, 1};
  EXPECT_EQ(restricted_enemy_action(0, game)->kind, BattleActionKind::None) << "cannot act";
  enemy(0).states.clear();
  enemy(0).battler.charging = true;
  EXPECT_EQ(restricted_enemy_action(0, game)->targets[0].tag, BattlerTag::Actor);
  // An index without an enemy gives an action of kind None, not an empty result, which would mean
  // free to choose.
  EXPECT_EQ(restricted_enemy_action(7, game)->kind, BattleActionKind::None);
}

TEST_F(StrategiesTest, BuildsPatternsWithTheirSwitches) {
  lcf::EnemyAction pattern;
  pattern.kind = 0;
  pattern.basic = 1;
  pattern.switch_on = true;
  pattern.switch_on_id = 4;
  pattern.switch_off = true;
  pattern.switch_off_id = 5;
  auto action = build_enemy_action(0, pattern, true, game);
  ASSERT_TRUE(action.has_value());
  EXPECT_EQ(action->payload_as<AttackPayload>()->repeat, 2);
  EXPECT_EQ(action->switches_on, std::vector{4});
  EXPECT_EQ(action->switches_off, std::vector{5});
  pattern.basic = 5;
  EXPECT_EQ(build_enemy_action(0, pattern, true, game)->target_scope, TargetScope::Party);
  pattern.basic = 9;
  // An unknown basic action gives no action at all, and so does an unknown skill id below. The
  // kind decides which field is read, so the leftover basic value does no harm to the later cases.
  EXPECT_FALSE(build_enemy_action(0, pattern, true, game).has_value());
  pattern.kind = 1;
  pattern.skill_id = skill_id::kHealAll;
  // Scopes name sides, not friend and foe: an enemy healing all its allies aims at the troop.
  EXPECT_EQ(build_enemy_action(0, pattern, true, game)->target_scope, TargetScope::Troop);
  pattern.skill_id = 999;
  EXPECT_FALSE(build_enemy_action(0, pattern, true, game).has_value());
  pattern.kind = 2;
  pattern.enemy_id = 3;
  EXPECT_EQ(build_enemy_action(0, pattern, true, game)->kind, BattleActionKind::Transform);
}

TEST_F(StrategiesTest, StrategiesStoreTheirChoice) {
  // Strategies are taken by their place in the tables, so reordering a table changes what is
  // tested here; entry 2 is expected to attack.
  kEnemyAiStrategies[0].choose_and_store(kSlime, fixture.battle, game);
  kAutoBattleStrategies[2].choose_and_store(kAlex, fixture.battle, game);
  EXPECT_TRUE(fixture.battle.pending_actions.contains(kSlime));
  EXPECT_EQ(fixture.battle.pending_actions.find(kAlex)->kind, BattleActionKind::Attack);
  // choose_action returns a plain action, so an enemy that does not exist comes back as kind None.
  EXPECT_EQ(kEnemyAiStrategies[0].choose_action(BattlerRef::enemy(9), 1, game).kind, BattleActionKind::None);
}

}  // namespace
}  // namespace corvalen::battle
