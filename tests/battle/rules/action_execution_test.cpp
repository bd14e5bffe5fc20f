/*
 * Carries out battle actions on a test battle and checks both the result they record and what it
 * does to the battlers. Most tests go through the run helper: resolving picks the current target,
 * execute fills the action's result, and apply_result writes that result into the game state. Some
 * tests set the current index or the result by hand to reach one step alone. The last fixture
 * applies hand-written results with a hook context and reads the variables that the hook fills.
 */
#include <gtest/gtest.h>

#include "battle/battle_test_support.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

using namespace testing;

class ActionExecutionTest : public BattleTest {
 protected:
  // The action started and carried out on its first target with every
  // roll at `roll`.
  BattleAction run(BattleAction action, std::int32_t roll = 0) {
    // The order matters. Execute refuses an action without a current target, which resolving
    // provides, and apply_result only has something to write once execute has filled the result.
    // The null argument runs the last step without hooks.
    force_rolls(roll);
    action.resolve_targets(game);
    action.execute(0, game);
    action.apply_result(game, nullptr);
    return action;
  }
  // Death is stored twice, as 0 HP and as state 1 in the first status entry, so both are set
  // together.
  void kill_brenda() {
    actor(2).saved.current_hp = 0;
    actor(2).saved.status = {1};
  }
  std::int32_t max_hp(const BattlerRef& ref) {
    return battler(ref).max_hp(game.database, game.engine_limits, game.engine_flags);
  }
};

TEST_F(ActionExecutionTest, AnAttackThatKillsSkipsTheStates) {
  game.database.actors[0].critical_hit = false;
  // State lists are indexed by id minus 1, so the fifth entry puts state 5, sleep, on the slime.
  // With 1 HP the hit kills it, and neither the waking nor the weapon's poison is recorded.
  enemy(0).states = {0, 0, 0, 0, 1};
  enemy(0).hp = 1;
  const BattleAction kill = run(new_attack_action_with_target(kAlex, kSlime, 1, false, game));
  EXPECT_TRUE(kill.result.success);
  EXPECT_TRUE(kill.result.state_changes.empty());
  EXPECT_TRUE(enemy(0).is_defeated());

  enemy(1).states = {0, 0, 0, 0, 1};
  const BattleAction hit = run(new_attack_action_with_target(kAlex, kBat, 1, false, game));
  // The bat survives, so both changes are listed, the release of sleep before the new poison. The
  // comparison is sensitive to that order.
  EXPECT_EQ(hit.result.state_changes, (std::vector<StateChange>{{StateChangeKind::ReleasedByDamage, 5},
                                                                 {StateChangeKind::Inflicted, 8}}));
  EXPECT_FALSE(runtime::holds_state(enemy(1).states, state_id::kSleep));
  EXPECT_TRUE(runtime::holds_state(enemy(1).states, state_id::kPoison));
}

TEST_F(ActionExecutionTest, AMissChangesNothing) {
  const std::int32_t hp = enemy(0).hp;
  // The roll of 99 makes the attack miss. The HP change is then left unset, which is different
  // from a recorded change of 0.
  BattleAction attack = run(new_attack_action_with_target(kAlex, kSlime, 1, false, game), 99);
  EXPECT_FALSE(attack.result.success);
  EXPECT_FALSE(attack.result.hp.set);
  EXPECT_EQ(enemy(0).hp, hp);
}

TEST_F(ActionExecutionTest, WeaponStatesFollowTheEngine) {
  actor(1).saved.equipped[0] = item_id::kWand;
  game.database.actors[0].critical_hit = false;
  for (const std::int32_t flags : {lcf::engine_flags::kRpg2003, lcf::engine_flags::kRpg2000}) {
    game.engine_flags = flags;
    // State and HP are put back on both passes, because the hit of the first pass has already
    // changed them.
    enemy(0).states = {0, 0, 0, 0, 1};
    enemy(0).hp = 60;
    // Stops the damage itself from waking the slime, so a change to sleep can only come from the
    // wand.
    game.database.states[state_id::kSleep - 1].release_by_damage = 0;
    const BattleAction hit = run(new_attack_action_with_target(kAlex, kSlime, 1, false, game));
    // AlreadyHeld only selects the second branch below. It is not expected in the result, whose
    // list stays empty in 2000 mode.
    const StateChangeKind expected =
        flags == lcf::engine_flags::kRpg2003 ? StateChangeKind::Removed : StateChangeKind::AlreadyHeld;
    if (expected == StateChangeKind::Removed)
      EXPECT_EQ(hit.result.state_changes, (std::vector<StateChange>{{expected, 5}})) << "the wand removes in 2003";
    else
      EXPECT_TRUE(hit.result.state_changes.empty()) << "in 2000 it inflicts, and sleep is held already";
  }
}

