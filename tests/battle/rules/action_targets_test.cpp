/*
 * Follows battle actions from construction up to the point where they take effect, including what
 * they show and play. A new action keeps its current index at the end of its target list.
 * Resolving charges the costs and moves the index to the first valid target, and next_target goes
 * on from there until none is left. Reflection and weapons that reach a whole side append entries
 * to the same list and move the index to the first of them. Pose, animation, sound and movement
 * are read from the action together with the game state.
 */
#include "battle/rules/action_targets.hpp"

#include <gtest/gtest.h>

#include "battle/model/battle_state.hpp"
#include "battle/rules/skill_usage.hpp"
#include "battle/battle_test_support.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

using namespace testing;

using ActionTargetsTest = BattleTest;

TEST_F(ActionTargetsTest, ConstructorsClearDefendingAndKeepUnresolvedSources) {
  const BattleAction defend = new_defend_action(kAlex, game);
  EXPECT_EQ(defend.kind, BattleActionKind::Defend);
  EXPECT_TRUE(actor(1).battler.defending);
  // Building another action for the same actor takes back the defending flag that the defend
  // action had just set.
  const BattleAction attack = new_attack_action_with_target(kAlex, kSlime, 1, false, game);
  EXPECT_FALSE(actor(1).battler.defending);
  EXPECT_EQ(attack.current, 1u) << "no current target until resolved";
  // -1 means that the hits are not divided between two weapons.
  EXPECT_EQ(attack.payload_as<AttackPayload>()->first_weapon_hits, -1);

  const BattleAction ghost = new_defend_action(BattlerRef::actor(40), game);
  EXPECT_EQ(ghost.kind, BattleActionKind::Defend);
  // Actor 40 does not resolve, yet the action is still built and keeps its user as the target.
  EXPECT_EQ(ghost.targets, std::vector{BattlerRef::actor(40)});
  const BattleAction item = new_item_action(BattlerRef::enemy(9), TargetScope::Party, this->item(item_id::kPotion), game);
  // An action for a whole side starts without targets. The scope is kept, and the list is filled
  // on resolving.
  EXPECT_TRUE(item.targets.empty());
  EXPECT_EQ(item.target_scope, TargetScope::Party);
}

TEST_F(ActionTargetsTest, TargetValidity) {
  // The cases below share this state: Brenda is dead by HP and by status, and the bat is alive but
  // hidden.
  actor(2).saved.current_hp = 0;
  actor(2).saved.status = {1};
  enemy(1).battler.hidden = true;
  struct Case {
    BattleAction action;
    BattlerRef target;
    bool valid;
    const char* what;
  };
  // What is valid depends on the action as well as the target. A potion may go to the dead Brenda
  // where a healing skill may not, and a pebble is refused even for its own living user.
  const std::vector<Case> cases{
      {new_skill_action_with_target(kAlex, kBrenda, skill(skill_id::kRaise), nullptr, game), kBrenda, true,
       "a revival on a dead ally"},
      {new_skill_action_with_target(kAlex, kBrenda, skill(skill_id::kHeal), nullptr, game), kBrenda, false,
       "a heal on a dead ally"},
      {new_skill_action_with_target(kAlex, kBat, skill(skill_id::kFire), nullptr, game), kBat, false,
       "a hidden battler"},
      {new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kFire), nullptr, game), kSlime, true, "alive"},
      {new_item_action_with_target(kAlex, kBrenda, item(item_id::kPotion), game), kBrenda, true, "medicine"},
      {new_item_action_with_target(kAlex, kAlex, item(item_id::kPebble), game), kAlex, false, "a plain item"},
      {new_attack_action_with_target(kAlex, kBrenda, 1, false, game), kBrenda, false, "an attack on the dead"},
      {new_attack_action_with_target(kAlex, BattlerRef::enemy(8), 1, false, game), BattlerRef::enemy(8), false,
       "no such battler"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.action.is_valid_target(c.target, game), c.valid) << c.what;

  BattleAction pebble = new_item_action_with_target(kAlex, kAlex, item(item_id::kPebble), game);
  // The only target is invalid, so resolving fails and leaves no current target.
  EXPECT_FALSE(pebble.resolve_targets(game));
  EXPECT_FALSE(pebble.has_current());
}

