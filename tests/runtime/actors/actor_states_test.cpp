/*
 * Checks how states come and go on an actor: through equipment, by being inflicted or cured, and
 * through HP changes that may not kill. It also covers what states do to spirit in battle and
 * which actors or classes may use an item. StatesFixture supplies one actor, five states and four
 * items, and each test creates its actor from that database. Many checks repeat a call with 2000
 * and 2003 flags, because equipment states and class sets apply only under the latter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t k2000 = engine_flags::kRpg2000;
constexpr std::int32_t k2003 = engine_flags::kRpg2003;

// Actor 1 with HP 50 and spirit 40. States: 1 death, 2 persistent
// (priority 10), 3 battle-only, 4 a persistent spirit halver, 5 a persistent
// spirit doubler. Items: 1 a sword, 2 a shield that imposes state 2, 3 a
// plain helmet, 4 a weapon that would impose state 2.
struct StatesFixture {
  lcf::Database db;
  EngineLimits limits;

  StatesFixture() {
    lcf::Actor actor;
    actor.id = 1;
    // HP and spirit are flat across the levels, so expected values need no level arithmetic.
    for (int level = 0; level < 99; ++level) {
      actor.parameters.maxhp.push_back(50);
      actor.parameters.spirit.push_back(40);
    }
    db.actors.push_back(actor);
    for (std::int32_t id = 1; id <= 5; ++id) {
      lcf::State state;
      state.id = id;
      // Type 0 ends up battle-only, type 1 persistent.
      state.type = id == 3 ? 0 : 1;
      state.priority = id == 1 ? 100 : 10;
      // Only states 4 and 5 touch spirit. Their affect_type decides the direction: 0 halves and 1
      // doubles.
      state.affect_spirit = id >= 4;
      state.affect_type = id == 4 ? 0 : 1;
      db.states.push_back(state);
    }
    // Index 1 is state 2. The shield and the second weapon share this set and the same reverse
    // flag, so only the item type can explain why one imposes the state and the other does not.
    lcf::FlagSet second(5);
    second.set(1, true);
    db.items.resize(4);
    db.items[0].type = 1;
    db.items[1].type = 2;
    db.items[1].reverse_state_effect = true;
    db.items[1].state_set = second;
    db.items[2].type = 4;
    db.items[3].type = 1;
    db.items[3].reverse_state_effect = true;
    db.items[3].state_set = second;
  }
};

TEST(ActorStates, ArmourBringsAndKeepsItsStatesIn2003Games) {
  StatesFixture f;
  GameActor actor = GameActor::create(1, f.db, f.limits, k2003);
  // set_equipment returns the item that was in the slot before, here 0 for an empty one. Slots
  // count from 1, so slot 2 is equipped[1].
  EXPECT_EQ(actor.set_equipment(2, 2, f.db, f.limits, k2003), 0);
  EXPECT_EQ(actor.saved.status[1], 1);
  // Entries are zero-based: true at index 1 keeps state 2, which is why the cure below is refused.
  EXPECT_EQ(actor.equipment_states(f.db, k2003), (KeptStates{false, true}));
  EXPECT_FALSE(actor.cure_state(2, f.db, f.limits, k2003));  // kept
  // Item 0 empties the slot. The shield's id comes back, and the state it held goes with it.
  EXPECT_EQ(actor.set_equipment(2, 0, f.db, f.limits, k2003), 2);
  EXPECT_EQ(actor.saved.status[1], 0);
  // A weapon in slot 2 is not armour: nothing imposed, nothing kept.
  actor.set_equipment(2, 4, f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.status[1], 0);
  EXPECT_TRUE(actor.equipment_states(f.db, k2003).empty());
  // Bad slots and unknown items.
  EXPECT_EQ(actor.set_equipment(0, 1, f.db, f.limits, k2003), -1);
  // Slots run from 1 to 5, so 0 and 6 both give -1.
  EXPECT_EQ(actor.set_equipment(6, 1, f.db, f.limits, k2003), -1);
  // Only four items exist, and an unknown id leaves the slot at 0 rather than storing 99.
  actor.set_equipment(1, 99, f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.equipped[0], 0);

  // In 2000 games equipment never touches states.
  GameActor old = GameActor::create(1, f.db, f.limits, k2000);
  old.set_equipment(2, 2, f.db, f.limits, k2000);
  EXPECT_EQ(old.saved.status[1], 0);
  EXPECT_TRUE(old.equipment_states(f.db, k2000).empty());

  // Initial equipment imposes its states on a new actor.
  f.db.actors[0].initial_equipment.shield_id = 2;
  f.db.actors[0].initial_equipment.helmet_id = 9;
  const GameActor fresh = GameActor::create(1, f.db, f.limits, k2003);
  EXPECT_EQ(fresh.saved.equipped, (std::vector<std::int16_t>{0, 2, 0, 0, 0}));
  EXPECT_EQ(fresh.saved.status, (std::vector<std::int16_t>{0, 1, 0, 0, 0}));
}

TEST(ActorStates, InflictCureAndNonLethalChanges) {
  StatesFixture f;
  GameActor actor = GameActor::create(1, f.db, f.limits, k2003);
  // The second argument decides whether battle-only states are let in: state 3 is refused with
  // false and accepted with true.
  EXPECT_FALSE(actor.inflict_state(3, false, f.db, k2003));  // battle-only
  EXPECT_TRUE(actor.inflict_state(3, true, f.db, k2003));
  actor.battler.attack_modifier = 5;
  actor.battler.defending = true;
  // Death is persistent, so false is enough. It also zeroes HP and resets the battle modifiers and
  // the guard set just above.
  EXPECT_TRUE(actor.inflict_state(1, false, f.db, k2003));
  EXPECT_EQ(actor.saved.current_hp, 0);
  EXPECT_EQ(actor.battler.attack_modifier, 0);
  EXPECT_FALSE(actor.battler.defending);
  actor.change_hp_nonlethal(30, f.db, f.limits, k2003);  // dead: nothing
  EXPECT_EQ(actor.saved.current_hp, 0);
  // Curing death leaves 1 HP. Curing it again, or curing an id past the five states, changes
  // nothing and returns false.
  EXPECT_TRUE(actor.cure_state(1, f.db, f.limits, k2003));
  EXPECT_EQ(actor.saved.current_hp, 1);
  EXPECT_FALSE(actor.cure_state(1, f.db, f.limits, k2003));
  EXPECT_FALSE(actor.cure_state(9, f.db, f.limits, k2003));

  // The loss stops at 1 for a living actor, as this change may not kill.
  actor.change_hp_nonlethal(-10000, f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.current_hp, 1);
  // 1 + 2147483647 does not fit in 32 bits, so the sum must be widened or limited before it is cut
  // to the maximum of 50.
  actor.change_hp_nonlethal(2147483647, f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.current_hp, 50);
}

TEST(ActorStates, BattleSpiritFollowsItsStates) {
  StatesFixture f;
  GameActor actor = GameActor::create(1, f.db, f.limits, k2003);
  EXPECT_EQ(actor.battle_spirit(f.db, f.limits, k2003), 40);
  actor.battler.spirit_modifier = 10;
  // Status is written directly to skip the rules of inflict_state. The modifier counts before the
  // state: (40 + 10) / 2 = 25, whereas halving first would give 30.
  actor.saved.status = {0, 0, 0, 1, 0};
  EXPECT_EQ(actor.battle_spirit(f.db, f.limits, k2003), 25);
  actor.saved.status = {0, 0, 0, 0, 1};
  EXPECT_EQ(actor.battle_spirit(f.db, f.limits, k2003), 100);
  // Halving and doubling together cancel out, leaving 40 + 10 = 50.
  actor.saved.status = {0, 0, 0, 1, 1};
  EXPECT_EQ(actor.battle_spirit(f.db, f.limits, k2003), 50);
  // A sum far below zero still gives 1, the lowest battle spirit.
  actor.battler.spirit_modifier = -1000;
  actor.saved.status = {0, 0, 0, 1, 0};
  EXPECT_EQ(actor.battle_spirit(f.db, f.limits, k2003), 1);
}

TEST(ActorStates, ItemsAllowedByActorOrClass) {
  StatesFixture f;
  // Three classes make id 3 valid and id 9 invalid in the checks below.
  f.db.classes.resize(3);
  lcf::FlagSet actors(2);
  actors.set(1, true);  // only actor 2
  f.db.items[0].actor_set = actors;
  lcf::FlagSet classes(3);
  classes.set(2, true);  // only class 3
  f.db.items[0].class_set = classes;
  GameActor actor = GameActor::create(1, f.db, f.limits, k2003);
  EXPECT_FALSE(actor.is_item_allowed(1, f.db, k2003));
  EXPECT_TRUE(actor.is_item_allowed(2, f.db, k2003));  // empty set: allowed
  EXPECT_FALSE(actor.is_item_allowed(7, f.db, k2003));
  // Setting 1 makes 2003 games ask the class set instead of the actor set. Class 3 sits at index
  // 2, which is set, so the sword refused above is now allowed.
  f.db.system.equipment_setting = 1;
  actor.saved.class_id = 3;
  EXPECT_TRUE(actor.is_item_allowed(1, f.db, k2003));
  EXPECT_FALSE(actor.is_item_allowed(1, f.db, k2000));  // the actor's set in 2000 games
  actor.saved.class_id = 9;  // names no class: index 0
  EXPECT_FALSE(actor.is_item_allowed(1, f.db, k2003));
}

}  // namespace
}  // namespace corvalen::runtime
