// Speed of the battle rules the scenes run every turn: one attack hit
// executed and applied against a target holding states, with attribute
// rates to weigh; the auto-battle's choice over twenty skills and eight
// enemies; an enemy's draw among its eight action patterns.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "battle/rules/action_targets.hpp"
#include "battle/rules/strategies.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_fixture.hpp"

namespace {

using namespace corvalen;

constexpr std::size_t kStates = 20;
constexpr std::size_t kAttributes = 10;
constexpr std::size_t kSkills = 20;

// The battle database grown to 20 states and 10 attributes, the sword
// carrying every attribute and inflicting every state.
void grow_tables(lcf::Database& db) {
  while (db.states.size() < kStates) {
    lcf::State state = db.states.back();
    state.id = static_cast<std::int32_t>(db.states.size() + 1);
    state.name = "State" + std::to_string(state.id);
    state.release_by_damage = 10;
    db.states.push_back(state);
  }
  while (db.attributes.size() < kAttributes) {
    lcf::Attribute attribute = db.attributes.back();
    attribute.id = static_cast<std::int32_t>(db.attributes.size() + 1);
    attribute.type = static_cast<std::int32_t>(attribute.id % 2);
    db.attributes.push_back(attribute);
  }
  lcf::Item& sword = db.items[test::battle_item_id::kSword - 1];
  sword.attribute_set = lcf::FlagSet(kAttributes);
  sword.state_set = lcf::FlagSet(kStates);
  for (std::size_t index = 0; index < kAttributes; ++index) sword.attribute_set.set(index, true);
  for (std::size_t index = 1; index < kStates; ++index) sword.state_set.set(index, true);
  while (db.skills.size() < kSkills) {
    lcf::Skill skill = db.skills[test::battle_skill_id::kFire - 1];
    skill.id = static_cast<std::int32_t>(db.skills.size() + 1);
    db.skills.push_back(skill);
  }
}

test::BattleFixture grown_battle(std::int32_t troop_id) {
  test::ClockedState clocked = test::started_battle_game();
  grow_tables(clocked.state->database);
  test::BattleFixture fixture{std::move(clocked), {}, nullptr};
  battle::BattleSetup setup;
  setup.troop_id = troop_id;
  (void)fixture.battle.setup(setup, fixture.game());
  return fixture;
}

void BM_BattleAttackHit(benchmark::State& state) {
  test::BattleFixture fixture = grown_battle(test::kBattleTroopId);
  runtime::GameState& game = fixture.game();
  runtime::GameEnemy& target = game.troop.enemies[0];
  battle::BattleAction action =
      battle::new_attack_action_with_target(battle::BattlerRef::actor(1), battle::BattlerRef::enemy(0), 1, true, game);
  action.resolve_targets(game);
  for (auto _ : state) {
    target.hp = 60;
    target.states.assign(kStates, 0);
    target.states[4] = 1;
    target.states[9] = 1;
    benchmark::DoNotOptimize(action.execute(0, game));
    action.apply_result(game, nullptr);
  }
}
BENCHMARK(BM_BattleAttackHit);

void BM_BattleAutoBattleChoice(benchmark::State& state) {
  test::BattleFixture fixture = grown_battle(test::kLargeTroopId);
  runtime::GameState& game = fixture.game();
  runtime::GameActor& actor = game.actors[0];
  actor.saved.skills.clear();
  for (std::size_t id = 1; id <= kSkills; ++id) actor.saved.skills.push_back(static_cast<std::int16_t>(id));
  actor.saved.current_sp = 999;
  for (auto _ : state) benchmark::DoNotOptimize(battle::choose_auto_battle_action(1, 0, true, true, game));
}
BENCHMARK(BM_BattleAutoBattleChoice);

void BM_BattleEnemyChoice(benchmark::State& state) {
  test::BattleFixture fixture = grown_battle(test::kBattleTroopId);
  runtime::GameState& game = fixture.game();
  // The bat has eight patterns, one of each condition.
  for (auto _ : state) benchmark::DoNotOptimize(battle::choose_enemy_action(1, true, 1, game));
}
BENCHMARK(BM_BattleEnemyChoice);

}  // namespace

BENCHMARK_MAIN();