TEST_F(ActionTargetsTest, ResolvingSkipsInvalidTargetsAndCutsChosenLists) {
  enemy(0).hp = 0;
  BattleAction quake = new_skill_action(kAlex, TargetScope::Troop, skill(skill_id::kQuake), game);
  ASSERT_TRUE(quake.resolve_targets(game));
  // The dead slime stays in the list, and only the index passes over it: the bat at 1 comes first,
  // then the wisp at 2. An index of 3, the size of the list, means that no target is left.
  EXPECT_EQ(quake.targets.size(), 3u);
  EXPECT_EQ(quake.chosen_count, 3u);
  EXPECT_EQ(quake.current_target(), kBat);
  ASSERT_TRUE(quake.next_target(game));
  EXPECT_EQ(quake.current_target(), kWisp);
  EXPECT_FALSE(quake.next_target(game));
  EXPECT_EQ(quake.current, 3u);

  BattleAction chosen = new_attack_action_with_target(kAlex, kBat, 1, false, game);
  // Added behind the one target chosen at construction. Resolving cuts the list back to that one.
  chosen.targets.push_back(kWisp);
  ASSERT_TRUE(chosen.resolve_targets(game));
  EXPECT_EQ(chosen.targets, std::vector{kBat});
}

TEST_F(ActionTargetsTest, AnAttackWithAnAllReachingWeaponRunsOverTheWholeSide) {
  actor(1).saved.equipped[0] = item_id::kWhip;
  BattleAction attack = new_attack_action_with_target(kAlex, kBat, 1, false, game);
  ASSERT_TRUE(attack.resolve_targets(game));
  // The chosen bat stays at position 0 and the whole side follows from 1 to 3. As the index starts
  // at 1, the run meets the bat once, in its place among the others.
  EXPECT_EQ(attack.targets, (std::vector{kBat, kSlime, kBat, kWisp}));
  EXPECT_EQ(attack.current, 1u) << "the first appended entry";
}

TEST_F(ActionTargetsTest, TwoWeaponsSplitTheirHits) {
  for (const bool split : {true, false}) {
    BattleAction attack = new_attack_action_with_target(kCleo, kSlime, 1, split, game);
    if (split) {
      // One of the two hits belongs to the first weapon. While fewer than that are done the choice
      // is weapon 1, and with one done it moves on to weapon 2.
      EXPECT_EQ(attack.payload_as<AttackPayload>()->first_weapon_hits, 1);
      EXPECT_EQ(attack.hit_count, 2);
      EXPECT_EQ(attack.weapon_choice(), 1);
      EXPECT_EQ(attack.battler_pose(), 1);
      attack.hits_done = 1;
      EXPECT_EQ(attack.weapon_choice(), 2);
      EXPECT_EQ(attack.battler_pose(), 2);
      EXPECT_EQ(attack.animation_id(0, game), test::battle_animation_id::kLong) << "the second weapon's";
    } else {
      // 0 means that no single weapon is chosen. The one hit uses both, and the argument of
      // animation_id selects whose animation is returned.
      EXPECT_EQ(attack.weapon_choice(), 0);
      EXPECT_EQ(attack.hit_count, 1);
      EXPECT_EQ(attack.animation_id(0, game), test::battle_animation_id::kCued);
      EXPECT_EQ(attack.animation_id(1, game), test::battle_animation_id::kLong);
    }
  }
}

TEST_F(ActionTargetsTest, ReflectionTurnsSkillsRound) {
  // The sixth entry gives the slime state 6, the one that reflects skills.
  enemy(0).states = {0, 0, 0, 0, 0, 1};
  BattleAction fire = new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kFire), nullptr, game);
  ASSERT_TRUE(fire.resolve_targets(game));
  EXPECT_TRUE(fire.apply_reflection(game));
  EXPECT_EQ(fire.reflected_from, kSlime);
  EXPECT_EQ(fire.current_target(), kAlex) << "back to its user";

  BattleAction quake = new_skill_action(kAlex, TargetScope::Troop, skill(skill_id::kQuake), game);
  ASSERT_TRUE(quake.resolve_targets(game));
  EXPECT_TRUE(quake.apply_reflection(game));
  // One reflecting member turns the skill back on the user's entire side. The three troop entries
  // stay in front, so the new run begins at index 3 with Alex.
  EXPECT_EQ(quake.targets, (std::vector{kSlime, kBat, kWisp, kAlex, kBrenda}));
  EXPECT_EQ(quake.current, 3u);

  runtime::change_party_item_count(game.party, item_id::kScroll, 1, game.database, game.engine_limits);
  BattleAction scroll =
      new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kFire), &item(item_id::kScroll), game);
  ASSERT_TRUE(scroll.resolve_targets(game));
  EXPECT_FALSE(scroll.apply_reflection(game)) << "never through an item";
  EXPECT_FALSE(scroll.reflected_from.has_value());
}

