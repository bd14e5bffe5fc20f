// Where the 2003 battle places its battlers.
#include "battle/field/battler_positions.hpp"

#include <gtest/gtest.h>

#include "battle/battle_test_support.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle::testing {
namespace {

constexpr SpriteSize kActorSprite{48, 48};
constexpr SpriteSize kMonster{32, 40};

class BattlerPositionsTest : public BattleTest {
 protected:
  // Terrain 0 with formation 0 gives the default grid, and placement 1 has the actors' positions
  // computed from it. The test that wants the coordinates from the database sets placement back to
  // 0.
  BattlerPositionsTest() {
    fixture.battle.terrain_id = 0;
    fixture.battle.formation = 0;
    game.database.battlecommands.placement = 1;
  }

  // Writes the condition into the shared fixture before asking, so a call never sees the condition
  // of the one before, while party, row and terrain carry over.
  BattlePosition actor_at(std::int32_t actor_id, std::int32_t condition) {
    fixture.battle.condition = condition;
    return actor_battle_position(fixture.battle, actor_id, kActorSprite, game);
  }
  BattlePosition enemy_at(std::size_t index, std::int32_t condition) {
    fixture.battle.condition = condition;
    return enemy_battle_position(fixture.battle, index, kMonster, game);
  }
};

TEST_F(BattlerPositionsTest, ASingleActorStandsOnTheDefaultGrid) {
  game.party.party = {1};
  EXPECT_EQ(actor_at(1, 0), (BattlePosition{264, 110}));
  // The back row stands half a sprite further back.
  actor(1).saved.row = 1;
  EXPECT_EQ(actor_at(1, 0), (BattlePosition{288, 110}));
  // Without a sprite the actor counts as 48 x 48.
  EXPECT_EQ(actor_battle_position(fixture.battle, 1, std::nullopt, game), (BattlePosition{288, 110}));
}

TEST_F(BattlerPositionsTest, BackAttackMirrorsPlacedActorsAndOwnTroopPositions) {
  game.database.battlecommands.placement = 0;
  game.database.actors[0].battle_x = 220;
  game.database.actors[0].battle_y = 120;
  // With placement 0 the result lies half a sprite left of the database x: 220 - 24 = 196. In
  // condition 2 it is 320 - 220 - 24 = 76.
  EXPECT_EQ(actor_at(1, 0), (BattlePosition{196, 120}));
  EXPECT_EQ(actor_at(1, 2), (BattlePosition{76, 120}));
  game.database.actors[0].battle_x = 5;
  // 5 - 24 would be off the left edge, so x stops at 24, half the sprite's width.
  EXPECT_EQ(actor_at(1, 0), (BattlePosition{24, 120}));

  // Troop 1's first member stands at (40, 110).
  EXPECT_EQ(enemy_at(0, 0), (BattlePosition{40, 110}));
  EXPECT_EQ(enemy_at(0, 2), (BattlePosition{280, 110}));
  // y keeps half the monster's height from both edges: 40 / 2 = 20 at the top, 240 - 20 = 220 at
  // the bottom. Condition 1 leaves x unmirrored.
  enemy(0).member.y = 5;
  EXPECT_EQ(enemy_at(0, 1), (BattlePosition{40, 20}));
  enemy(0).member.y = 239;
  EXPECT_EQ(enemy_at(0, 1), (BattlePosition{40, 220}));
}

TEST_F(BattlerPositionsTest, PincerSplitsThePartyAndTheTroop) {
  game.party.party = {1, 2};
  EXPECT_EQ(actor_at(1, 3), (BattlePosition{256, 88}));
  EXPECT_EQ(actor_at(2, 3), (BattlePosition{48, 133}));
  // Members alternate around the centre by index, half a monster width away: 160 - 16 = 144 for 0
  // and 2, 160 + 16 = 176 for 1.
  EXPECT_EQ(enemy_at(0, 3).x, 144);
  EXPECT_EQ(enemy_at(1, 3).x, 176);
  EXPECT_EQ(enemy_at(2, 3).x, 144);
}

TEST_F(BattlerPositionsTest, AHiddenMemberKeepsTheSlotOfItsIndex) {
  const BattlePosition all_visible = enemy_at(1, 4);
  const BattlePosition third_of_three = enemy_at(2, 4);
  enemy(1).battler.hidden = true;
  EXPECT_EQ(enemy_at(1, 4), all_visible);
  // Member 2 moves because its place also depends on whether member 1 is visible. An index without
  // a member gives the default position.
  EXPECT_NE(enemy_at(2, 4), third_of_three);
  EXPECT_EQ(enemy_at(7, 4), (BattlePosition{}));
}

TEST_F(BattlerPositionsTest, NineActorsUseTheRowOfEight) {
  game.party.party = {5, 6, 7, 8, 9, 10, 11, 12, 1};
  EXPECT_EQ(actor_at(1, 0), (BattlePosition{272, 133}));
  game.party.party = {5, 6, 7, 8, 9, 10, 11, 1};
  EXPECT_EQ(actor_at(1, 0), (BattlePosition{272, 133}));
}

TEST_F(BattlerPositionsTest, DefaultGridsByFormationAndTerrain) {
  fixture.battle.formation = 2;
  EXPECT_EQ(battle_grid(fixture.battle, game), (BattleGrid{132, 196, 24000}));
  fixture.battle.formation = 1;
  EXPECT_EQ(battle_grid(fixture.battle, game), (BattleGrid{112, 392, 16000}));
  // Terrain ids count from 1, so this one is just past the table and formation 2 no longer picks
  // its own grid. The push_back below makes the same id valid.
  fixture.battle.terrain_id = static_cast<std::int32_t>(game.database.terrains.size()) + 1;
  fixture.battle.formation = 2;
  EXPECT_EQ(battle_grid(fixture.battle, game), (BattleGrid{112, 392, 16000}));
  game.database.terrains.push_back({});
  game.database.terrains.back().grid_top_y = 90;
  game.database.terrains.back().grid_elongation = 100;
  game.database.terrains.back().grid_inclination = 5000;
  EXPECT_EQ(battle_grid(fixture.battle, game), (BattleGrid{90, 100, 5000}));
}

}  // namespace
}  // namespace corvalen::battle::testing
