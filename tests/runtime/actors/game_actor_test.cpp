/*
 * Checks an actor's life from creation through EXP and level changes to saving and loading. The
 * level and the EXP move together: changing one adjusts the other through exp_table, and a rise
 * can teach skills and append message lines. The tests use exact thresholds of one known curve
 * first, then random curves to check that EXP stays inside the range of its level. The later tests
 * cover the menu text, the save records and the learning list.
 */
#include "runtime/actors/game_actor.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/messages/battle_texts.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t k2000 = engine_flags::kRpg2000;
constexpr std::int32_t k2003 = engine_flags::kRpg2003;

// Actor 1 on the 2003 curve 300/300/0 (thresholds 600, 1500, 2700, 4200
// for levels 2 to 5), learning skill 2 at level 3 and skill 1 at level 5;
// HP 100 + 10 per level, SP 20 + level.
lcf::Database actor_database() {
  lcf::Database db;
  lcf::Actor actor;
  actor.id = 1;
  actor.name = "Alex";
  actor.exp_base = 300;
  actor.exp_inflation = 300;
  actor.exp_correction = 0;
  actor.final_level = 99;
  actor.initial_level = 1;
  // Both flags are on here so that the save test can tell a cleared record from one restored from
  // the database.
  actor.two_weapon = true;
  actor.super_guard = true;
  actor.battle_x = 240;
  actor.battle_y = 96;
  actor.initial_equipment.weapon_id = 1;
  actor.initial_equipment.armor_id = 7;  // past the item table
  for (std::int16_t level = 1; level <= 99; ++level) {
    actor.parameters.maxhp.push_back(static_cast<std::int16_t>(100 + 10 * level));
    actor.parameters.maxsp.push_back(static_cast<std::int16_t>(20 + level));
  }
  // Each entry holds the level second and the skill id third. The list is not in level order, and
  // skill 9 is past the two skills added below, so it can never be learned.
  actor.skills = {{0, 5, 1}, {0, 3, 2}, {0, 4, 9}};
  db.actors.push_back(actor);
  for (const char* name : {"Heal", "Fire"}) {
    lcf::Skill skill;
    skill.name = name;
    db.skills.push_back(skill);
  }
  db.items.resize(2);
  db.items[0].type = 1;  // a weapon
  db.states.resize(3);
  db.terms.level_up = "grew";
  db.terms.level = "Lv";
  db.terms.skill_learned = "learned";
  return db;
}

TEST(GameActor, CreateFromTheDatabase) {
  const lcf::Database db = actor_database();
  const EngineLimits limits;
  std::vector<GameActor> actors;
  create_actors(actors, db, limits, k2003);
  ASSERT_EQ(actors.size(), 1u);
  const lcf::SaveActor& saved = actors[0].saved;
  EXPECT_EQ(saved.id, 1);
  EXPECT_EQ(saved.level, 1);
  EXPECT_EQ(saved.exp, 0);
  // Level 1 gives 100 + 10 HP and 20 + 1 SP; a new actor starts with both full.
  EXPECT_EQ(saved.current_hp, 110);
  EXPECT_EQ(saved.current_sp, 21);
  EXPECT_EQ(saved.hp_mod, 0);
  EXPECT_TRUE(saved.two_weapon);
  // Weapon 1 exists and stays, while armour 7 is unknown and becomes 0.
  EXPECT_EQ(saved.equipped, (std::vector<std::int16_t>{1, 0, 0, 0, 0}));
  EXPECT_EQ(saved.status.size(), 3u);
  EXPECT_EQ(actors[0].exp_table.size(), 99u);
  // Index 1 is the threshold of level 2: 300 + 300 x 1 = 600.
  EXPECT_EQ(actors[0].exp_table[1], 600);
  EXPECT_EQ(actors[0].battler.battle_x, 240);
  EXPECT_EQ(actors[0].battler.battle_counter_b, -1);
  EXPECT_EQ(actors[0].name(db), "Alex");

  // An id that names no actor: the default record.
  const GameActor missing = GameActor::create(4, db, limits, k2003);
  EXPECT_EQ(missing.saved.id, 4);
  EXPECT_EQ(missing.saved.level, -1);
  EXPECT_TRUE(missing.exp_table.empty());
  EXPECT_EQ(missing.name(db), "");
}

