#include <gtest/gtest.h>

#include <vector>

#include "battle/core/battle_core.hpp"
#include "battle/rules/action_targets.hpp"
#include "interpreter/commands/command_table.hpp"
#include "runtime/battle/atb_gauge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_fixture.hpp"

namespace corvalen::battle {
namespace {

namespace flags = lcf::engine_flags;
constexpr std::int32_t kCatchUp = flags::kRpg2003 | flags::kUpdatedRelease | flags::kEnglishRelease;

// A fight of the slime (agility 10) against Alex (agility 90): the bat and
// the wisp are hidden, so the battle's agility is 100.
class AtbGaugeTest : public ::testing::Test {
 protected:
  AtbGaugeTest() : made(test::started_battle_game(flags::kRpg2003)) {
    game.party.party = {1};
    game.database.enemies[0].agility = 10;
    game.database.actors[0].parameters.agility.assign(50, 90);
    runtime::BattleRequest request;
    request.troop_id = test::kBattleTroopId;
    core.emplace(request, game);
    EXPECT_TRUE(core->begin(game));
    game.troop.enemies[1].battler.hidden = true;
    game.troop.enemies[2].battler.hidden = true;
  }

  std::int32_t& slime() { return game.troop.enemies[0].battler.battle_value; }
  std::int32_t& alex() { return game.actors[0].battler.battle_value; }

  test::ClockedState made;
  runtime::GameState& game = *made.state;
  std::optional<BattleCore> core;
};

TEST_F(AtbGaugeTest, GaugesFillByTheirShareOfTheBattlesAgility) {
  ASSERT_EQ(resolve(BattlerRef::enemy(0), game)->agility(0, game.database, game.engine_limits), 10);
  ASSERT_EQ(resolve(BattlerRef::actor(1), game)->agility(0, game.database, game.engine_limits), 90);
  struct Case {
    std::int32_t engine_flags;
    std::int32_t start;
    std::int32_t slime;
    std::int32_t alex;
  };
  // 100 x 100 / 11 = 909 gives 300000 / 909 = 330; 10000 / 91 = 109 gives
  // 2752. The English update multiplies by (275000 - gauge) / 55000, at
  // least 1.
  const Case cases[] = {
      {flags::kRpg2003, 0, 330, 2752},
      {flags::kRpg2003 | flags::kUpdatedRelease, 0, 330, 2752},
      {kCatchUp, 0, 1650, 13760},
      {kCatchUp, 165000, 165000 + 660, 165000 + 5504},
      {kCatchUp, 250000, 250000 + 330, 250000 + 2752},
      {kCatchUp, 299900, runtime::kAtbGaugeFull, runtime::kAtbGaugeFull},
      {flags::kRpg2003, -500, 0, 2252},
  };
  for (const Case& c : cases) {
    game.engine_flags = c.engine_flags;
    slime() = c.start;
    alex() = c.start;
    core->update_atb_gauges(game);
    EXPECT_EQ(slime(), c.slime) << c.engine_flags << " " << c.start;
    EXPECT_EQ(alex(), c.alex) << c.engine_flags << " " << c.start;
  }
}

TEST_F(AtbGaugeTest, WaitingOrHelplessBattlersStandStill) {
  // A pending action holds the gauge.
  core->set_action(BattlerRef::actor(1), new_null_action(BattlerRef::actor(1), game));
  core->update_atb_gauges(game);
  EXPECT_EQ(alex(), 0);
  EXPECT_EQ(slime(), 330);
  core->state.pending_actions.remove(BattlerRef::actor(1));

  // A stunned actor cannot act and keeps its gauge; its agility still
  // counts. A stunned troop member fills all the same.
  for (runtime::Battler battler : {*resolve(BattlerRef::actor(1), game), *resolve(BattlerRef::enemy(0), game)})
    battler.add_state(test::battle_state_id::kStun, true, game.database, game.engine_limits, game.engine_flags);
  core->update_atb_gauges(game);
  EXPECT_EQ(alex(), 0);
  EXPECT_EQ(slime(), 660);

  // Nothing moves when the battle's agility sums to nothing.
  game.troop.enemies[0].battler.hidden = true;
  game.party.party.clear();
  core->update_atb_gauges(game);
  EXPECT_EQ(slime(), 660);
}

TEST_F(AtbGaugeTest, TheManiacGaugeHookSeesTheStepAndMayMoveTheGauge) {
  constexpr std::int32_t kFirstVariable = 20;
  // The hook adds 1000 to Alex's gauge each time it runs.
  lcf::EventCommand add;
  add.code = static_cast<std::int32_t>(interpreter::CommandKind::Maniac_ControlAtbGauge);
  add.parameters = {0, 0, 1, 1, 0, 0, 1000};
  game.database.commonevents[0].event_commands = {add, lcf::EventCommand{}};
  core->interpreter.maniac_battle_hooks[0] = {test::kHookCommonEvent, kFirstVariable};
  game.game_config.maniac.value = 1;
  core->update_atb_gauges(game);
  std::vector<std::int32_t> values;
  for (std::int32_t id = kFirstVariable; id < kFirstVariable + 6; ++id) values.push_back(game.variables.get(id));
  // The slime's hook ran first; Alex's saw the gauge it left.
  EXPECT_EQ(values, (std::vector<std::int32_t>{0, 0, 1000, 2752, 0, 0}));
  EXPECT_EQ(alex(), 2000 + 2752);
  EXPECT_EQ(slime(), 330);

  game.game_config.maniac.value = 0;
  alex() = 0;
  core->update_atb_gauges(game);
  EXPECT_EQ(alex(), 2752) << "no hook with Maniac off";
}

}  // namespace
}  // namespace corvalen::battle
