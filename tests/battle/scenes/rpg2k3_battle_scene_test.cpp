/*
 * Runs battles of the 2003 kind inside a whole player, one frame at a time, and checks what the
 * screen shows and what the game keeps. A test shapes the game and its database, pushes a battle
 * scene, and then presses buttons from phase to phase, queues an action by hand or calls one step
 * of the scene directly. The scene is looked up on top of the stack each time, so a null scene
 * means the battle has left, and the helpers that reach into it need a running battle.
 */
#include "battle/scenes/rpg2k3/rpg2k3_battle_scene.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <variant>

#include "battle/field/battle_spriteset.hpp"
#include "battle/rules/action_targets.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "interpreter/commands/command_table.hpp"
#include "player/player.hpp"
#include "runtime/battle/atb_gauge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_database.hpp"
#include "support/game/state_game.hpp"
#include "support/player/player_harness.hpp"

namespace corvalen::battle {
namespace {

using runtime::InputButton;
using runtime::kAtbGaugeFull;
namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;

// An upper bound for the waiting loops, so a battle that never gets there fails the test rather
// than hanging it.
constexpr int kFrameLimit = 3000;
const BattlerRef kAlex = BattlerRef::actor(1);
const BattlerRef kSlime = BattlerRef::enemy(0);

// The battle database's game on a player with the fixed clock, a 2003
// battle pushed over the placeholder; the database places battlers itself.
class Rpg2k3BattleRun : public ::testing::Test {
 protected:
  // The flags and the database go in before reset_game_data and new_game, so the new game starts
  // from them. EXPECT is used because the ASSERT macros cannot be used in a constructor.
  Rpg2k3BattleRun() : harness({"--seed", "1"}) {
    game().engine_flags = lcf::engine_flags::kRpg2003;
    game().database = test::battle_database();
    game().database.battlecommands.placement = 1;
    game().map_tree = test::state_game_tree();
    EXPECT_TRUE(game().reset_game_data());
    EXPECT_TRUE(game().new_game(test::state_game_map(1)));
  }

  runtime::GameState& game() { return harness.game(); }

  void start(runtime::BattleRequest request = {}) {
    // 0 stands for no choice, so start() with no argument gets the battle troop. The push is
    // applied at once, so the scene can be checked right after it without a frame passing.
    if (request.troop_id == 0) request.troop_id = test::kBattleTroopId;
    harness.player().scenes().apply(game(), actions::Push{requests::Battle{request}});
    ASSERT_NE(scene(), nullptr);
  }
  runtime::BattleRequest request(std::int32_t condition = 0, bool first_strike = false, bool escape = true) {
    runtime::BattleRequest r;
    r.troop_id = test::kBattleTroopId;
    r.condition = condition;
    r.first_strike = first_strike;
    r.escape_allowed = escape;
    return r;
  }
  // Null once the battle has left or another scene covers it; loops use that as their end. core()
  // dereferences it unchecked, so nothing built on core() may run after the battle.
  Rpg2k3BattleScene* scene() { return dynamic_cast<Rpg2k3BattleScene*>(harness.player().scenes().top()); }
  BattleCore& core() { return scene()->core; }
  // Takes a place in the troop, counted from 0, while actor_gauge takes an actor id, counted from
  // 1. Both give references, so tests can set gauges as well as read them.
  std::int32_t& gauge(std::size_t troop_index) { return game().troop.enemies.at(troop_index).battler.battle_value; }
  std::int32_t& actor_gauge(std::int32_t id) { return game().actors.at(static_cast<std::size_t>(id) - 1).battler.battle_value; }