TEST_F(ActionTargetsTest, StartingChargesTheCosts) {
  // An actor's SP never goes below 0.
  actor(1).saved.current_sp = 1;
  // Resolving charges the cost without asking whether it can be paid. One SP does not cover the
  // skill, and the rest of the cost is dropped at 0. Whether an action is affordable is answered
  // by is_still_usable.
  BattleAction fire = new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kFire), nullptr, game);
  fire.resolve_targets(game);
  EXPECT_EQ(actor(1).saved.current_sp, 0);

  // An enemy's HP cost leaves it at 1 HP.
  enemy(0).hp = 3;
  BattleAction blood = new_skill_action_with_target(kSlime, kAlex, skill(skill_id::kBlood), nullptr, game);
  blood.resolve_targets(game);
  // The cost would take more than the 3 HP allow, and the floor of 1 keeps an enemy from killing
  // itself by paying.
  EXPECT_EQ(enemy(0).hp, 1);
  EXPECT_EQ(enemy(0).sp, 36);

  // An item on a whole side is used up once; the weapon's SP cost is paid.
  runtime::change_party_item_count(game.party, item_id::kPotion, 2, game.database, game.engine_limits);
  BattleAction potion = new_item_action(kAlex, TargetScope::Party, item(item_id::kPotion), game);
  ASSERT_TRUE(potion.resolve_targets(game));
  // Two potions become one, however many members the party scope reaches.
  EXPECT_EQ(runtime::party_item_count(game.party, item_id::kPotion), 1);
  actor(1).saved.current_sp = 10;
  BattleAction attack = new_attack_action_with_target(kAlex, kSlime, 1, false, game);
  attack.resolve_targets(game);
  // The weapon costs 2 SP, taken from 10 when the attack is resolved.
  EXPECT_EQ(actor(1).saved.current_sp, 8);
}

TEST_F(ActionTargetsTest, StillUsable) {
  BattleAction potion = new_item_action_with_target(kAlex, kAlex, item(item_id::kPotion), game);
  // The party holds no potion yet. Adding one makes the same action usable, because the check
  // reads the current stock.
  EXPECT_FALSE(potion.is_still_usable(game));
  runtime::change_party_item_count(game.party, item_id::kPotion, 1, game.database, game.engine_limits);
  EXPECT_TRUE(potion.is_still_usable(game));

  BattleAction fire = new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kFire), nullptr, game);
  EXPECT_TRUE(fire.is_still_usable(game));
  actor(1).saved.current_sp = 2;
  EXPECT_FALSE(fire.is_still_usable(game)) << "SP below the cost";

  // An enemy's heal on a fellow enemy needs a target it would help.
  BattleAction heal = new_skill_action_with_target(kSlime, kBat, skill(skill_id::kHeal), nullptr, game);
  EXPECT_TRUE(heal.is_still_usable(game));
  // With its only target dead the heal would help no one, so the enemy's action is no longer
  // usable.
  enemy(1).hp = 0;
  EXPECT_FALSE(heal.is_still_usable(game));
  EXPECT_TRUE(new_wait_action(kSlime, game).is_still_usable(game));
}

