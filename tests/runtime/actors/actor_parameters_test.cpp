/*
 * Checks how an actor's values are put together from the level curve, the saved bonus, the
 * equipment and the class, and where the limits cut them off. Each test builds its own small
 * database and actor, changes the saved record or the database directly, and calls the actor with
 * that database passed in again. Later tests cover attack counts, the equipment lock, the battle
 * command list, and sprite and face overrides. Ids count from 1, so item 1 is items[0].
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

lcf::Item item(std::int32_t type, std::int32_t attack) {
  lcf::Item record;
  record.type = type;
  record.atk_points1 = attack;
  return record;
}

// Actor 1: HP 300, SP 40, attack 100 at every level; class 1 has attack 7.
// Items: 1 sword (+10), 2 dagger (+5), 3 shield (+3), 4 helmet (+1), 5 a
// recovery item with attack points that never count.
struct ParameterFixture {
  lcf::Database db;
  EngineLimits limits;
  GameActor actor;

  ParameterFixture() {
    lcf::Actor record;
    record.character_name = "Hero";
    record.character_index = 2;
    record.face_name = "Faces";
    record.face_index = 1;
    record.battle_commands = {1, 2, -1, -1, -1, -1, -1};
    for (int level = 0; level < 99; ++level) {
      record.parameters.maxhp.push_back(300);
      record.parameters.maxsp.push_back(40);
      record.parameters.attack.push_back(100);
    }
    db.actors.push_back(record);
    lcf::Class job;
    job.parameters.attack = {7};
    db.classes.push_back(job);
    db.items = {item(1, 10), item(1, 5), item(2, 3), item(4, 1), item(6, 50)};
    db.states.resize(2);
    // This is state 2, which a saved status of {0, 1} marks as active.
    db.states[1].cursed = true;
    // Command ids 1 to 8 exist, which makes 9 the first unknown one in the command cases.
    db.battlecommands.commands.resize(8);
    // Comes last because the actor is created from the tables filled above.
    actor = GameActor::create(1, db, limits, k2003);
  }
};

TEST(ActorParameters, MaximaAndBonuses) {
  ParameterFixture f;
  EXPECT_EQ(f.actor.calc_max_hp(true, f.db, f.limits, k2003), 300);
  f.actor.saved.hp_mod = -350;
  f.actor.saved.sp_mod = -90;
  // 300 - 350 is below zero and is raised to 1, while SP, 40 - 90, may go down to 0. With false as
  // first argument the bonus is left out.
  EXPECT_EQ(f.actor.calc_max_hp(true, f.db, f.limits, k2003), 1);
  EXPECT_EQ(f.actor.calc_max_sp(true, f.db, f.limits), 0);
  EXPECT_EQ(f.actor.calc_max_hp(false, f.db, f.limits, k2003), 300);

  f.actor.saved.hp_mod = 0;
  // The result is the current HP held to the new maximum, not the maximum itself: 300 still fits
  // below 500. The bonus becomes 500 - 300 = 200.
  EXPECT_EQ(f.actor.set_max_hp(500, f.db, f.limits, k2003), 300);
  EXPECT_EQ(f.actor.saved.hp_mod, 200);
  f.actor.set_max_hp(20000, f.db, f.limits, k2003);
  EXPECT_EQ(f.actor.calc_max_hp(true, f.db, f.limits, k2003), 9999);
  // The stored bonus is capped as well as the total. From a bonus of 9999, the next request gives
  // 9999 + (10 - 9999) = 10.
  EXPECT_LE(f.actor.saved.hp_mod, 9999);
  // The bonus is measured from the capped maximum: asking for 10 from
  // 9999 leaves a bonus of 10 on the curve's 300.
  f.actor.saved.current_hp = 5000;
  // Current HP of 5000 is cut to the new maximum, 300 + 10.
  EXPECT_EQ(f.actor.set_max_hp(10, f.db, f.limits, k2003), 310);
  // The 2000 HP limit is 999.
  f.actor.saved.hp_mod = 5000;
  EXPECT_EQ(f.actor.calc_max_hp(true, f.db, f.limits, k2000), 999);
  f.actor.saved.sp_mod = 0;
  // Raising the maximum does not refill SP, so the result is still 40.
  EXPECT_EQ(f.actor.set_max_sp(60, f.db, f.limits), 40);
  EXPECT_EQ(f.actor.calc_max_sp(true, f.db, f.limits), 60);

  EXPECT_EQ(damage_limit(f.limits, f.db, k2000), 999);
  EXPECT_EQ(damage_limit(f.limits, f.db, k2003), 9999);
}

TEST(ActorParameters, EquipmentByWeaponChoice) {
  ParameterFixture f;
  f.actor.saved.equipped = {1, 2, 0, 4, 5};  // sword, dagger, -, helmet, item
  struct Case {
    std::uint8_t weapon;
    std::int32_t attack;
  };
  // Choice 0 counts both weapons: 100 + 10 + 5 + 1 = 116. Choice 1 leaves out the dagger, choice 2
  // the sword and choice 3 both. The helmet's 1 counts each time, the recovery item's 50 never.
  for (const Case& c : std::vector<Case>{{0, 116}, {1, 111}, {2, 106}, {3, 101}}) {
    SCOPED_TRACE(c.weapon);
    EXPECT_EQ(f.actor.calc_attack(c.weapon, true, true, f.db, f.limits), c.attack);
  }
  // A shield in slot 2 adds with weapon choice 1.
  f.actor.saved.equipped[1] = 3;
  // 100 + 10 for the sword + 3 for the shield + 1 for the helmet. With the third argument false,
  // equipment is left out and the curve's 100 remains.
  EXPECT_EQ(f.actor.calc_attack(1, true, true, f.db, f.limits), 114);
  EXPECT_EQ(f.actor.calc_attack(1, true, false, f.db, f.limits), 100);
  f.actor.saved.attack_mod = -500;
  // 114 - 500 is raised to the minimum of 1. With the second argument false the bonus is ignored,
  // and 114 returns.
  EXPECT_EQ(f.actor.calc_attack(0, true, true, f.db, f.limits), 1);
  EXPECT_EQ(f.actor.calc_attack(0, false, true, f.db, f.limits), 114);
  f.actor.saved.attack_mod = 5000;
  EXPECT_EQ(f.actor.calc_attack(0, true, true, f.db, f.limits), 999);
  // The class curve applies once the class exists; a class past the table
  // falls back to the actor's own.
  f.actor.saved.attack_mod = 0;
  f.actor.saved.class_id = 1;
  EXPECT_EQ(f.actor.calc_attack(0, true, false, f.db, f.limits), 7);
  f.actor.saved.class_id = 7;
  EXPECT_EQ(f.actor.calc_attack(0, true, false, f.db, f.limits), 100);
  // Defense, spirit and agility have no curve or points here: at least 1.
  EXPECT_EQ(f.actor.calc_defense(0, true, true, f.db, f.limits), 1);
  EXPECT_EQ(f.actor.calc_spirit(0, true, true, f.db, f.limits), 1);
  EXPECT_EQ(f.actor.calc_agility(0, true, true, f.db, f.limits), 1);

  f.actor.saved.equipped = {1, 2, 0, 0, 0};
  // The pointers lead into the database's own item list, so the test compares addresses. Resizing
  // that list would invalidate them.
  EXPECT_EQ(f.actor.first_weapon(f.db), &f.db.items[0]);
  EXPECT_EQ(f.actor.second_weapon(f.db), &f.db.items[1]);
  EXPECT_EQ(f.actor.chosen_weapons(0, f.db), (std::vector<const lcf::Item*>{&f.db.items[0], &f.db.items[1]}));
  EXPECT_EQ(f.actor.chosen_weapons(2, f.db), (std::vector<const lcf::Item*>{&f.db.items[1]}));
  EXPECT_TRUE(f.actor.chosen_weapons(3, f.db).empty());
  // The list has only one slot, and it holds a shield: neither lookup may read past the end or
  // take the shield for a weapon.
  f.actor.saved.equipped = {3};
  EXPECT_EQ(f.actor.first_weapon(f.db), nullptr);
  EXPECT_EQ(f.actor.second_weapon(f.db), nullptr);
}

TEST(ActorParameters, AttacksPerAction) {
  ParameterFixture f;
  f.actor.saved.equipped = {0, 0, 0, 0, 0};
  EXPECT_EQ(f.actor.attacks_per_action(0, f.db, k2003), 1);
  f.db.actors[0].cext_dual_attack = true;
  // Without a weapon the actor's own flag doubles the single attack.
  EXPECT_EQ(f.actor.attacks_per_action(0, f.db, k2003), 2);
  // A 2003 weapon with one extra attack for this actor and dual attack: 4.
  f.db.items[0].dual_attack = true;
  f.db.items[0].animation_data.resize(1);
  // Entry 0 belongs to actor 1. One extra attack makes two, and dual attack doubles them to 4.
  f.db.items[0].animation_data[0].attacks = 1;
  f.actor.saved.equipped = {1, 2, 0, 0, 0};
  EXPECT_EQ(f.actor.attacks_per_action(0, f.db, k2003), 4);
  // Choice 2 looks at the dagger alone, which has no dual attack. The actor's own flag is still
  // set but does not count while a weapon is used.
  EXPECT_EQ(f.actor.attacks_per_action(2, f.db, k2003), 1);
  EXPECT_EQ(f.actor.attacks_per_action(1, f.db, k2000), 2);  // dual attack alone
}

TEST(ActorParameters, EquipmentLock) {
  ParameterFixture f;
  EXPECT_FALSE(f.actor.is_equipment_locked(true, f.db));
  // The first argument decides whether states count, so the cursed state locks only with true. The
  // actor's own lock holds even with false.
  f.actor.saved.status = {0, 1};
  EXPECT_TRUE(f.actor.is_equipment_locked(true, f.db));
  EXPECT_FALSE(f.actor.is_equipment_locked(false, f.db));
  f.actor.saved.lock_equipment = true;
  EXPECT_TRUE(f.actor.is_equipment_locked(false, f.db));
}

TEST(ActorParameters, BattleCommands) {
  ParameterFixture f;
  // The -1 entries only fill up the list and are not counted.
  EXPECT_EQ(f.actor.battle_commands(f.db).size(), 2u);
  struct Case {
    bool add;
    std::int32_t id;
    std::vector<std::int32_t> before, after;
  };
  // An added command is followed by a 0, and the list is filled to seven entries with -1. Adding a
  // known command, or a seventh to six, changes nothing. Removing closes the gap without writing a
  // 0, and removing id 0 clears the whole list. Eight entries less one leave seven, so nothing is
  // filled.
  const std::vector<Case> cases = {
      {true, 3, {1, 2, -1, -1, -1, -1, -1}, {1, 2, 3, 0, -1, -1, -1}},
      {true, 2, {1, 2, -1, -1, -1, -1, -1}, {1, 2, -1, -1, -1, -1, -1}},
      {true, 7, {1, 2, 3, 4, 5, 6, -1}, {1, 2, 3, 4, 5, 6, -1}},
      {true, 9, {1, -1}, {1, -1}},  // no such command: unchanged
      {false, 2, {1, 2, 3}, {1, 3, -1, -1, -1, -1, -1}},
      {false, 0, {1, 2, 3}, {0, -1, -1, -1, -1, -1, -1}},
      {false, 5, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 6, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // Without this flag the change would start from the database list and ignore the case's own.
    f.actor.saved.changed_battle_commands = true;
    f.actor.saved.battle_commands = c.before;
    f.actor.change_battle_commands(c.add, c.id, f.db);
    EXPECT_EQ(f.actor.saved.battle_commands, c.after);
  }
  // The first change starts from the database list.
  GameActor fresh = GameActor::create(1, f.db, f.limits, k2003);
  fresh.change_battle_commands(true, 4, f.db);
  EXPECT_TRUE(fresh.saved.changed_battle_commands);
  EXPECT_EQ(fresh.saved.battle_commands, (std::vector<std::int32_t>{1, 2, 4, 0, -1, -1, -1}));
  // The saved list is {1, 2, 4, 0, -1, -1, -1}; neither 0 nor -1 counts as a command.
  EXPECT_EQ(fresh.battle_commands(f.db).size(), 3u);
}

TEST(ActorParameters, SpriteAndFaceOverrides) {
  ParameterFixture f;
  f.actor.set_sprite("Other", 4, true, f.db);
  EXPECT_EQ(f.actor.saved.sprite_name, "Other");
  EXPECT_EQ(f.actor.saved.sprite_id, 4);
  EXPECT_EQ(f.actor.saved.transparency, 3);
  // Name and index equal the database's, so no override is kept and the saved name goes back to
  // empty. The face below follows the same rule.
  f.actor.set_sprite("Hero", 2, false, f.db);
  EXPECT_EQ(f.actor.saved.sprite_name, "");
  EXPECT_EQ(f.actor.saved.transparency, 0);
  f.actor.set_face("Other", 3, f.db);
  EXPECT_EQ(f.actor.saved.face_id, 3);
  f.actor.set_face("Faces", 1, f.db);
  EXPECT_EQ(f.actor.saved.face_name, "");
  EXPECT_EQ(f.actor.saved.face_id, 0);
}

}  // namespace
}  // namespace corvalen::runtime