  // Looks before it steps, so a phase already reached costs no frame. A negative step accepts any
  // step of the phase. FAIL and ASSERT leave just this helper, so the test itself goes on after
  // them.
  void step_until_phase(Rpg2k3Phase phase, std::int32_t step = -1) {
    for (int frame = 0; frame < kFrameLimit; ++frame) {
      if (scene() == nullptr) FAIL() << "the battle left";
      if (scene()->phase() == phase && (step < 0 || core().phase_step == step)) return;
      ASSERT_TRUE(harness.step());
    }
    FAIL() << "phase " << int(phase) << " never came";
  }
  // Steps one more frame after the hold, so two presses of the same button, as in DOWN and DOWN,
  // come as two.
  void press(InputButton button) {
    ASSERT_TRUE(harness.hold(button, 1));
    ASSERT_TRUE(harness.step());
  }
  // Nobody fills or acts by itself: every gauge empty, the gauges held.
  void hold_gauges() {
    // Mode 1 stops the gauges in the command phases. In ActiveTime they still run while the turn
    // queue is empty, so a test that needs them at rest queues an action before it steps.
    game().system.atb_mode = 1;
    for (auto& enemy : game().troop.enemies) enemy.battler.battle_value = 0;
    for (auto& actor : game().actors) actor.battler.battle_value = 0;
  }
  void queue(const BattlerRef& battler, BattleAction action) { core().queue_action(battler, std::move(action), game()); }
  // Every roll of the battle gives `value`: 0 hits, 99 misses.
  void force_rolls(std::int32_t value) {
    game().rng.forced = true;
    game().rng.forced_value = value;
  }
  void force_hit() { force_rolls(0); }
  // The running battle with every gauge held empty.
  void start_running() {
    start();
    // The start of a battle places the gauges, so they are emptied only once it is over. The phase
    // is then set by hand, which skips the party's choice.
    step_until_phase(Rpg2k3Phase::PartyCommand, 1);
    hold_gauges();
    core().change_phase(static_cast<std::uint8_t>(Rpg2k3Phase::ActiveTime));
  }
  const std::vector<DamageNumber>& numbers() { return core().state.spriteset->damage_numbers; }
  void step_until_queue_empty() {
    for (int frame = 0; frame < kFrameLimit && !core().turn_queue.empty(); ++frame) ASSERT_TRUE(harness.step());
    ASSERT_TRUE(core().turn_queue.empty());
  }

  test::PlayerHarness harness;
};

TEST_F(Rpg2k3BattleRun, TheConditionPlacesTheFirstGauges) {
  constexpr std::int32_t kHalf = kAtbGaugeFull / 2;
  // The condition asked for and the one the battle keeps can differ: a pincer (3) without
  // placement or with a lone actor becomes 1, and a surround (4) without placement becomes 2.
  struct Case {
    std::int32_t condition;
    bool first_strike;
    std::int32_t placement;
    bool lone_actor;
    bool preemptive_sword;
    std::int32_t expected_condition;
    std::int32_t alex;
    std::int32_t brenda;
    std::int32_t troop;
  };
  const Case cases[] = {
      {0, false, 1, false, false, 0, kHalf, kHalf, kHalf},
      {0, true, 1, false, false, 0, kAtbGaugeFull, kAtbGaugeFull, 0},
      {0, false, 1, false, true, 0, kAtbGaugeFull, kHalf, kHalf},
      {1, false, 1, false, false, 1, kAtbGaugeFull, kAtbGaugeFull, 0},
      // A back attack forgets the first strike.
      {2, true, 1, false, false, 2, 0, 0, kAtbGaugeFull},
      {3, false, 1, false, false, 3, kAtbGaugeFull, kAtbGaugeFull, 0},
      {3, false, 0, false, false, 1, kAtbGaugeFull, kAtbGaugeFull, 0},
      {3, false, 1, true, false, 1, kAtbGaugeFull, 0, 0},
      {4, false, 1, false, false, 4, 0, 0, kAtbGaugeFull},
      {4, false, 0, false, false, 2, 0, 0, kAtbGaugeFull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "condition " << c.condition << " placement " << c.placement);
    game().database.battlecommands.placement = c.placement;
    game().database.items[test::battle_item_id::kSword - 1].preemptive = c.preemptive_sword;
    game().party.party = c.lone_actor ? std::vector<std::int16_t>{1} : std::vector<std::int16_t>{1, 2};
    // The actors outlive each battle, so the last row's gauges are cleared here. The lone actor's
    // row relies on it: Brenda is not in that party and must still read 0.
    for (auto& actor : game().actors) actor.battler.battle_value = 0;
    start(request(c.condition, c.first_strike));
    EXPECT_EQ(core().state.condition, c.expected_condition);
    EXPECT_EQ(actor_gauge(1), c.alex);
    EXPECT_EQ(actor_gauge(2), c.brenda);
    for (std::size_t k = 0; k < game().troop.enemies.size(); ++k) EXPECT_EQ(gauge(k), c.troop) << k;
    EXPECT_FALSE(scene()->first_strike && c.condition >= 2);
    harness.player().scenes().apply(game(), actions::Pop{});
  }
}

// Who faces the other way after the start: the troop under every condition
// but none, by the parity of the visible members before it under a
// surround; the odd party places under a pincer. A battle of the 2000 kind
// turns everybody back.
TEST_F(Rpg2k3BattleRun, TheConditionTurnsTheBattlers) {
  using Flags = std::vector<bool>;
  struct Case {
    std::int32_t condition;
    std::int32_t placement;
    // Troop index hidden from the start, or -1.
    std::int32_t hidden;
    Flags troop;
    Flags party;
  };
  const Case cases[] = {
      {0, 1, -1, {false, false, false}, {false, false, false}},
      {1, 1, -1, {true, true, true}, {false, false, false}},
      {2, 1, -1, {true, true, true}, {false, false, false}},
      {3, 1, -1, {true, true, true}, {false, true, false}},
      // A pincer without placement is a first strike.
      {3, 0, -1, {true, true, true}, {false, false, false}},
      {4, 1, -1, {true, false, true}, {false, false, false}},
      // A hidden member counts by its own index, the others by the visible
      // members before them.
      {4, 1, 1, {true, false, false}, {false, false, false}},
      {4, 1, 0, {true, true, false}, {false, false, false}},
  };
  game().party.party = {1, 2, 4};
  const auto troop_flags = [&] {
    Flags flags;
    for (const auto& enemy : game().troop.enemies) flags.push_back(enemy.battler.mirrored);
    return flags;
  };
  const auto party_flags = [&] {
    Flags flags;
    for (const std::int16_t id : game().party.party) flags.push_back(game().actors.at(id - 1).battler.mirrored);
    return flags;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "condition " << c.condition << " hidden " << c.hidden);
    game().database.battlecommands.placement = c.placement;
    auto& members = game().database.troops[test::kBattleTroopId - 1].members;
    // Sets the flag on all members, which also undoes the row before; -1 hides nobody. Under a
    // surround with member 1 hidden, member 0 has none before it and turns, member 1 counts as 1
    // and does not, and member 2 has one visible member before it and does not.
    for (std::size_t k = 0; k < members.size(); ++k) members[k].invisible = static_cast<std::int32_t>(k) == c.hidden;
    start(request(c.condition));
    EXPECT_EQ(troop_flags(), c.troop);
    EXPECT_EQ(party_flags(), c.party);
    harness.player().scenes().apply(game(), actions::Pop{});
  }

