/*
 * Drives a whole player frame by frame through battles under the 2000 engine flags, and checks the
 * scene's phases, its waits and the party's battle counters. A test calls start() to push the
 * battle on the scene stack, then steps the harness until the scene reaches the phase and step it
 * wants to look at. Buttons go through the same harness, so input takes the normal path through a
 * frame. The scene leaves the stack when the battle ends, so a null scene() marks the end, while
 * game() lives on and holds the results.
 */
#include "battle/scenes/rpg2k/rpg2k_battle_scene.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "interpreter/commands/command_table.hpp"
#include "player/player.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_database.hpp"
#include "support/game/state_game.hpp"
#include "support/player/player_harness.hpp"

namespace corvalen::battle {
namespace {

using runtime::InputButton;
namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;

// Bounds the loops that wait for a phase or for the end of the battle, so a battle that stalls
// fails its test instead of hanging it.
constexpr int kFrameLimit = 3000;

// The battle database's game on a player with the fixed clock, a 2000
// battle pushed over the placeholder.
class Rpg2kBattleRun : public ::testing::Test {
 protected:
  Rpg2kBattleRun() : harness({"--seed", "1"}) {
    game().engine_flags = lcf::engine_flags::kRpg2000;
    game().database = test::battle_database();
    game().map_tree = test::state_game_tree();
    // A constructor cannot use the ASSERT_ macros, because they return from the function. A failed
    // setup is therefore reported here, but the test body still runs.
    EXPECT_TRUE(game().reset_game_data());
    EXPECT_TRUE(game().new_game(test::state_game_map(1)));
  }

  runtime::GameState& game() { return harness.game(); }

  // The request goes straight to the scene stack, with no map event before it. The ASSERT_NE
  // returns from start() only, so the calling test carries on even if the push failed.
  void start(std::int32_t troop_id = test::kBattleTroopId, bool escape_allowed = true) {
    runtime::BattleRequest request;
    request.troop_id = troop_id;
    request.escape_allowed = escape_allowed;
    harness.player().scenes().apply(game(), actions::Push{requests::Battle{request}});
    ASSERT_NE(scene(), nullptr);
  }
  // Null whenever the top scene is not this battle. A pointer kept from here must not be used once
  // the battle has left the stack.
  Rpg2kBattleScene* scene() { return dynamic_cast<Rpg2kBattleScene*>(harness.player().scenes().top()); }

  // Steps until the battle is in `phase` (and its loop waits for input),
  // or has left.
  void step_until_phase(Rpg2kPhase phase, std::int32_t step = -1) {
    // Looks before it steps, so a battle that is already there costs no frame. A step of -1
    // accepts the phase at whatever step it is in.
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      if (scene() == nullptr) FAIL() << "the battle left";
      if (scene()->phase() == phase && (step < 0 || scene()->core.phase_step == step)) return;
      ASSERT_TRUE(harness.step());
    }
    FAIL() << "phase " << int(phase) << " never came";
  }
  // Down for one frame, up for the next.
  void press(InputButton button) {
    // The frame with the button up is what lets a second press() of the same button count as a new
    // press.
    ASSERT_TRUE(harness.hold(button, 1));
    ASSERT_TRUE(harness.step());
  }
  // Presses DECISION every other frame until the battle has left.
  void press_decision_to_the_end() {
    for (int frame = 0; frame < kFrameLimit && scene() != nullptr; ++frame) {
      harness.set_button(InputButton::DECISION, frame % 2 == 0);
      ASSERT_TRUE(harness.step());
    }
    // The loop can end on a frame that held the button down, so it is let go here.
    harness.set_button(InputButton::DECISION, false);
    ASSERT_EQ(scene(), nullptr);
  }

