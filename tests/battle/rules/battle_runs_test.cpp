// Long runs of actions: the same seed gives the same battle, and databases
// of extreme values never break the battlers' limits.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "battle/battle_test_support.hpp"
#include "battle/rules/strategies.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_driver.hpp"

namespace corvalen::battle {
namespace {

// What two runs must agree on to count as the same battle. The draw at the end also catches runs
// that leave equal battlers but stand at different places in the random stream.
struct Outcome {
  std::vector<lcf::SaveActor> actors;
  std::vector<runtime::BattlerData> actor_data;
  std::vector<std::vector<std::int32_t>> enemies;
  std::vector<runtime::BattlerData> enemy_data;
  std::uint32_t next_draw = 0;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// Takes the game by non-const reference because it draws a number, so it belongs after the run is
// over.
Outcome outcome_of(runtime::GameState& game) {
  Outcome outcome;
  for (const runtime::GameActor& actor : game.actors) {
    outcome.actors.push_back(actor.saved);
    outcome.actor_data.push_back(actor.battler);
  }
  for (const runtime::GameEnemy& enemy : game.troop.enemies) {
    // Six fixed values come first and the states follow, so entry 3 is the first countdown however
    // many states there are. The length counts too: states {0, 1} and {0, 1, 0} compare unequal.
    std::vector<std::int32_t> values{enemy.hp, enemy.sp, enemy.enemy_id, enemy.countdowns[0], enemy.countdowns[1],
                                     enemy.countdowns[2]};
    values.insert(values.end(), enemy.states.begin(), enemy.states.end());
    outcome.enemies.push_back(std::move(values));
    outcome.enemy_data.push_back(enemy.battler);
  }
  outcome.next_draw = game.rng.next_u32();
  return outcome;
}

test::BattleFixture four_against_eight() {
  test::BattleFixture fixture = test::set_up_battle(lcf::engine_flags::kRpg2003, test::kLargeTroopId);
  fixture.game().party.party = {1, 2, 3, 4};
  return fixture;
}

// Builds a new fixture for each run, so nothing carries over from an earlier one. The seed goes in
// after the setup and before the first action, so it governs the run's own draws.
Outcome seeded_run(std::uint32_t seed) {
  test::BattleFixture fixture = four_against_eight();
  fixture.game().rng.seed(seed);
  test::play_chosen_actions(fixture.battle, fixture.game(), 1000);
  return outcome_of(fixture.game());
}

TEST(BattleRunsTest, TheSameSeedGivesTheSameBattle) {
  const Outcome first = seeded_run(2024);
  EXPECT_EQ(seeded_run(2024), first);
  // Guards the check above: an outcome that missed all effects of chance would be equal for any
  // seed.
  EXPECT_NE(seeded_run(7), first);
}

TEST(BattleRunsTest, ForcedModeDrawsNothing) {
  test::BattleFixture fixture = four_against_eight();
  runtime::GameState& game = fixture.game();
  game.rng.forced = true;
  game.rng.forced_value = 40;
  // Copied after forced mode is set and before any action, so the two generators can differ only
  // by what the actions do.
  runtime::GameRng untouched = game.rng;
  test::play_chosen_actions(fixture.battle, game, 300);
  EXPECT_EQ(game.rng.next_u32(), untouched.next_u32());
}

// A value from the edges of the integer range, or a random one.
class ExtremeValues {
 public:
  // Has a generator of its own, so picking test values never moves the game's.
  explicit ExtremeValues(std::uint32_t seed) : pick_(seed) {}
  // Four of the five cases are fixed edges. The default draws a second number: a remainder of 5
  // gives -995, and the whole span is -1000 to 1000.
  std::int32_t next() {
    switch (pick_() % 5) {
      case 0: return 0;
      case 1: return -1;
      case 2: return INT_MIN;
      case 3: return INT_MAX;
      default: return static_cast<std::int32_t>(pick_() % 2001) - 1000;
    }
  }
  std::uint32_t below(std::uint32_t n) { return pick_() % n; }