TEST(GameActor, ExpAndLevelMovesWithTheirMessages) {
  const lcf::Database db = actor_database();
  const EngineLimits limits;
  const TermContext terms{db, k2003};
  GameActor actor = GameActor::create(1, db, limits, k2003);
  std::vector<std::string> lines;
  const ActorMessages messages{&lines, &terms};

  // 4200 is exactly the threshold of level 5, and reaching it is enough. Three lines follow: the
  // rise and the two known skills, with none for the unknown skill 9.
  actor.change_exp(4200, messages, db, limits, k2003);
  EXPECT_EQ(actor.saved.level, 5);
  EXPECT_EQ(actor.saved.exp, 4200);
  EXPECT_EQ(actor.saved.skills, (std::vector<std::int16_t>{1, 2}));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], format_level_up_message(terms, "Alex", 5));
  // Skills in the order of the learning list: skill 1 (level 5), then 2.
  EXPECT_EQ(lines[1], format_skill_learned_message(terms, "Alex", db.skills[0]));
  // The form feed goes onto the last line and ends the message page.
  EXPECT_EQ(lines[2], format_skill_learned_message(terms, "Alex", db.skills[1]) + "\f");

  lines.clear();
  // One EXP below the threshold drops the actor to level 4. The empty messages argument keeps the
  // change silent.
  actor.change_exp(4199, {}, db, limits, k2003);
  EXPECT_EQ(actor.saved.level, 4);
  // EXP does not go below 0, which is level 1.
  actor.change_exp(-50, {}, db, limits, k2003);
  EXPECT_EQ(actor.saved.level, 1);
  EXPECT_EQ(actor.saved.exp, 0);
  // A rise by level lifts EXP to the new threshold: nine steps of 300 plus 300 x (1 + ... + 9) =
  // 2700 + 13500 = 16200.
  actor.change_level(10, {}, db, limits, k2003);
  EXPECT_EQ(actor.saved.level, 10);
  EXPECT_EQ(actor.saved.exp, 16200);
  // Down to 3 with EXP far above level 4's threshold: level 3's threshold.
  actor.saved.exp = 20000;
  actor.change_level(3, {}, db, limits, k2003);
  EXPECT_EQ(actor.saved.exp, 1500);
  // With EXP already below level 4's threshold it stays.
  actor.change_level(5, {}, db, limits, k2003);
  // 2000 lies between 1500 and 2700, the range of level 3, so going down to that level has nothing
  // to correct.
  actor.saved.exp = 2000;
  actor.change_level(3, {}, db, limits, k2003);
  EXPECT_EQ(actor.saved.exp, 2000);
  // Requests outside 1 to 99 are cut to the nearest end.
  actor.change_level(200, {}, db, limits, k2003);
  EXPECT_EQ(actor.saved.level, 99);
  actor.change_level(0, {}, db, limits, k2003);
  EXPECT_EQ(actor.saved.level, 1);

  // A rise with an empty message list and no terms still ends the page.
  lines.clear();
  actor.change_level(2, {&lines, nullptr}, db, limits, k2003);
  EXPECT_EQ(lines, (std::vector<std::string>{"\f"}));
}

TEST(GameActor, ExpStaysWithinItsLevelOnRisingCurves) {
  const EngineLimits limits;
  // The seed is fixed, so a failing round and step can be repeated.
  GameRng rng(2024);
  int rising = 0;
  for (int round = 0; round < 40; ++round) {
    lcf::Database db = actor_database();
    db.actors[0].exp_base = rng.range(1, 500);
    db.actors[0].exp_inflation = rng.range(0, 500);
    db.actors[0].exp_correction = rng.range(0, 50);
    db.actors[0].final_level = rng.range(2, 99);
    // Alternating flags puts both EXP formulas through the same checks.
    const std::int32_t flags = round % 2 == 0 ? k2000 : k2003;
    GameActor actor = GameActor::create(1, db, limits, flags);
    const std::int32_t top = actor.max_level(db, limits, flags);
    // Only strictly rising tables: a curve that reaches the highest EXP
    // repeats its last threshold.
    if (std::adjacent_find(actor.exp_table.begin(), actor.exp_table.end(),
                           [](std::int32_t a, std::int32_t b) { return a >= b; }) != actor.exp_table.end()) {
      // With repeated thresholds several levels share one EXP value, so no EXP could be both at
      // one threshold and below the next.
      continue;
    }
    ++rising;
    for (int step = 0; step < 60; ++step) {
      if (rng.range(0, 1) == 0) {
        // The ranges go past both ends on purpose: negative EXP, levels below 1 and levels above
        // the actor's maximum.
        actor.change_exp(rng.range(-100, 2000000), {}, db, limits, flags);
      } else {
        actor.change_level(rng.range(-5, 120), {}, db, limits, flags);
      }
      const std::int32_t level = actor.saved.level;
      // The table starts with level 1 at index 0, so the current level's threshold is at level - 1
      // and the next one at level.
      const std::int32_t here = level == 1 ? 0 : actor.exp_table[static_cast<std::size_t>(level - 1)];
      ASSERT_GE(actor.saved.exp, here) << "round " << round << " step " << step;
      // The highest level has no next threshold, so its EXP has no upper bound to check here.
      if (level < top) {
        ASSERT_LT(actor.saved.exp, actor.exp_table[static_cast<std::size_t>(level)]);
      }
    }
  }
  // Guards against a test that passes because nearly every round was skipped.
  EXPECT_GE(rising, 10);
}