  test::PlayerHarness harness;
};

TEST_F(Rpg2kBattleRun, EncounterLinesComeBeforeThePartyCommand) {
  start();
  step_until_phase(Rpg2kPhase::Start, 1);
  EXPECT_EQ(scene()->start_messages.size(), 3u);
  // Step 3 is where the party window takes input, so the tests that press a button in it wait for
  // this step first.
  step_until_phase(Rpg2kPhase::PartyCommand, 3);
  EXPECT_TRUE(scene()->core.party_command_window->visible);
  EXPECT_TRUE(scene()->core.status_window->visible);
  EXPECT_FALSE(scene()->message_log_window->visible);
  EXPECT_EQ(scene()->battle_result(), kBattleRunning);
}

TEST_F(Rpg2kBattleRun, EachWorldStepDropsTheQueuedBattleEvents) {
  start();
  step_until_phase(Rpg2kPhase::PartyCommand, 3);
  // The events are queued by hand between two frames, so the single step below is all that can
  // empty the queue.
  for (int i = 0; i < 3; ++i) scene()->core.state.queue_battle_event(0, 1, -5);
  ASSERT_TRUE(harness.step());
  EXPECT_TRUE(scene()->core.state.event_queue.empty());
}

TEST_F(Rpg2kBattleRun, ATroopWithNobodyStandingIsWonWithoutEncounterLines) {
  start(test::kHiddenTroopId);
  ASSERT_TRUE(harness.step());
  ASSERT_NE(scene(), nullptr);
  EXPECT_TRUE(scene()->start_messages.empty());
  // No button is pressed on the way to Victory; the presses start only afterwards, to close the
  // battle.
  step_until_phase(Rpg2kPhase::Victory);
  press_decision_to_the_end();
  EXPECT_EQ(game().party.victories, 1);
}

TEST_F(Rpg2kBattleRun, PressingDecisionFightsTheBattleToItsEnd) {
  start();
  press_decision_to_the_end();
  EXPECT_EQ(game().party.battles, 1);
  // Either side may win here. The test only asks that the one battle was counted once, as a
  // victory or as a defeat.
  EXPECT_EQ(game().party.victories + game().party.defeats, 1);
  EXPECT_GE(game().party.turns, 1);
  EXPECT_FALSE(game().in_battle);
}

TEST_F(Rpg2kBattleRun, EscapeSucceedsOrRaisesTheChanceBy10) {
  start();
  step_until_phase(Rpg2kPhase::PartyCommand, 3);
  Rpg2kBattleScene* battle = scene();
  // With the roll forced to 50, a chance of 0 fails, and the chance of 100 set further down
  // succeeds.
  battle->core.escape_chance = 0;
  game().rng.forced = true;
  game().rng.forced_value = 50;
  // Two steps down take the cursor from entry 0 to entry 2, which is escape.
  press(InputButton::DOWN);
  press(InputButton::DOWN);
  press(InputButton::DECISION);
  step_until_phase(Rpg2kPhase::TurnExecution);
  EXPECT_EQ(battle->core.escape_chance, 10);
  for (const BattlerRef& ref : battle->core.turn_queue) EXPECT_TRUE(ref.is_enemy()) << "the party does not act";

  step_until_phase(Rpg2kPhase::PartyCommand, 3);
  battle->core.escape_chance = 100;
  press(InputButton::DECISION);  // the cursor stayed on escape
  for (int frame = 0; frame < kFrameLimit && scene() != nullptr; ++frame) ASSERT_TRUE(harness.step());
  EXPECT_EQ(game().party.escapes, 1);
}

TEST_F(Rpg2kBattleRun, EscapeDisallowedBuzzesAndStays) {
  start(test::kBattleTroopId, false);
  step_until_phase(Rpg2kPhase::PartyCommand, 3);
  EXPECT_FALSE(scene()->core.party_command_window->enabled[2]);
  press(InputButton::DOWN);
  press(InputButton::DOWN);
  press(InputButton::DECISION);
  // Five more frames give a wrong change of phase the time to show.
  ASSERT_TRUE(harness.step_frames(5));
  EXPECT_EQ(scene()->phase(), Rpg2kPhase::PartyCommand);
}

TEST_F(Rpg2kBattleRun, CancelOnTheFirstActorSlidesBackToThePartyCommand) {
  start();
  step_until_phase(Rpg2kPhase::PartyCommand, 3);
  press(InputButton::DECISION);
  step_until_phase(Rpg2kPhase::ActorCommand, 1);
  ASSERT_TRUE(harness.step_frames(10));
  // The 320 pixel wide layout is centred on the screen: a width of 320 gives cx 0, a width of 416
  // gives 48.
  const std::int32_t cx = (game().screen_width - 320) / 2;
  EXPECT_EQ(scene()->core.actor_command_window->x, cx + 244);
  press(InputButton::CANCEL);
  step_until_phase(Rpg2kPhase::PartyCommand, 3);
  EXPECT_TRUE(scene()->core.turn_queue.empty());
  EXPECT_EQ(scene()->core.state.pending_actions.size(), 0u);
  // The slide back lasts 8 frames, so the 10 frames stepped next let it finish before x is
  // compared.
  EXPECT_EQ(scene()->core.party_command_window->move_duration, 8);
  ASSERT_TRUE(harness.step_frames(10));
  EXPECT_EQ(scene()->core.party_command_window->x, cx);
}

// One press moves one phase: the phase it leads to waits for a press of its
// own, so a player picks every command and target.
TEST_F(Rpg2kBattleRun, APressIsTakenByOnePhaseOnly) {
  start();
  ASSERT_GE(game().party.party.size(), 2u);
  const auto settle = [&](Rpg2kPhase phase) {
    // The 10 frames run with no button down. If the phase had also taken the press that led to it,
    // it would have moved on by then and the last check would fail.
    step_until_phase(phase, 1);
    ASSERT_TRUE(harness.step_frames(10));
    ASSERT_EQ(scene()->phase(), phase);
  };
  step_until_phase(Rpg2kPhase::PartyCommand, 3);
  press(InputButton::DECISION);
  settle(Rpg2kPhase::ActorCommand);
  const std::int32_t first = scene()->core.commanded_actor;
  press(InputButton::DECISION);
  settle(Rpg2kPhase::EnemyTarget);
  press(InputButton::DECISION);
  settle(Rpg2kPhase::ActorCommand);
  const std::int32_t second = scene()->core.commanded_actor;
  EXPECT_NE(second, first);
  press(InputButton::DOWN);
  press(InputButton::DECISION);
  settle(Rpg2kPhase::SkillSelect);
  ASSERT_GT(scene()->core.skill_window->item_count, 0);
  EXPECT_EQ(scene()->core.skill_window->index, 0);
  press(InputButton::CANCEL);
  settle(Rpg2kPhase::ActorCommand);
  // CANCEL in the skill list goes back to the actor who opened it, not to the first one.
  EXPECT_EQ(scene()->core.commanded_actor, second);
}

TEST_F(Rpg2kBattleRun, HoldingDecisionCutsAPacedWaitAfterItsMinimum) {
  start();
  step_until_phase(Rpg2kPhase::Start, 1);
  Rpg2kBattleScene* battle = scene();
  // The last start line waits (60, 10); the frame that set it counts as
  // the first of them.
  for (int frame = 0; frame < kFrameLimit && battle->start_message_index < battle->start_messages.size(); ++frame)
    ASSERT_TRUE(harness.step());
  ASSERT_EQ(battle->phase_wait_frames, 59);
  harness.set_button(InputButton::DECISION, true);
  int frames = 0;
  // One of the 60 frames is already spent, so 9 more here make the minimum of 10. A wait that
  // DECISION did not cut would count 59 + 1 = 60; the limit of 100 only stops a wait that never
  // ends.
  while (battle->phase_wait_frames > 0 && frames < 100) {
    ASSERT_TRUE(harness.step());
    ++frames;
  }
  harness.set_button(InputButton::DECISION, false);
  EXPECT_EQ(frames + 1, 10);
}

TEST_F(Rpg2kBattleRun, APageStartedAfterAnActionRunsBeforeTheNextBattler) {
  // Page 1 of troop 1 now waits 20 frames once an enemy is below full HP.
  lcf::TroopPage& page = game().database.troops[0].pages[0];
  page.condition.flags = {};
  page.condition.flags.enemy_hp = true;
  page.condition.enemy_id = 0;
  // The range 0 to 99 leaves out full HP, so the page cannot start before the enemy has been hurt.
  page.condition.enemy_hp_min = 0;
  page.condition.enemy_hp_max = 99;
  lcf::EventCommand wait;
  wait.code = static_cast<std::int32_t>(interpreter::CommandKind::Wait);
  wait.parameters = {20};
  page.event_commands = {wait, lcf::EventCommand{}};
  game().rng.forced = true;
  game().rng.forced_value = 0;
  start();
  Rpg2kBattleScene* battle = scene();
  // Stops on the very frame the page starts, so the checks below see the state between two
  // battlers.
  for (int frame = 0; frame < kFrameLimit && !battle->core.event_running(); ++frame) {
    harness.set_button(InputButton::DECISION, frame % 2 == 0);
    ASSERT_TRUE(harness.step());
  }
  harness.set_button(InputButton::DECISION, false);
  ASSERT_TRUE(battle->core.event_running());
  ASSERT_EQ(battle->phase(), Rpg2kPhase::TurnExecution);
  EXPECT_EQ(battle->core.phase_step, 1) << "the next battler starts from the beginning";
  const std::size_t queued = battle->core.turn_queue.size();
  // With an empty queue there would be no next battler to hold back, and the checks below would
  // prove nothing.
  ASSERT_GT(queued, 0u);
  while (battle->core.event_running()) {
    EXPECT_EQ(battle->core.turn_queue.size(), queued) << "nobody acts while the page runs";
    ASSERT_TRUE(harness.step());
  }
  for (int frame = 0; frame < 5 && battle->core.phase_step == 1; ++frame) ASSERT_TRUE(harness.step());
  EXPECT_EQ(battle->core.phase_step, 2);
  EXPECT_GT(battle->action_step, 0) << "the next battler's action started at its first step";
  EXPECT_FALSE(battle->message_log_window->lines.empty()) << "and was announced";
}

}  // namespace
}  // namespace corvalen::battle
