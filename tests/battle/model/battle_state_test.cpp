/*
 * Checks the state of a running battle from set-up to tear-down: what it resets in the game, how
 * many random numbers it draws, what the event interpreter can ask and change through the bridge,
 * and how animations run. An animation goes into slot A for actors or slot B for troop members,
 * and update_animations advances both slots by one update, firing the sound, flash and shake cues
 * on their frames. Most tests start from a battle that is already set up and change its game
 * directly; those about set-up itself begin with a started game and a blank state.
 */
#include "battle/model/battle_state.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/state/game_state.hpp"
#include "support/audio/recording_audio.hpp"
#include "support/base/temp_dir.hpp"
#include "support/battle/battle_fixture.hpp"

namespace corvalen::battle {
namespace {

using test::battle_animation_id::kCued;
using test::battle_animation_id::kLong;

class BattleStateTest : public ::testing::Test {
 protected:
  // Declared before the two references below, which are bound to parts of it; members are
  // initialised in this order.
  test::BattleFixture fixture = test::set_up_battle();
  runtime::GameState& game = fixture.game();
  BattleState& battle = fixture.battle;

  runtime::GameEnemy& enemy(std::size_t index) { return game.troop.enemies.at(index); }
};

TEST_F(BattleStateTest, TurnConditions) {
  struct Case {
    std::int32_t turn, start, step;
    bool met;
  };
  // A condition holds at start plus a whole number of steps: 5 = 2 + 3 and 8 = 2 + 2 * 3 match, 4
  // does not. Step 0 matches the start turn alone, so 2 passes and 3 fails.
  for (const Case& c : {Case{5, 2, 3, true}, Case{4, 2, 3, false}, Case{1, 2, 3, false}, Case{2, 2, 0, true},
                        Case{3, 2, 0, false}, Case{8, 2, 3, true}}) {
    EXPECT_EQ(battle.is_turn_condition_met(c.turn, c.start, c.step), c.met) << c.turn << " " << c.start << " " << c.step;
  }
}

TEST_F(BattleStateTest, BridgeAnswersAndChangesTheBattle) {
  // The bridge is the battle itself seen through the interpreter's interface, so what is set
  // through one can be read through the other.
  interpreter::BattleBridge& bridge = battle;
  battle.turn = 4;
  battle.condition = 3;
  EXPECT_TRUE(bridge.battle_flag());
  EXPECT_EQ(bridge.turn_count(), 4);
  EXPECT_EQ(bridge.battle_value(), 3);
  EXPECT_TRUE(bridge.is_escape_allowed());
  bridge.set_battle_background(game, "Cave");
  bridge.request_battle_end(game);
  bridge.set_battle_flag(game);
  bridge.queue_battle_event(1, 2, -30);
  EXPECT_EQ(battle.background_name, "Cave");
  EXPECT_TRUE(battle.end_requested);
  EXPECT_TRUE(battle.party_commands_changed);
  // The first two arguments are stored in swapped order: 1, 2 becomes 2, 1.
  EXPECT_EQ(battle.event_queue, (std::vector<BattleEvent>{{2, 1, -30}}));

  // The forms without the game state do nothing.
  BattleState untouched;
  // Marked active so that the calls below cannot be doing nothing merely because no battle is
  // running.
  untouched.active = true;
  EXPECT_FALSE(untouched.all_enemies_defeated_without_state());
  untouched.set_battle_background_without_state("Cave");
  untouched.request_battle_end_without_state();
  untouched.set_battle_flag_without_state();
  EXPECT_EQ(untouched.show_battle_animation_without_state(kCued, 1, 0), 0);
  EXPECT_TRUE(untouched.background_name.empty());
  EXPECT_FALSE(untouched.end_requested || untouched.party_commands_changed || untouched.slot_a || untouched.slot_b);
}

TEST_F(BattleStateTest, EnemiesCountAsDefeatedWhenHiddenDeadOrAbsent) {
  EXPECT_FALSE(battle.all_enemies_defeated(game));
  enemy(0).battler.hidden = true;
  enemy(1).hp = 0;
  EXPECT_FALSE(battle.all_enemies_defeated(game));
  // The list starts with state 1, so this marks the last standing member as dead through its
  // state, with its HP left alone. Until then one living member keeps the troop undefeated.
  enemy(2).states = {1};
  EXPECT_TRUE(battle.all_enemies_defeated(game));

  test::BattleFixture hidden = test::set_up_battle(lcf::engine_flags::kRpg2003, test::kHiddenTroopId);
  EXPECT_EQ(hidden.game().troop.enemies.at(0).hp, 60) << "full HP";
  EXPECT_TRUE(hidden.battle.all_enemies_defeated(hidden.game()));
  hidden.game().troop.enemies.clear();
  EXPECT_TRUE(hidden.battle.all_enemies_defeated(hidden.game()));
}

TEST_F(BattleStateTest, SetUpStoresTheRequestAndPreparesTheGame) {
  test::ClockedState clocked = test::started_battle_game();
  runtime::GameState& fresh = *clocked.state;
  // Leftovers that set-up has to deal with: the gauge value must survive, while defending,
  // attribute shifts, the turn count, queued events and pending actions must be gone afterwards.
  fresh.actors[0].battler.battle_value = 1234;
  fresh.actors[0].battler.defending = true;
  fresh.actors[0].battler.attribute_shifts = {1, -1};
  fresh.party.turns = 9;
  BattleState state;
  state.event_queue.push_back({});
  state.pending_actions.store(BattlerRef::actor(1), BattleAction{});
  const auto interpreter =
      state.setup({.troop_id = test::kBattleTroopId, .background_name = "Field", .terrain_id = 3, .condition = 7,
                   .formation = 2, .escape_allowed = false},
                  fresh);
  EXPECT_TRUE(state.active);
  EXPECT_EQ(state.background_name, "Field");
  EXPECT_EQ(state.terrain_id, 3);
  // The 7 from the request is replaced by 0 and not clamped to the nearest condition, while
  // formation 2 is taken as given.
  EXPECT_EQ(state.condition, 0) << "out of range";
  EXPECT_EQ(state.formation, 2);
  EXPECT_FALSE(state.escape_allowed);
  EXPECT_TRUE(state.event_queue.empty());
  EXPECT_EQ(state.pending_actions.size(), 0u);
  EXPECT_TRUE(fresh.in_battle);
  EXPECT_EQ(fresh.party.turns, 0);
  EXPECT_EQ(fresh.troop.enemies.size(), 3u);
  EXPECT_EQ(fresh.actors[0].battler.battle_value, 1234) << "the gauge stays";
  EXPECT_FALSE(fresh.actors[0].battler.defending);
  EXPECT_TRUE(fresh.actors[0].battler.attribute_shifts.empty());
  EXPECT_EQ(interpreter.troop_pages.size(), 2u);
  for (std::int32_t kind = 0; kind <= 4; ++kind)
    EXPECT_EQ(interpreter.maniac_battle_hooks.at(kind).first, 0) << kind;
}

TEST_F(BattleStateTest, SetUpDrawsOnceForEachActorAfterTheTroop) {
  for (const bool forced : {false, true}) {
    test::ClockedState clocked = test::started_battle_game();
    runtime::GameState& fresh = *clocked.state;
    fresh.rng.seed(77);
    fresh.rng.forced = forced;
    fresh.rng.forced_value = 100;
    // A copy taken after seeding follows the same draws as the set-up: first the troop's, then one
    // for each actor in table order. Changing that order or adding a draw breaks the comparison.
    runtime::GameRng expected = fresh.rng;
    runtime::GameTroop troop;
    troop.setup(test::kBattleTroopId, fresh.database, expected);
    std::vector<std::int32_t> start_values;
    // A normal draw keeps its low six bits, 0 to 63. A forced value of 100 is cut to 63 and leaves
    // the generator where it was, so no draw is made here either.
    for (std::size_t i = 0; i < fresh.actors.size(); ++i)
      start_values.push_back(forced ? 63 : static_cast<std::int32_t>(expected.next_u32() & 63));

    BattleState state;
    (void)state.setup({.troop_id = test::kBattleTroopId, .background_name = {}}, fresh);
    for (std::size_t i = 0; i < fresh.actors.size(); ++i)
      EXPECT_EQ(fresh.actors[i].battler.frame_counter, start_values[i]) << forced << " actor " << i;
    // Equal next numbers show that both generators have made the same number of draws.
    EXPECT_EQ(fresh.rng.next_u32(), expected.next_u32()) << (forced ? "no draws for the actors" : "one each");
  }
}

TEST_F(BattleStateTest, TearDownRestoresTheGameOnce) {
  // Two states are held, the fifth and the eighth. Tear-down must remove the one that ends with
  // the battle and keep the other.
  game.actors[0].saved.status = {0, 0, 0, 0, 1, 0, 0, 1};
  battle.pending_actions.store(BattlerRef::enemy(0), BattleAction{});
  battle.show_animation(kCued, std::vector{BattlerRef::actor(1)}, {}, -1, game);
  battle.teardown(game);
  EXPECT_FALSE(battle.active);
  EXPECT_EQ(battle.terrain_id, 0);
  EXPECT_FALSE(battle.slot_a.has_value());
  EXPECT_EQ(battle.pending_actions.size(), 0u);
  EXPECT_FALSE(game.in_battle);
  EXPECT_TRUE(game.troop.enemies.empty());
  EXPECT_FALSE(runtime::holds_state(game.actors[0].saved.status, test::battle_state_id::kSleep)) << "ends with the battle";
  EXPECT_TRUE(runtime::holds_state(game.actors[0].saved.status, test::battle_state_id::kPoison));

  // A second tear-down, like one of a state never set up, changes nothing.
  game.in_battle = true;
  // The numbers are drawn from copies, so the comparison itself does not advance the game's
  // generator.
  const runtime::GameRng before = game.rng;
  battle.teardown(game);
  EXPECT_TRUE(game.in_battle);
  runtime::GameRng after = game.rng;
  runtime::GameRng expected = before;
  EXPECT_EQ(after.next_u32(), expected.next_u32());
}

TEST_F(BattleStateTest, AnimationOnBothSidesRunsAsTwoInstances) {
  const std::vector targets{BattlerRef::enemy(1), BattlerRef::actor(2), BattlerRef::enemy(0)};
  // A mixed target list is split by side, and each slot keeps the order of the list. The duration
  // -1 asks for the animation's full length, 8 updates here.
  EXPECT_EQ(battle.show_animation(kCued, targets, {3, 4}, -1, game), 8) << "two updates a frame";
  ASSERT_TRUE(battle.slot_a && battle.slot_b);
  EXPECT_EQ(battle.slot_b->targets, (std::vector{BattlerRef::enemy(1), BattlerRef::enemy(0)}));
  EXPECT_EQ(battle.slot_a->targets, (std::vector{BattlerRef::actor(2)}));
  EXPECT_EQ(battle.slot_a->options, (std::array<std::uint8_t, 2>{3, 4}));

  // An explicit duration counts only below the animation's own.
  EXPECT_EQ(battle.show_animation(kLong, std::vector{BattlerRef::actor(1)}, {}, 5, game), 5);
  EXPECT_EQ(battle.show_animation(kLong, std::vector{BattlerRef::actor(1)}, {}, 20, game), 20);
  EXPECT_EQ(battle.show_animation(kLong, std::vector{BattlerRef::actor(1)}, {}, 21, game), 20);
}

TEST_F(BattleStateTest, AnimationIdsOutsideTheTableStartNothing) {
  struct Case {
    std::int32_t id;
    std::int32_t duration;
  };
  // Ids of zero and below still run for 8 updates, while 3 and 1000 return 0 and leave slot A
  // empty. The state is new for each case, so no slot is left over from the one before.
  for (const Case& c : {Case{0, 8}, Case{-5, 8}, Case{kLong, 20}, Case{3, 0}, Case{1000, 0}}) {
    BattleState state;
    EXPECT_EQ(state.show_animation(c.id, std::vector{BattlerRef::actor(1)}, {}, -1, game), c.duration) << c.id;
    EXPECT_EQ(state.slot_a.has_value(), c.duration > 0) << c.id;
  }
}

TEST_F(BattleStateTest, NewTroopAnimationReplacesSlotBWhileSlotAKeepsRunning) {
  battle.show_animation(kLong, std::vector{BattlerRef::actor(1), BattlerRef::enemy(0)}, {}, -1, game);
  battle.update_animations(game);
  battle.show_animation(kCued, std::vector{BattlerRef::enemy(2)}, {}, -1, game);
  ASSERT_TRUE(battle.slot_a && battle.slot_b);
  EXPECT_EQ(battle.slot_a->elapsed, 1);
  EXPECT_EQ(battle.slot_a->duration, 20);
  EXPECT_EQ(battle.slot_b->targets, (std::vector{BattlerRef::enemy(2)}));
  EXPECT_EQ(battle.slot_b->elapsed, 0);
  // Slot B is used up after exactly its 8 updates. Slot A had one behind it and now stands at 9 of
  // 20, so it is still running.
  for (std::int32_t frame = 0; frame < 8; ++frame) battle.update_animations(game);
  EXPECT_FALSE(battle.slot_b.has_value()) << "emptied at its duration";
  EXPECT_TRUE(battle.slot_a.has_value());
}

TEST_F(BattleStateTest, EnemyCommandTargets) {
  enemy(1).hp = 0;
  game.party.party = {1, 2, 3};
  game.actors[1].battler.hidden = true;
  struct Case {
    std::int32_t kind, value;
    std::vector<BattlerRef> slot_a, slot_b;
  };
  // Kind 1 takes the living troop members and kind 3 the visible party, so enemy 1 and actor 2
  // drop out. Kind 2 names an actor by id, and 5 is not in the party. Kinds 0 and 7 name a troop
  // member by index, which reaches enemy 1 although it is dead; 3 and -1 find nobody.
  const std::vector<Case> cases{
      {1, 0, {}, {BattlerRef::enemy(0), BattlerRef::enemy(2)}},
      {2, 3, {BattlerRef::actor(3)}, {}},
      {2, 5, {}, {}},
      {3, 0, {BattlerRef::actor(1), BattlerRef::actor(3)}, {}},
      {0, 2, {}, {BattlerRef::enemy(2)}},
      {7, 1, {}, {BattlerRef::enemy(1)}},
      {0, 3, {}, {}},
      {0, -1, {}, {}},
  };
  for (const Case& c : cases) {
    BattleState state;
    state.active = true;
    EXPECT_EQ(state.show_battle_animation(game, kCued, c.kind, c.value), 8) << "starts even without targets";
    // An empty slot and a slot without targets both give an empty list here; the has_value check
    // at the end of the loop tells them apart.
    const auto targets_of = [](const std::optional<AnimationSlot>& slot) {
      return slot ? slot->targets : std::vector<BattlerRef>{};
    };
    EXPECT_EQ(targets_of(state.slot_a), c.slot_a) << c.kind << " " << c.value;
    EXPECT_EQ(targets_of(state.slot_b), c.slot_b) << c.kind << " " << c.value;
    EXPECT_EQ(state.slot_a.has_value(), c.slot_b.empty()) << "target-less animations run in slot A";
  }
}

TEST_F(BattleStateTest, AnAnimationOnADefeatedTroopRunsTargetlessInSlotA) {
  // With every member at 0 HP kind 1 finds nobody, yet the animation still takes its full time, so
  // whoever waits for the returned 8 updates waits as usual.
  for (runtime::GameEnemy& member : game.troop.enemies) member.hp = 0;
  EXPECT_EQ(battle.show_battle_animation(game, kCued, 1, 0), 8);
  ASSERT_TRUE(battle.slot_a.has_value());
  EXPECT_TRUE(battle.slot_a->targets.empty());
  EXPECT_FALSE(battle.slot_b.has_value());
}

TEST_F(BattleStateTest, CuesTakeEffectOnTheirFrames) {
  test::TempDir dir;
  dir.write("game/Sound/Hit.wav", "data");
  game.file_system.game_view = *game.file_system.root_view.open_archive_view("file://" + (dir / "game"));
  auto recording = std::make_unique<test::RecordingAudio>();
  // The reference is taken before the pointer moves into the game. The move hands over ownership
  // and leaves the object in place, so the calls can still be read through it.
  test::RecordingAudio& audio = *recording;
  game.audio = std::move(recording);

  // There is no enemy 7, and its entry must not keep the cues from reaching enemy 0. Each frame
  // lasts two updates, so frame n begins on update 2n - 1: 1, 3, 5 and 7.
  battle.show_animation(kCued, std::vector{BattlerRef::enemy(0), BattlerRef::enemy(7)}, {}, -1, game);
  runtime::BattlerData& target = enemy(0).battler;
  battle.update_animations(game);  // frame 1: the sound
  ASSERT_EQ(audio.calls.size(), 1u);
  EXPECT_TRUE(audio.calls[0].starts_with("play_se_file Hit.wav")) << audio.calls[0];
  EXPECT_EQ(target.flash_time, 0);
  battle.update_animations(game);
  battle.update_animations(game);  // frame 2: the target flash
  EXPECT_EQ(target.flash_red, 31);
  EXPECT_EQ(target.flash_green, 0);
  EXPECT_GT(target.flash_intensity, 0.0);
  EXPECT_EQ(target.flash_time, 1);
  battle.update_animations(game);
  battle.update_animations(game);  // frame 3: the screen shake
  EXPECT_EQ(game.screen.shake_frames, 32);
  // The shake on frame 3 is for the screen alone; the target's own begins on frame 4.
  EXPECT_EQ(target.shake_time, 0);
  battle.update_animations(game);
  battle.update_animations(game);  // frame 4: the target shake and the screen flash
  EXPECT_EQ(target.shake_time, 32);
  EXPECT_EQ(target.shake_strength, 3);
  EXPECT_GT(game.screen.flash_level, 0.0);
  EXPECT_EQ(game.screen.flash_frames, 1);
  EXPECT_FALSE(game.screen.flash_continuous);
}

}  // namespace
}  // namespace corvalen::battle
