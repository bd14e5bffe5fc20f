/*
 * Checks how battler references compare, resolve to battlers, are listed by side and are picked in
 * turn or at random. The tests start from a fresh battle, edit the party, troop or generator in
 * the shared game state where needed, and call free functions that read that state. Actor
 * references hold ids counted from 1, while troop references hold positions counted from 0.
 */
#include "battle/model/battler_ref.hpp"

#include <gtest/gtest.h>

#include "runtime/state/game_state.hpp"
#include "support/battle/battle_fixture.hpp"

namespace corvalen::battle {
namespace {

class BattlerRefTest : public ::testing::Test {
 protected:
  // Must stay above the game reference, which is initialised from it.
  test::BattleFixture fixture = test::set_up_battle();
  runtime::GameState& game = fixture.game();

  runtime::GameEnemy& enemy(std::size_t index) { return game.troop.enemies.at(index); }
};

TEST_F(BattlerRefTest, IdentityComparesOnlyTheTaggedField) {
  // The third value, 7 against 0, is ignored because the tag selects the actor id.
  EXPECT_EQ((BattlerRef{BattlerTag::Actor, 2, 7}), (BattlerRef{BattlerTag::Actor, 2, 0}));
  EXPECT_EQ((BattlerRef{BattlerTag::Enemy, 5, 1}), (BattlerRef{BattlerTag::Enemy, 9, 1}));
  EXPECT_NE(BattlerRef::actor(1), BattlerRef::enemy(1));
  EXPECT_EQ((BattlerRef{BattlerTag::None, 1, 1}), BattlerRef::none());
}

TEST_F(BattlerRefTest, ResolvesOnlyInsideTheLists) {
  struct Case {
    BattlerRef ref;
    bool resolves;
  };
  // Actor ids start at 1, so 0 fails, and with three troop members position 2 is the last that
  // resolves.
  for (const Case& c : {Case{BattlerRef::actor(1), true}, Case{BattlerRef::actor(3), true},
                        Case{BattlerRef::actor(0), false}, Case{BattlerRef::actor(5), false},
                        Case{BattlerRef::enemy(2), true}, Case{BattlerRef::enemy(3), false},
                        Case{BattlerRef::none(), false}}) {
    EXPECT_EQ(resolve(c.ref, game).has_value(), c.resolves) << c.ref.actor_id << " " << c.ref.troop_index;
  }
}

TEST_F(BattlerRefTest, SidesListEveryMemberInOrder) {
  game.party.party = {2, 9, 1};
  enemy(1).battler.hidden = true;
  enemy(2).hp = 0;
  const auto party = side_battlers(kPartySide, game);
  ASSERT_EQ(party.size(), 3u);
  EXPECT_EQ(party[1], BattlerRef::actor(9)) << "an id naming no actor still stands on the side";
  const auto troop = side_battlers(kTroopSide, game);
  ASSERT_EQ(troop.size(), 3u) << "hidden and dead members are listed";
  EXPECT_EQ(troop[2], BattlerRef::enemy(2));
}

TEST_F(BattlerRefTest, AverageAgilityCountsUnresolvedMembersInTheDivisor) {
  // Taken before the party changes. Actor 9 adds nothing to the sum but counts as a member, so the
  // sum is divided by 2.
  const std::int32_t agility = resolve(BattlerRef::actor(1), game)->agility(0, game.database, game.engine_limits);
  game.party.party = {1, 9};
  EXPECT_EQ(side_average_stat(kPartySide, game), agility / 2);
  game.party.party.clear();
  EXPECT_EQ(side_average_stat(kPartySide, game), 1);
}

TEST_F(BattlerRefTest, NextBattlerWrapsAndNeverReturnsItself) {
  // Skipped as a candidate, so the search goes from 0 to 2 and then wraps to 0.
  enemy(1).battler.hidden = true;
  EXPECT_EQ(next_battler_after(kTroopSide, BattlerRef::enemy(0), game), BattlerRef::enemy(2));
  EXPECT_EQ(next_battler_after(kTroopSide, BattlerRef::enemy(2), game), BattlerRef::enemy(0));
  EXPECT_TRUE(next_battler_after(kTroopSide, BattlerRef::enemy(7), game).is_none()) << "not on the side";
  EXPECT_TRUE(next_battler_after(kTroopSide, BattlerRef::actor(1), game).is_none());
  enemy(2).hp = 0;
  EXPECT_TRUE(next_battler_after(kTroopSide, BattlerRef::enemy(0), game).is_none()) << "the only one left";
}

TEST_F(BattlerRefTest, RandomBattlerDrawsNothingWithoutCandidates) {
  enemy(0).battler.hidden = true;
  enemy(1).hp = 0;
  enemy(2).states = {1};
  // A copy taken before the call shows whether the generator moved: both must give the same next
  // value.
  runtime::GameRng before = game.rng;
  EXPECT_TRUE(random_battler(kTroopSide, game).is_none());
  EXPECT_EQ(game.rng.next_u32(), before.next_u32()) << "no draw was made";
}

TEST_F(BattlerRefTest, RandomBattlerFollowsTheRejectionRuleAndTheForcedValue) {
  runtime::GameRng copy = game.rng;
  const BattlerRef drawn = random_battler(kTroopSide, game);
  EXPECT_EQ(drawn, BattlerRef::enemy(copy.below(3)));
  EXPECT_EQ(game.rng.next_u32(), copy.next_u32()) << "the same draws as the generator's own rule";

  game.rng.forced = true;
  game.rng.forced_value = 7;
  EXPECT_EQ(random_battler(kTroopSide, game), BattlerRef::enemy(2)) << "clamped to the third";
  // Below the range, so it is raised to the first position, 0.
  game.rng.forced_value = -3;
  EXPECT_EQ(random_battler(kTroopSide, game), BattlerRef::enemy(0));
}

}  // namespace
}  // namespace corvalen::battle