  // Leaves the second of the party mirrored, so the 2000 battle after it has something to turn
  // back.
  start(request(3));
  ASSERT_EQ(party_flags(), (Flags{false, true, false}));
  harness.player().scenes().apply(game(), actions::Pop{});
  game().database.system.cext_use_rpg2k_battle_system = true;
  // Pushed by hand because start() accepts only the 2003 scene on top.
  harness.player().scenes().apply(game(), actions::Push{requests::Battle{request(3)}});
  ASSERT_NE(harness.player().scenes().top(), nullptr);
  EXPECT_EQ(party_flags(), (Flags{false, false, false}));
  EXPECT_EQ(troop_flags(), (Flags{false, false, false}));
}

TEST_F(Rpg2k3BattleRun, RowsResetWhenNobodyCanStandInFront) {
  // Row 1 is the back and 0 the front. The first battle must leave Alex at the back, or the reset
  // checked below would prove nothing.
  game().actors[0].saved.row = 1;
  game().actors[1].saved.row = 0;
  start();
  EXPECT_EQ(game().actors[0].saved.row, 1) << "Brenda stands in front";
  harness.player().scenes().apply(game(), actions::Pop{});

  // Stunned for good, Brenda cannot hold the front row.
  runtime::Battler(game().actors[1])
      .add_state(test::battle_state_id::kStun, true, game().database, game().engine_limits, game().engine_flags);
  start();
  EXPECT_EQ(game().actors[0].saved.row, 0);
  EXPECT_EQ(game().actors[1].saved.row, 0);
}

TEST_F(Rpg2k3BattleRun, WindowsFollowTheBattleLayout) {
  struct Case {
    std::int32_t battle_type;
    std::int32_t window_size;
    std::int32_t transparency;
    std::int32_t status_x;
    std::int32_t status_width;
    std::int32_t command_height;
    std::int32_t opacity;
  };
  // Type 7 is expected at the same places as type 0. In these rows a back opacity of 160 comes
  // only with type 1, though others set the same transparency.
  const Case cases[] = {
      {0, 0, 1, 76, 244, 80, 255},
      {1, 0, 1, 0, 244, 80, 160},
      {2, 1, 0, 0, 320, 68, 255},
      {7, 1, 1, 76, 244, 68, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.battle_type);
    lcf::BattleCommands& layout = game().database.battlecommands;
    layout.battle_type = c.battle_type;
    layout.window_size = c.window_size;
    layout.transparency = c.transparency;
    start();
    // The layout is 320 by 240 and centred on a larger screen: a width of 416 gives ox = 48.
    const std::int32_t ox = (game().screen_width - 320) / 2;
    const std::int32_t oy = (game().screen_height - 240) / 2;
    EXPECT_EQ(core().status_window->x, ox + c.status_x);
    EXPECT_EQ(core().status_window->width, c.status_width);
    EXPECT_EQ(core().status_window->back_opacity, c.opacity);
    EXPECT_EQ(core().actor_command_window->x, ox + 244);
    EXPECT_EQ(core().actor_command_window->height, c.command_height);
    // The window sits on the layout's lower edge: on a screen 240 high, a height of 80 starts at
    // 160 and one of 68 at 172.
    EXPECT_EQ(core().actor_command_window->y, game().screen_height - oy - c.command_height);
    EXPECT_FALSE(core().party_command_window->visible);
    EXPECT_EQ(core().item_window->y, oy + (c.battle_type == 2 ? 64 : 160));
    harness.player().scenes().apply(game(), actions::Pop{});
  }
}

TEST_F(Rpg2k3BattleRun, EscapeIsRefusedByTheRequestTheConditionOrTheLayout) {
  struct Case {
    bool allowed;
    std::int32_t condition;
    std::int32_t battle_type;
    bool enabled;
  };
  for (const Case c : {Case{true, 0, 0, true}, Case{false, 0, 0, false}, Case{true, 2, 0, false},
                       Case{true, 4, 0, false}, Case{true, 1, 1, false}, Case{true, 3, 2, true}}) {
    game().database.battlecommands.battle_type = c.battle_type;
    start(request(c.condition, false, c.allowed));
    const auto& enabled = core().party_command_window->enabled;
    // Entry 2 is escape. A list too short to hold it counts as enabled, as no flag forbids it.
    EXPECT_EQ(enabled.size() < 3 || enabled[2], c.enabled) << c.condition << " " << c.battle_type;
    harness.player().scenes().apply(game(), actions::Pop{});
  }
}

TEST_F(Rpg2k3BattleRun, WaitModeHoldsTheGaugesWhileThePlayerChooses) {
  start();
  Rpg2k3BattleScene& battle = *scene();
  struct Case {
    Rpg2k3Phase phase;
    std::int32_t mode;
    bool queued;
    bool runs;
  };
  // Mode 0 keeps the gauges running while a command is chosen and mode 1 does not. A queued turn
  // stops them even in mode 0.
  const Case cases[] = {
      {Rpg2k3Phase::Start, 0, false, false},        {Rpg2k3Phase::PartyCommand, 0, false, true},
      {Rpg2k3Phase::PartyCommand, 1, false, false}, {Rpg2k3Phase::ActorCommand, 1, false, false},
      {Rpg2k3Phase::AllyTarget, 1, false, false},   {Rpg2k3Phase::ActorCommand, 0, false, true},
      {Rpg2k3Phase::ActiveTime, 1, false, true},    {Rpg2k3Phase::ActiveTime, 0, true, false},
      {Rpg2k3Phase::Victory, 0, false, false},
  };
  for (const Case& c : cases) {
    core().phase = static_cast<std::uint8_t>(c.phase);
    game().system.atb_mode = c.mode;
    core().turn_queue.clear();
    if (c.queued) core().turn_queue.push_back(kSlime);
    EXPECT_EQ(battle.gauges_run(game()), c.runs) << int(c.phase) << " mode " << c.mode;
  }
  core().turn_queue.clear();
  core().phase = static_cast<std::uint8_t>(Rpg2k3Phase::ActiveTime);
  game().message.set_lines(runtime::MessageContent{.lines = std::vector<std::string>{"Hi"}}, false);
  EXPECT_FALSE(battle.gauges_run(game())) << "a message holds the gauges";
}

TEST_F(Rpg2k3BattleRun, AFullGaugeActsInTheSameFrame) {
  start();
  hold_gauges();
  gauge(0) = kAtbGaugeFull - 1;
  // One short of full must queue nothing; at full, the single call has to choose the action and
  // queue the turn.
  scene()->update_readiness(game());
  EXPECT_FALSE(core().state.pending_actions.contains(kSlime));
  gauge(0) = kAtbGaugeFull;
  scene()->update_readiness(game());
  EXPECT_TRUE(core().state.pending_actions.contains(kSlime));
  ASSERT_EQ(core().turn_queue.size(), 1u);
  EXPECT_EQ(core().turn_queue.front(), kSlime);
}

TEST_F(Rpg2k3BattleRun, OnlyCommandableActorsWaitInTheReadyQueue) {
  start();
  hold_gauges();
  game().party.party = {1, 2, 3};
  for (std::int32_t id : {1, 2, 3}) actor_gauge(id) = kAtbGaugeFull;
  // Brenda fights by herself; Cleo is confused.
  game().actors[1].saved.auto_battle = true;
  runtime::Battler(game().actors[2])
      .add_state(test::battle_state_id::kConfused, true, game().database, game().engine_limits, game().engine_flags);
  // Holds places in the party, not actor ids: 2 is Cleo, 0 is Alex and 9 is nobody. Cleo is
  // dropped because she is confused and 9 because it has no member, and Brenda at 1 is not added,
  // since she fights by herself.
  scene()->ready_queue = {2, 0, 9};
  scene()->update_readiness(game());
  EXPECT_EQ(scene()->ready_queue, (std::deque<std::uint64_t>{0}));
  EXPECT_TRUE(core().state.pending_actions.contains(BattlerRef::actor(2)));
  EXPECT_TRUE(core().state.pending_actions.contains(BattlerRef::actor(3)));
  EXPECT_FALSE(core().state.pending_actions.contains(kAlex));

  // The party command auto takes Alex as well.
  core().state.pending_actions.clear();
  core().turn_queue.clear();
  scene()->auto_battle = true;
  scene()->update_readiness(game());
  EXPECT_TRUE(scene()->ready_queue.empty());
  EXPECT_EQ(core().turn_queue.size(), 3u);
}

TEST_F(Rpg2k3BattleRun, TheFirstReadyActorIsCommandedAndLeftTogglesTheRowOnce) {
  start();
  step_until_phase(Rpg2k3Phase::PartyCommand, 1);
  hold_gauges();
  game().system.atb_mode = 0;
  // Only Brenda is full, so she must be the first commanded although Alex stands before her.
  actor_gauge(2) = kAtbGaugeFull;
  press(InputButton::DECISION);  // fight
  step_until_phase(Rpg2k3Phase::ActorCommand, 1);
  EXPECT_EQ(core().commanded_actor, 2);
  EXPECT_TRUE(core().actor_command_window->visible);
  const std::int32_t row = game().actors[1].saved.row;
  // Twelve frames of one press must turn the row once. A toggle on every frame held would end,
  // after an even count, where it began.
  ASSERT_TRUE(harness.hold(InputButton::LEFT, 12));
  EXPECT_EQ(game().actors[1].saved.row, row == 1 ? 0 : 1);
  EXPECT_EQ(scene()->phase(), Rpg2k3Phase::ActorCommand);

  game().database.battlecommands.cext_disable_row_feature = true;
  press(InputButton::RIGHT);
  EXPECT_EQ(game().actors[1].saved.row, row == 1 ? 0 : 1) << "the row feature is off";

  press(InputButton::CANCEL);
  step_until_phase(Rpg2k3Phase::PartyCommand);
  EXPECT_FALSE(core().commanding);
}

// One press moves one phase: the phase it leads to waits for a press of its
// own, so a player picks every command and target.
TEST_F(Rpg2k3BattleRun, APressIsTakenByOnePhaseOnly) {
  lcf::BattleCommands& layout = game().database.battlecommands;
  // Two commands for each actor, so one DOWN reaches Skill.
  layout.commands = {{1, "Attack", 0}, {2, "Skill", 1}};
  for (lcf::Actor& actor : game().database.actors) actor.battle_commands = {1, 2};
  start();
  step_until_phase(Rpg2k3Phase::PartyCommand, 1);
  hold_gauges();
  actor_gauge(1) = actor_gauge(2) = kAtbGaugeFull;
  // Adds ten idle frames once the phase is ready: a press passed on from the phase before would
  // have moved the scene by then.
  const auto settle = [&](Rpg2k3Phase phase) {
    step_until_phase(phase, 1);
    ASSERT_TRUE(harness.step_frames(10));
    ASSERT_EQ(scene()->phase(), phase);
  };
  press(InputButton::DECISION);  // fight
  settle(Rpg2k3Phase::ActorCommand);
  const std::int32_t first = core().commanded_actor;
  press(InputButton::DECISION);  // attack
  settle(Rpg2k3Phase::EnemyTarget);
  EXPECT_EQ(core().state.pending_actions.size(), 0u);
  press(InputButton::DECISION);
  EXPECT_TRUE(core().state.pending_actions.contains(BattlerRef::actor(first)));
  settle(Rpg2k3Phase::ActorCommand);
  const std::int32_t second = core().commanded_actor;
  EXPECT_NE(second, first);
  press(InputButton::DOWN);
  press(InputButton::DECISION);  // skill
  settle(Rpg2k3Phase::SkillSelect);
  press(InputButton::CANCEL);
  settle(Rpg2k3Phase::ActorCommand);
  // Cancel steps back one phase without passing the turn on, so the same actor is still asked.
  EXPECT_EQ(core().commanded_actor, second);
  press(InputButton::CANCEL);
  settle(Rpg2k3Phase::PartyCommand);
}

TEST_F(Rpg2k3BattleRun, TheAlternativeLayoutNeverShowsThePartyCommand) {
  game().database.battlecommands.battle_type = 1;
  start();
  // Looks at each frame, since a party command shown for a single frame would slip past a check at
  // the end.
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_TRUE(harness.step());
    ASSERT_NE(scene(), nullptr);
    EXPECT_NE(scene()->phase(), Rpg2k3Phase::PartyCommand);
    EXPECT_FALSE(core().party_command_window->visible);
  }
}