TEST_F(ActionTargetsTest, PosesAnimationsAndSounds) {
  struct Case {
    BattleAction action;
    std::int32_t pose;
    std::int32_t animation;
    std::optional<std::string> sound;
  };
  // The sounds get different names so that a result shows which record it came from. For escaping,
  // the name in the running game's system, Dash, is expected in place of the database's Run.
  game.database.system.item_se.name = "Use";
  game.database.system.enemy_death_se.name = "Burst";
  game.database.system.escape_se.name = "Run";
  game.system.escape_se.name = "Dash";
  // The pose follows the kind of action: 1 for attacks, 3 for skills, 11 for items, 7 for
  // defending and 9 for escaping, with 0 for the last two. Escaping is heard only for the enemy,
  // and the plain pebble makes no sound where the potion does.
  const std::vector<Case> cases{
      {new_attack_action_with_target(kAlex, kSlime, 1, true, game), 1, test::battle_animation_id::kCued, {}},
      {new_attack_action_with_target(kSlime, kAlex, 1, true, game), 1, 1, {}},
      {new_skill_action_with_target(kAlex, kSlime, skill(skill_id::kFire), nullptr, game), 3, 1, {}},
      {new_skill_action_with_target(kAlex, kAlex, skill(skill_id::kAlarm), nullptr, game), 3, 0, "Alarm"},
      {new_item_action_with_target(kAlex, kAlex, item(item_id::kPotion), game), 11, 0, "Use"},
      {new_item_action_with_target(kAlex, kAlex, item(item_id::kPebble), game), 11, 0, {}},
      {new_defend_action(kAlex, game), 7, 0, {}},
      {new_escape_action(kSlime, game), 9, 0, "Dash"},
      {new_escape_action(kAlex, game), 9, 0, {}},
      {new_self_destruct_action(kSlime, TargetScope::Party, game), 0, 0, "Burst"},
      {new_charge_action(kSlime, game), 0, 0, {}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    EXPECT_EQ(c.action.battler_pose(), c.pose) << i;
    EXPECT_EQ(c.action.animation_id(0, game), c.animation) << i;
    const auto sound = c.action.sound_effect(game);
    // Turns a missing sound into an empty optional, which can then be compared with the cases that
    // expect none.
    EXPECT_EQ(sound ? std::optional(sound->name) : std::nullopt, c.sound) << i;
  }

  // In 2000 mode an enemy's attack has no animation but the attack sound.
  game.engine_flags = lcf::engine_flags::kRpg2000;
  game.database.system.enemy_attack_se.name = "Claw";
  const BattleAction claw = new_attack_action_with_target(kSlime, kAlex, 1, false, game);
  EXPECT_EQ(claw.animation_id(0, game), 0);
  EXPECT_EQ(claw.sound_effect(game)->name, "Claw");
}

TEST_F(ActionTargetsTest, MovementComesFromTheActorsEntry) {
  lcf::Skill fire = skill(skill_id::kFire);
  fire.battler_animation_data.resize(2);
  // Entries are found by actor id minus 1. This one belongs to Alex, and its pose 5 replaces the
  // usual 3 for skills. Brenda reads the second entry, left at its defaults, and so gets movement
  // 0.
  fire.battler_animation_data[0].movement = 2;
  fire.battler_animation_data[0].pose = 5;
  EXPECT_EQ(new_skill_action_with_target(kAlex, kSlime, fire, nullptr, game).movement(game), 2);
  EXPECT_EQ(new_skill_action_with_target(kAlex, kSlime, fire, nullptr, game).battler_pose(), 5);
  EXPECT_EQ(new_skill_action_with_target(kBrenda, kSlime, fire, nullptr, game).movement(game), 0);
  EXPECT_EQ(new_skill_action_with_target(kSlime, kAlex, fire, nullptr, game).movement(game), 0) << "actors only";
  // An attack takes its movement from the weapon instead. One entry is enough here, since Alex is
  // actor 1.
  game.database.items[item_id::kSword - 1].animation_data.resize(1);
  game.database.items[item_id::kSword - 1].animation_data[0].movement = 3;
  EXPECT_EQ(new_attack_action_with_target(kAlex, kSlime, 1, false, game).movement(game), 3);
}

TEST_F(ActionTargetsTest, StartAnimationShowsValidTargetsAndTheDeadParty) {
  actor(2).saved.current_hp = 0;
  actor(2).saved.status = {1};
  BattleAction heal = new_skill_action(kAlex, TargetScope::Party, skill(skill_id::kHealAll), game);
  heal.resolve_targets(game);
  // Id 0 stands for no animation, so the call gives 0.
  EXPECT_EQ(heal.start_animation(0, fixture.battle, game), 0);
  EXPECT_EQ(heal.start_animation(test::battle_animation_id::kCued, fixture.battle, game), 8);
  ASSERT_TRUE(fixture.battle.slot_a.has_value());
  // The dead Brenda is included in the animation although she cannot be healed.
  EXPECT_EQ(fixture.battle.slot_a->targets, (std::vector{kAlex, kBrenda}));
}

TEST_F(ActionTargetsTest, PatternSwitches) {
  BattleAction wait = new_wait_action(kSlime, game);
  // The 0 entry must not keep switch 3 from being set or switch 4 from being cleared.
  wait.switches_on = {3, 0};
  wait.switches_off = {4};
  // Turned on first, since otherwise clearing it would leave nothing to see.
  game.switches.set(4, true);
  wait.apply_switches(game);
  EXPECT_TRUE(game.switches.get(3));
  EXPECT_FALSE(game.switches.get(4));
}

}  // namespace
}  // namespace corvalen::battle