TEST_F(ActionExecutionTest, MedicineForTheDeadOnTheLivingDoesNothing) {
  runtime::change_party_item_count(game.party, item_id::kPhoenix, 1, game.database, game.engine_limits);
  actor(2).saved.current_hp = 10;
  const BattleAction phoenix = run(new_item_action_with_target(kAlex, kBrenda, item(item_id::kPhoenix), game));
  // The use counts as a success although nothing was healed: the HP change is unset and Brenda
  // keeps her 10 HP.
  EXPECT_TRUE(phoenix.result.success);
  EXPECT_FALSE(phoenix.result.hp.set);
  EXPECT_EQ(actor(2).saved.current_hp, 10);

  kill_brenda();
  runtime::change_party_item_count(game.party, item_id::kPhoenix, 1, game.database, game.engine_limits);
  const BattleAction revive = run(new_item_action_with_target(kAlex, kBrenda, item(item_id::kPhoenix), game));
  EXPECT_TRUE(revive.result.death_removed);
  EXPECT_EQ(actor(2).saved.current_hp, max_hp(kBrenda) / 2);
}

TEST_F(ActionExecutionTest, RevivalWithAndWithoutTheHpFlag) {
  for (const bool affects_hp : {false, true}) {
    // Repeated on both passes because the first one revives her.
    kill_brenda();
    lcf::Skill raise = skill(skill_id::kRaise);
    raise.affect_hp = affects_hp;
    const BattleAction action = run(new_skill_action_with_target(kAlex, kBrenda, raise, nullptr, game));
    EXPECT_TRUE(action.result.death_removed);
    // Without the HP flag the revival leaves 50 percent of the maximum. With it, she comes back
    // with exactly 50 HP, whatever her maximum is.
    EXPECT_EQ(actor(2).saved.current_hp, affects_hp ? 50 : max_hp(kBrenda) * 50 / 100) << affects_hp;
    EXPECT_FALSE(runtime::holds_state(actor(2).saved.status, state_id::kDeath));
  }
  // An enemy revives the same way.
  enemy(1).hp = 0;
  enemy(1).states = {1};
  lcf::Skill raise = skill(skill_id::kRaise);
  run(new_skill_action_with_target(kSlime, kBat, raise, nullptr, game));
  // Half of 40, so the bat returns with 20 HP.
  EXPECT_EQ(enemy(1).hp, 40 * 50 / 100);
}

TEST_F(ActionExecutionTest, AMissedHpRollBlocksTheOtherEffects) {
  // A local copy, so the edits to the hit chance and HP flag stay out of the database record.
  lcf::Skill crush = skill(skill_id::kBreak);
  crush.hit = 50;
  crush.affect_hp = true;
  // A roll of 60 against a hit chance of 50 misses. Since the skill affects HP, that miss ends it
  // before the attack and defense changes are tried.
  const BattleAction missed = run(new_skill_action_with_target(kAlex, kSlime, crush, nullptr, game), 60);
  EXPECT_FALSE(missed.result.success);
  EXPECT_EQ(enemy(0).battler.attack_modifier, 0);

  crush.affect_hp = false;
  crush.hit = 100;
  const BattleAction broken = run(new_skill_action_with_target(kAlex, kSlime, crush, nullptr, game), 60);
  EXPECT_TRUE(broken.result.success) << "neither HP nor SP: the parameters still roll";
  EXPECT_EQ(enemy(0).battler.attack_modifier, -8);
  EXPECT_EQ(enemy(0).battler.defense_modifier, -6) << "down to half the base";
}

TEST_F(ActionExecutionTest, PositiveSkillsRemoveStatesByEngine) {
  struct Case {
    std::int32_t flags;
    bool reverse;
    bool removed;
  };
  // Only 2003 mode takes notice of the reverse flag: with it set, the healing skill leaves the
  // poison in place. 2000 mode cures the poison either way.
  for (const Case& c : {Case{lcf::engine_flags::kRpg2000, false, true}, Case{lcf::engine_flags::kRpg2000, true, true},
                        Case{lcf::engine_flags::kRpg2003, false, true}, Case{lcf::engine_flags::kRpg2003, true, false}}) {
    game.engine_flags = c.flags;
    actor(2).saved.status = {0, 0, 0, 0, 0, 0, 0, 1};
    lcf::Skill cure = skill(skill_id::kHeal);
    // Flags are counted from 0 and state ids from 1, hence the subtraction.
    cure.state_effects.set(state_id::kPoison - 1, true);
    cure.reverse_state_effect = c.reverse;
    run(new_skill_action_with_target(kAlex, kBrenda, cure, nullptr, game));
    EXPECT_EQ(runtime::holds_state(actor(2).saved.status, state_id::kPoison), !c.removed) << c.flags << c.reverse;
  }
}