TEST_F(Rpg2k3BattleRun, DoingNothingStillTakesTheTurnsEffectsAndEmptiesTheGauge) {
  lcf::State& poison = game().database.states[test::battle_state_id::kPoison - 1];
  // Leaves a flat loss of 5, so the drop from 50 to 45 below has one cause.
  poison.hp_change_type = 0;
  poison.hp_change_max = 0;
  poison.hp_change_val = 5;
  start_running();
  game().actors[0].saved.current_hp = 50;
  runtime::Battler(game().actors[0])
      .add_state(test::battle_state_id::kPoison, true, game().database, game().engine_limits, game().engine_flags);
  actor_gauge(1) = kAtbGaugeFull;
  queue(kAlex, new_wait_action(kAlex, game()));
  const std::int32_t turns = game().party.turns;
  ASSERT_TRUE(harness.step());
  step_until_queue_empty();
  EXPECT_EQ(actor_gauge(1), 0);
  EXPECT_EQ(game().actors[0].saved.current_hp, 45) << "poison took its turn";
  ASSERT_EQ(numbers().size(), 1u);
  EXPECT_EQ(numbers()[0].text, "5");
  // Waiting shows no text and plays no animation, yet the turn is counted for the party and for
  // Alex.
  EXPECT_FALSE(core().help_window->visible);
  EXPECT_FALSE(slot_playing(core().state.slot_a));
  EXPECT_EQ(game().party.turns, turns + 1);
  EXPECT_EQ(game().actors[0].battler.*runtime::kBattleTurns, 1);
}