TEST(GameActor, NextExpText) {
  lcf::Database db = actor_database();
  EngineLimits limits;
  GameActor actor = GameActor::create(1, db, limits, k2003);
  // At level 1 the text is the total needed for level 2, not a level number.
  EXPECT_EQ(actor.next_exp_text(false, db, limits, k2003), "600");
  actor.change_level(99, {}, db, limits, k2003);
  // At the highest level dashes replace the number, seven in 2003 games and six in 2000 games.
  // Passing true asks for seven in a 2000 game too.
  EXPECT_EQ(actor.next_exp_text(false, db, limits, k2003), "-------");
  GameActor old = GameActor::create(1, db, limits, k2000);
  old.change_level(99, {}, db, limits, k2000);
  EXPECT_EQ(old.next_exp_text(false, db, limits, k2000), "------");
  EXPECT_EQ(old.next_exp_text(true, db, limits, k2000), "-------");
  // Level 0 has no place in the table, so the text falls back to 0.
  old.saved.level = 0;
  EXPECT_EQ(old.next_exp_text(false, db, limits, k2000), "0");
}

TEST(GameActor, SaveRoundTripAndTheFlagsOf2000Games) {
  const lcf::Database db = actor_database();
  const EngineLimits limits;
  std::vector<GameActor> actors;
  create_actors(actors, db, limits, k2003);
  // 1600 lies between 1500 and 2700, which makes the actor level 3.
  actors[0].change_exp(1600, {}, db, limits, k2003);
  std::vector<lcf::SaveActor> records = actors_to_save(actors, k2003);
  ASSERT_EQ(records.size(), 1u);
  // With 2003 flags the record is an unchanged copy of the saved part.
  EXPECT_EQ(records[0], actors[0].saved);

  std::vector<GameActor> loaded;
  create_actors(loaded, db, limits, k2003);
  records[0].id = 77;  // the actor keeps its own id
  loaded[0].load_from_save(records[0], db, limits, k2003);
  EXPECT_EQ(loaded[0].saved.id, 1);
  EXPECT_EQ(loaded[0].saved.level, 3);
  // The table is not part of the record, so the loaded actor has to hold an equal one by itself.
  EXPECT_EQ(loaded[0].exp_table, actors[0].exp_table);

  // Records of 2000 games leave these flags off. Loading with 2000 flags takes them from the
  // database again, so both return as true, while lock_equipment, never set there, stays false.
  const std::vector<lcf::SaveActor> old = actors_to_save(actors, k2000);
  EXPECT_FALSE(old[0].two_weapon);
  EXPECT_FALSE(old[0].super_guard);
  loaded[0].load_from_save(old[0], db, limits, k2000);
  EXPECT_TRUE(loaded[0].saved.two_weapon);
  EXPECT_TRUE(loaded[0].saved.super_guard);
  EXPECT_FALSE(loaded[0].saved.lock_equipment);
}

TEST(GameActor, LearnSkills) {
  lcf::Database db = actor_database();
  const EngineLimits limits;
  GameActor actor = GameActor::create(1, db, limits, k2003);
  // Valid ids are 1 and 2, as the database holds two skills. An id already held is refused as
  // well, further down.
  for (std::int32_t bad : {0, -1, 3}) EXPECT_FALSE(actor.learn_skill(bad, {}, db));
  EXPECT_TRUE(actor.learn_skill(2, {}, db));
  EXPECT_FALSE(actor.learn_skill(2, {}, db));
  EXPECT_EQ(actor.learn_level_skills(1, 99, {}, db), 1u);  // 1 added; 2 held; 9 unknown
  // Skill 2 was learned first, yet the list comes out in id order.
  EXPECT_EQ(actor.saved.skills, (std::vector<std::int16_t>{1, 2}));
  // An invalid class gives no list.
  actor.saved.class_id = 5;
  // Emptied first, so that falling back to the actor's own learning list would add two skills and
  // not pass unnoticed.
  actor.saved.skills.clear();
  EXPECT_EQ(actor.learn_level_skills(1, 99, {}, db), 0u);
}

}  // namespace
}  // namespace corvalen::runtime