TEST_F(ActionExecutionTest, DeathReturnsBeforeAttributeShifts) {
  const BattleAction doom = run(new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kDoom), nullptr, game));
  // Inflicting state 1, death, is the last thing recorded. The list of attribute shifts stays
  // empty because execution returns at that point.
  EXPECT_EQ(doom.result.state_changes, (std::vector<StateChange>{{StateChangeKind::Inflicted, 1}}));
  EXPECT_TRUE(doom.result.attribute_shifts.empty());
  EXPECT_TRUE(enemy(0).is_defeated());
}

TEST_F(ActionExecutionTest, AbsorbingIsLimitedToWhatTheTargetHas) {
  enemy(1).hp = 25;
  // Sets the user's HP to 40 and remembers it. The bat has only 25 HP to give, so the user must
  // end at 65.
  const std::int32_t before = actor(1).saved.current_hp = 40;
  const BattleAction drain = run(new_skill_action_with_target(kAlex, kBat, skill(skill_id::kDrain), nullptr, game));
  EXPECT_EQ(drain.result.hp, (ValueChange{-25, true, true}));
  EXPECT_TRUE(enemy(1).is_defeated());
  EXPECT_EQ(actor(1).saved.current_hp, before + 25);

  // On oneself the HP cost is kept back.
  game.database.skills[skill_id::kDrain - 1].cext_hp_cost = 10;
  const lcf::Skill& self_drain = skill(skill_id::kDrain);
  actor(1).saved.current_hp = 30;
  BattleAction own = new_skill_action_with_target(kAlex, kAlex, self_drain, nullptr, game);
  force_rolls(0);
  // The target is selected by hand because resolving would charge the skill's cost. HP therefore
  // still stands at 30, and with the cost of 10 held back only 20 can be absorbed.
  own.current = 0;
  own.execute(0, game);
  EXPECT_EQ(own.result.hp.change, -20);
}

TEST_F(ActionExecutionTest, AttributeShiftsStopAtOneStep) {
  const BattleAction first = run(new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kExpose), nullptr, game));
  // A shift pairs an attribute id with a step, while the battler stores the steps at id minus 1.
  // Both attributes are now at -1, so the second use finds nothing to lower and fails.
  EXPECT_EQ(first.result.attribute_shifts, (std::vector<AttributeShift>{{1, -1}, {2, -1}}));
  EXPECT_EQ(enemy(0).battler.attribute_shifts, (std::vector<std::int8_t>{-1, -1}));
  const BattleAction second = run(new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kExpose), nullptr, game));
  EXPECT_TRUE(second.result.attribute_shifts.empty());
  EXPECT_FALSE(second.result.success);

  // Results naming attributes outside the table are skipped.
  BattleAction forged = new_wait_action(kAlex, game);
  forged.current = 0;
  // Ids 0 and 3 lie outside the two-attribute table and are passed over. The two raises of
  // attribute 2 stop at 1, which leaves the steps 0 and 1.
  forged.result.attribute_shifts = {{0, 1}, {3, 1}, {2, 1}, {2, 1}};
  forged.apply_result(game, nullptr);
  EXPECT_EQ(actor(1).battler.attribute_shifts, (std::vector<std::int8_t>{0, 1}));
}

TEST_F(ActionExecutionTest, KindEffectsOnTheUser) {
  run(new_charge_action(kSlime, game));
  EXPECT_TRUE(enemy(0).battler.charging);
  run(new_escape_action(kBat, game));
  EXPECT_TRUE(enemy(1).battler.hidden);
  EXPECT_EQ(enemy(1).countdowns[runtime::GameEnemy::kDeathFade], 30);
  run(new_transform_action(kSlime, 3, game));
  EXPECT_EQ(enemy(0).enemy_id, 3);
  EXPECT_EQ(enemy(0).hp, 30) << "the slime's 60 HP within the wisp's maximum";
  EXPECT_EQ(enemy(0).battler.flash_time, 20);
  // No enemy has the id 99, and the transformation leaves the slime with id 0.
  run(new_transform_action(kSlime, 99, game));
  EXPECT_EQ(enemy(0).enemy_id, 0);

  const std::int32_t hp = actor(1).saved.current_hp;
  BattleAction burst = run(new_self_destruct_action(BattlerRef::enemy(2), TargetScope::Party, game));
  EXPECT_TRUE(game.troop.enemies[2].battler.hidden);
  // Self-destruction starts the burst countdown, where the escape above started the death fade.
  // Both run from 30 and leave the enemy hidden.
  EXPECT_EQ(game.troop.enemies[2].countdowns[runtime::GameEnemy::kBurstFade], 30);
  EXPECT_FALSE(burst.payload_as<SelfDestructPayload>()->pending);
  EXPECT_LT(actor(1).saved.current_hp, hp);
}