TEST_F(Rpg2k3BattleRun, AnActorStepsForwardAndBackIn13FramesEachWay) {
  struct Case {
    std::int32_t movement;
    std::int32_t dx_from_self;  // when stepping beside itself
    bool beside_target;
  };
  for (const Case c : {Case{1, -24, false}, Case{2, 0, true}}) {
    SCOPED_TRACE(c.movement);
    auto& sword = game().database.items[test::battle_item_id::kSword - 1];
    sword.animation_data.resize(4);
    sword.animation_data[0].movement = c.movement;
    start_running();
    const auto& data = game().actors[0].battler;
    // Copied before the move, since data refers to the live battler and changes with it.
    const std::pair home{data.battle_x, data.battle_y};
    const auto& slime = game().troop.enemies[0].battler;
    const std::pair goal = c.beside_target ? std::pair{slime.battle_x + 24, slime.battle_y}
                                           : std::pair{home.first + c.dx_from_self, home.second};
    force_hit();
    queue(kAlex, new_attack_action_with_target(kAlex, kSlime, 1, true, game()));
    // Each leg moves 2 of 25 a frame: 13 frames, the last one on the goal.
    auto leg = [&](bool returning) {
      // Step 7 is the move itself. Counting starts with a step, as the first frame brings the
      // action into the move, and 100 is a bound in case it never ends. After 12 frames the move
      // is at 24 of 25, and the 13th completes it.
      int frames = 0;
      do {
        EXPECT_TRUE(harness.step());
        ++frames;
      } while (scene()->action_step == 7 && scene()->move_returning == returning && frames < 100);
      return frames;
    };
    EXPECT_EQ(leg(false), 13);
    EXPECT_EQ(std::pair(data.battle_x, data.battle_y), goal);
    // Plays the blow between the two legs and stops on the first frame of the return, which
    // leg(true) therefore cannot count.
    for (int frame = 0; frame < kFrameLimit && !(scene()->move_returning && scene()->action_step == 7); ++frame)
      ASSERT_TRUE(harness.step());
    EXPECT_EQ(leg(true) + 1, 13) << "the first frame back came before";
    EXPECT_EQ(std::pair(data.battle_x, data.battle_y), home);
    harness.player().scenes().apply(game(), actions::Pop{});
  }
}