 private:
  std::mt19937 pick_;
};

// Writes over the database in place, with a separate pick for each field listed. The picks come
// from one stream, so adding or moving a field changes the values of the later ones for the same
// seed.
void make_extreme(lcf::Database& db, ExtremeValues& values) {
  for (lcf::Enemy& enemy : db.enemies) {
    for (std::int32_t* field : {&enemy.max_hp, &enemy.max_sp, &enemy.attack, &enemy.defense, &enemy.spirit,
                                &enemy.agility, &enemy.critical_hit_chance, &enemy.cext_hit, &enemy.cext_state_chance})
      *field = values.next();
    enemy.critical_hit = values.below(2) == 0;
  }
  for (lcf::Skill& skill : db.skills) {
    for (std::int32_t* field : {&skill.power, &skill.physical_rate, &skill.magical_rate, &skill.variance, &skill.hit,
                                &skill.sp_cost, &skill.sp_percent, &skill.cext_hp_cost, &skill.cext_hp_percent,
                                &skill.cext_state_hit, &skill.cext_attribute_hit, &skill.cext_critical_hit_chance})
      *field = values.next();
    skill.sp_type = static_cast<std::int32_t>(values.below(2));
    skill.cext_hp_type = static_cast<std::int32_t>(values.below(2));
  }
  for (lcf::Item& item : db.items) {
    for (std::int32_t* field : {&item.recover_hp, &item.recover_hp_rate, &item.recover_sp, &item.recover_sp_rate,
                                &item.state_chance, &item.atk_points1, &item.sp_cost, &item.hit, &item.critical_hit})
      *field = values.next();
  }
  for (lcf::State& state : db.states) {
    for (std::int32_t* field : {&state.a_rate, &state.b_rate, &state.c_rate, &state.release_by_damage,
                                &state.reduce_hit_ratio})
      *field = values.next();
  }
  for (lcf::Attribute& attribute : db.attributes) {
    for (std::int32_t* field : {&attribute.a_rate, &attribute.b_rate, &attribute.c_rate, &attribute.d_rate,
                                &attribute.e_rate})
      *field = values.next();
  }
}

BattleAction random_action(ExtremeValues& values, runtime::GameState& game) {
  const auto party = side_battlers(kPartySide, game);
  const auto troop = side_battlers(kTroopSide, game);
  const auto any = [&]() {
    // Party and troop are numbered as one list, party first: with four in the party, index 3 is
    // its last member and index 5 is troop[1]. At least one battler must exist, or below() would
    // divide by 0.
    const std::uint32_t index = values.below(static_cast<std::uint32_t>(party.size() + troop.size()));
    return index < party.size() ? party[index] : troop[index - party.size()];
  };
  const BattlerRef source = any();
  const BattlerRef target = any();
  const auto& db = game.database;
  switch (values.below(8)) {
    case 0: return new_attack_action_with_target(source, target, 1 + static_cast<std::int32_t>(values.below(2)), true,
                                                 game);
    case 1: return new_skill_action_with_target(source, target, db.skills[values.below(db.skills.size())], nullptr,
                                                game);
    case 2: return new_skill_action(source, static_cast<TargetScope>(values.below(2)),
                                    db.skills[values.below(db.skills.size())], game);
    case 3: {
      const lcf::Item& item = db.items[values.below(db.items.size())];
      // Raises the count before the action is built, so the item does not depend on what earlier
      // steps used up.
      runtime::change_party_item_count(game.party, item.id, 1, db, game.engine_limits);
      return new_item_action_with_target(source, target, item, game);
    }
    case 4: return new_self_destruct_action(source, static_cast<TargetScope>(values.below(2)), game);
    // The remainder keeps the sign of the number, so ids from -4 to 4 are tried: INT_MIN gives -3
    // and INT_MAX gives 2.
    case 5: return new_transform_action(source, values.next() % 5, game);
    case 6: return new_charge_action(source, game);
    default: return new_attack_action(source, static_cast<TargetScope>(values.below(2)), 2, false, game);
  }
}

// Returns void because the ASSERT macros leave the function with a plain return. That ends this
// function alone, so the caller has to look for the failure itself.
void expect_within_limits(runtime::GameState& game, std::int32_t step) {
  for (const Side side : {kPartySide, kTroopSide}) {
    for (const BattlerRef& ref : side_battlers(side, game)) {
      const auto battler = resolve(ref, game);
      if (!battler) continue;
      const std::int32_t max_hp = battler->max_hp(game.database, game.engine_limits, game.engine_flags);
      const std::int32_t max_sp = battler->max_sp(game.database, game.engine_limits);
      ASSERT_GE(battler->hp(), 0) << step;
      // A maximum below 0 counts as 0: with max_hp at -1 the two checks leave 0 as the one allowed
      // value.
      ASSERT_LE(battler->hp(), std::max(max_hp, 0)) << step;
      ASSERT_GE(battler->sp(), 0) << step;
      ASSERT_LE(battler->sp(), std::max(max_sp, 0)) << step;
      for (const std::int8_t shift : battler->battler_data().attribute_shifts) ASSERT_TRUE(shift >= -1 && shift <= 1);
    }
  }
}

TEST(BattleRunsTest, ExtremeDatabasesKeepTheLimits) {
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    test::BattleFixture fixture = four_against_eight();
    runtime::GameState& game = fixture.game();
    // Each seed takes its own engine flags, so the flag table needs at least four entries.
    game.engine_flags = test::kBattleEngineFlags[seed - 1];
    ExtremeValues values(seed);
    make_extreme(game.database, values);
    game.rng.seed(seed);
    // Sets the troop up again, now from the altered records; the fixture made its members before
    // the records changed.
    game.troop.setup(test::kLargeTroopId, game.database, game.rng);
    for (std::int32_t step = 0; step < 2500; ++step) {
      BattleAction action = random_action(values, game);
      test::carry_out(action, static_cast<std::int32_t>(values.below(5)), game);
      if (step % 50 == 0) test::play_chosen_actions(fixture.battle, game, 1);
      expect_within_limits(game, step);
      // Without this the loop would go on after a broken limit and could report it again at each
      // later step.
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace corvalen::battle