TEST_F(ActionExecutionTest, ExecutionNeedsATargetAMatchingPayloadAndResolvingBattlers) {
  BattleAction none = new_attack_action_with_target(kAlex, kSlime, 1, false, game);
  EXPECT_FALSE(none.execute(0, game)) << "not resolved: no current target";
  BattleAction mismatched = new_attack_action_with_target(kAlex, kSlime, 1, false, game);
  mismatched.current = 0;
  // The kind still says attack, but the empty payload no longer fits it, so execute refuses before
  // it fills anything.
  mismatched.payload = std::monostate{};
  EXPECT_FALSE(mismatched.execute(0, game));
  BattleAction ghost = new_attack_action_with_target(BattlerRef::actor(50), kSlime, 1, false, game);
  ghost.current = 0;
  EXPECT_FALSE(ghost.execute(0, game));
  EXPECT_FALSE(ghost.result.success);
  // Observing succeeds without its targets having been resolved first.
  EXPECT_TRUE(new_observe_action(kAlex, game).execute(0, game));
}

// Applies results without resolving or executing, so one value at a time can be changed and the
// hook's output traced to it.
class ManiacHookTest : public ActionExecutionTest {
 protected:
  interpreter::GameStateBridge bridge{game};
  static constexpr std::int32_t kFirstVariable = 10;

  std::vector<std::int32_t> hook_values() {
    std::vector<std::int32_t> values;
    for (std::int32_t id = kFirstVariable; id < kFirstVariable + 6; ++id) values.push_back(game.variables.get(id));
    return values;
  }
  // Takes the action by value, so the caller's copy keeps its result and can be applied again
  // later.
  void apply(BattleAction action) {
    action.current = 0;
    HookContext hooks{*fixture.interpreter, bridge, fixture.battle};
    action.apply_result(game, &hooks);
  }
};

TEST_F(ManiacHookTest, SpAndParameterChangesFireHookFour) {
  fixture.interpreter->maniac_battle_hooks[4] = {test::kHookCommonEvent, kFirstVariable};
  game.game_config.maniac.value = 1;
  enemy(1).battler.battle_x = 100;
  enemy(1).battler.battle_y = 50;
  enemy(1).sp = 10;
  BattleAction sp = new_wait_action(kAlex, game);
  // Replaces the waiting user as the target, so the change lands on the bat.
  sp.targets = {kBat};
  sp.result.sp = {-4, true, false};
  apply(sp);
  // The six variables hold the side, the position in it, x, y, a number for the kind of change and
  // the amount. The bat gives side 1, position 1, and SP is reported as 3.
  EXPECT_EQ(hook_values(), (std::vector<std::int32_t>{1, 1, 100, 50, 3, -4}));

  actor(1).battler.battle_x = 220;
  actor(1).battler.battle_y = 120;
  BattleAction agility = new_wait_action(kAlex, game);
  agility.result.parameters[3] = {5, true, false};
  apply(agility);
  const std::int32_t applied = actor(1).battler.agility_modifier;
  // Side 0 is the party, where positions also count from 0. The last value is the modifier the
  // battler really received, not the 5 requested.
  EXPECT_EQ(hook_values(), (std::vector<std::int32_t>{0, 0, 220, 120, 7, applied}));

  BattleAction hp = new_wait_action(kAlex, game);
  hp.result.hp = {-5, true, false};
  // Clears the 7 left by the agility change, so a hook fired by the HP change would show.
  game.variables.set(kFirstVariable + 4, 0);
  apply(hp);
  EXPECT_EQ(game.variables.get(kFirstVariable + 4), 0) << "HP changes fire no hook";

  game.game_config.maniac.value = 0;
  apply(sp);
  EXPECT_EQ(game.variables.get(kFirstVariable + 4), 0) << "nothing with Maniac off";
}

}  // namespace
}  // namespace corvalen::battle