TEST_F(Rpg2k3BattleRun, TheLastBlowWinsWithVictoryPosesAndRewards) {
  start_running();
  // The others are hidden, so the slime with its one HP is the last enemy standing and a single
  // hit ends the battle.
  for (std::size_t k = 1; k < game().troop.enemies.size(); ++k) game().troop.enemies[k].battler.hidden = true;
  game().troop.enemies[0].hp = 1;
  force_hit();
  queue(kAlex, new_attack_action_with_target(kAlex, kSlime, 1, true, game()));
  step_until_phase(Rpg2k3Phase::Victory, 1);
  EXPECT_TRUE(game().message.is_pending() || (core().message_window && core().message_window->visible));
  for (const ActorBattlerSprite& sprite : core().state.spriteset->actors)
    EXPECT_EQ(sprite.current_pose(), pose::kVictory) << sprite.actor_id();
  EXPECT_FALSE(core().status_window->visible);
  for (int frame = 0; frame < kFrameLimit && scene() != nullptr; ++frame) {
    // Pressed on even frames and released on odd ones: a button held all the time would count as
    // one press and could leave later messages waiting.
    harness.set_button(InputButton::DECISION, frame % 2 == 0);
    ASSERT_TRUE(harness.step());
  }
  EXPECT_EQ(game().party.victories, 1);
}

