// The battle fixture with short ways to its records, for the battle tests.
#pragma once

#include <gtest/gtest.h>

#include "battle/rules/action_targets.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_fixture.hpp"

namespace corvalen::battle::testing {

namespace skill_id = test::battle_skill_id;
namespace item_id = test::battle_item_id;
namespace state_id = test::battle_state_id;

// Actors are named by database id, counted from 1, and enemies by troop position, counted from 0,
// so kAlex goes with actor(1) and kSlime with enemy(0).
inline const BattlerRef kAlex = BattlerRef::actor(1);
inline const BattlerRef kBrenda = BattlerRef::actor(2);
inline const BattlerRef kCleo = BattlerRef::actor(3);
inline const BattlerRef kSlime = BattlerRef::enemy(0);
inline const BattlerRef kBat = BattlerRef::enemy(1);
inline const BattlerRef kWisp = BattlerRef::enemy(2);

class BattleTest : public ::testing::Test {
 protected:
  explicit BattleTest(std::int32_t engine_flags = lcf::engine_flags::kRpg2003)
      : fixture(test::set_up_battle(engine_flags)) {}

  test::BattleFixture fixture;
  // Must stay below `fixture`: members are initialised in the order they are declared, and this
  // reference is taken from the fixture.
  runtime::GameState& game = fixture.game();

  // Ids start at 1 and the list at 0, so id 1 reads slot 0; an id of 0 wraps to a huge index,
  // which at() rejects.
  runtime::GameActor& actor(std::int32_t id) { return game.actors.at(static_cast<std::size_t>(id) - 1); }
  runtime::GameEnemy& enemy(std::size_t index) { return game.troop.enemies.at(index); }
  // The result of resolve is dereferenced unchecked, so `ref` must name a battler of this game.
  runtime::Battler battler(const BattlerRef& ref) { return *resolve(ref, game); }
  const lcf::Skill& skill(std::int32_t id) { return game.database.skills.at(static_cast<std::size_t>(id) - 1); }
  const lcf::Item& item(std::int32_t id) { return game.database.items.at(static_cast<std::size_t>(id) - 1); }
  // Every roll of the battle gives `value`.
  void force_rolls(std::int32_t value) {
    game.rng.forced = true;
    game.rng.forced_value = value;
  }
};

}  // namespace corvalen::battle::testing