TEST_F(Rpg2k3BattleRun, AMissShowsTheMissTermInColour0) {
  game().database.terms.miss = "Miss!";
  start_running();
  force_rolls(99);
  queue(kAlex, new_attack_action_with_target(kAlex, kSlime, 1, true, game()));
  for (int frame = 0; frame < kFrameLimit && numbers().empty(); ++frame) ASSERT_TRUE(harness.step());
  ASSERT_EQ(numbers().size(), 1u);
  EXPECT_EQ(numbers()[0].text, "Miss!");
  EXPECT_EQ(numbers()[0].colour, 0);
}

TEST_F(Rpg2k3BattleRun, EventAndHookDamageNumbersShowTheMagnitude) {
  start_running();
  // Amounts are shown without their sign, in colour 0 for -7 and colour 9 for 12. The third is
  // INT32_MIN, whose magnitude 2147483648 does not fit an int32, so it has to be widened before
  // the sign is dropped.
  core().state.queue_battle_event(0, 1, -7);
  core().state.queue_battle_event(1, 2, 12);
  core().state.queue_battle_event(1, -3, INT32_MIN);
  ASSERT_TRUE(harness.step());
  EXPECT_TRUE(core().state.event_queue.empty());
  ASSERT_EQ(numbers().size(), 3u);
  EXPECT_EQ(numbers()[0].text, "7");
  EXPECT_EQ(numbers()[0].colour, 0);
  EXPECT_EQ(numbers()[1].colour, 9);
  EXPECT_EQ(numbers()[2].text, "2147483648");
  scene()->reserved_hook_12(game(), 2, INT32_MIN);
  EXPECT_EQ(numbers().back().text, "2147483648");
}

TEST_F(Rpg2k3BattleRun, AFirstStrikeAlwaysEscapes) {
  start(request(0, true));
  step_until_phase(Rpg2k3Phase::PartyCommand, 1);
  // With no chance at all and a roll of 99 an ordinary escape would fail, so getting away can come
  // only from the first strike. DOWN twice moves from fight to escape, the third entry.
  core().escape_chance = 0;
  force_rolls(99);
  press(InputButton::DOWN);
  press(InputButton::DOWN);
  press(InputButton::DECISION);
  for (int frame = 0; frame < kFrameLimit && scene() != nullptr; ++frame) ASSERT_TRUE(harness.step());
  EXPECT_EQ(game().party.escapes, 1);
}

TEST_F(Rpg2k3BattleRun, AFailedEscapeRaisesTheChanceAndEmptiesTheGauges) {
  game().database.terms.escape_failure = "Cornered!";
  start(request());
  step_until_phase(Rpg2k3Phase::PartyCommand, 1);
  // In mode 1 the gauges stand still during the choice, so the 0 checked later is the failure's
  // doing.
  game().system.atb_mode = 1;
  // A roll of 50 against 20 fails, and the failure adds 10, which gives the 30 below.
  core().escape_chance = 20;
  force_rolls(50);
  actor_gauge(1) = kAtbGaugeFull;
  press(InputButton::DOWN);
  press(InputButton::DOWN);
  press(InputButton::DECISION);
  EXPECT_TRUE(core().help_window->visible);
  EXPECT_TRUE(core().help_window->centred);
  EXPECT_EQ(core().help_window->text, "Cornered!");
  step_until_phase(Rpg2k3Phase::ActiveTime);
  EXPECT_EQ(core().escape_chance, 30);
  EXPECT_EQ(actor_gauge(1), 0);
  EXPECT_EQ(actor_gauge(2), 0);
  EXPECT_TRUE(scene()->ready_queue.empty());
  EXPECT_FALSE(core().help_window->visible);
}

TEST_F(Rpg2k3BattleRun, TheDeathHandlerRunsItsEventBeforeTheDefeatAndTeleports) {
  // The death event sets variable 7 and waits a few frames.
  lcf::EventCommand set;
  set.code = static_cast<std::int32_t>(interpreter::CommandKind::ControlVars);
  // Sets the range from variable 7 to variable 7, so just that one, to 42.
  set.parameters = {0, 7, 7, 0, 0, 42, 0};
  lcf::EventCommand wait;
  wait.code = static_cast<std::int32_t>(interpreter::CommandKind::Wait);
  wait.parameters = {3};
  game().database.commonevents[0].event_commands = {set, wait, lcf::EventCommand{}};
  lcf::BattleCommands& commands = game().database.battlecommands;
  commands.death_handler = true;
  commands.death_event = test::kHookCommonEvent;
  commands.death_teleport = true;
  commands.death_teleport_id = 1;
  commands.death_teleport_x = 3;
  commands.death_teleport_y = 4;
  commands.death_teleport_face = 3;
  start();
  step_until_phase(Rpg2k3Phase::PartyCommand, 1);
  core().change_phase(static_cast<std::uint8_t>(Rpg2k3Phase::Defeat));
  // The event is pushed in one frame and runs from the next.
  ASSERT_TRUE(harness.step_frames(2));
  EXPECT_EQ(game().variables.get(7), 42);
  EXPECT_TRUE(core().event_running());
  // The event has set its variable and is still waiting, and the battle must stay undecided until
  // it ends.
  EXPECT_EQ(core().result, kBattleRunning);
  for (int frame = 0; frame < kFrameLimit && scene() != nullptr; ++frame) ASSERT_TRUE(harness.step());
  EXPECT_EQ(game().party.defeats, 1);
  // The teleport is only asked for: the request is still pending after the scene has left.
  EXPECT_TRUE(game().pending_teleport.pending);
  EXPECT_EQ(game().pending_teleport.map_id, 1);
  EXPECT_EQ(game().pending_teleport.x, 3);
  EXPECT_EQ(game().pending_teleport.y, 4);
  // The database counts facings from 1 and the teleport from 0, so 3 becomes 2.
  EXPECT_EQ(game().pending_teleport.direction, 2);
}

TEST_F(Rpg2k3BattleRun, APageStartedAtTheActionsStartRunsBeforeItGoesOn) {
  // Page 1 now runs when Alex's turn comes: it waits 20 frames.
  lcf::TroopPage& page = game().database.troops[0].pages[0];
  // Clears the page's other conditions, so Alex's turn alone starts it.
  page.condition.flags = {};
  page.condition.flags.turn_actor = true;
  page.condition.turn_actor_id = 1;
  // Alex's first action.
  page.condition.turn_actor_a = 0;
  page.condition.turn_actor_b = 1;
  lcf::EventCommand wait;
  wait.code = static_cast<std::int32_t>(interpreter::CommandKind::Wait);
  wait.parameters = {20};
  page.event_commands = {wait, lcf::EventCommand{}};
  start_running();
  queue(kAlex, new_wait_action(kAlex, game()));
  for (int frame = 0; frame < kFrameLimit && !core().event_running(); ++frame) ASSERT_TRUE(harness.step());
  ASSERT_TRUE(core().event_running());
  EXPECT_EQ(scene()->action_step, 2) << "the action waits before its state effects";
  EXPECT_EQ(core().turn_queue.front(), kAlex);
  step_until_queue_empty();
  EXPECT_FALSE(core().event_running());
}

TEST_F(Rpg2k3BattleRun, ACommandComboMultipliesTheHitsSaturating) {
  start_running();
  auto& data = game().actors[0].battler;
  // The combo is set for command 1, and the last command is 1 as well, so the count of 3 applies.
  data.*runtime::kComboCommand = 1;
  data.*runtime::kComboCount = 3;
  data.*runtime::kLastCommand = 1;
  BattleAction attack = new_attack_action_with_target(kAlex, kSlime, 1, true, game());
  // Three times 1073741823 is 3221225469, past INT32_MAX, so the product must stop at 2147483647
  // and not wrap to a negative number.
  attack.hit_count = INT32_MAX / 2;
  // The queue gets a copy, so the multiplied count is read from the pending action and not from
  // attack.
  queue(kAlex, attack);
  // The front action's hits, once the combo step has run.
  for (int frame = 0; frame < kFrameLimit && scene()->action_step <= 4; ++frame) ASSERT_TRUE(harness.step());
  const BattleAction* running = core().state.pending_actions.find(kAlex);
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->hit_count, INT32_MAX);
}

}  // namespace
}  // namespace corvalen::battle
