#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/messages/battle_texts.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t k2003 = engine_flags::kRpg2003;

// Actor 1: HP 401 and attack 100 at every level, skill 1 at level 1.
// Class 1: HP 150 at level 1, 300 later; skills 2 at level 1 and 3 at
// level 4. Items: 1 a sword, 2 a shield, 3 a second sword.
struct ClassFixture {
  lcf::Database db;
  EngineLimits limits;

  ClassFixture() {
    lcf::Actor actor;
    actor.name = "Alex";
    actor.battle_commands = {1, -1, -1, -1, -1, -1, -1};
    actor.skills = {{0, 1, 1}};
    for (int level = 0; level < 99; ++level) {
      actor.parameters.maxhp.push_back(401);
      actor.parameters.attack.push_back(100);
    }
    db.actors.push_back(actor);
    lcf::Class job;
    job.two_weapon = true;
    job.battle_commands = {2, 3, -1, -1, -1, -1, -1};
    job.skills = {{0, 1, 2}, {0, 4, 3}};
    job.battler_animation = 6;
    for (int level = 0; level < 99; ++level) job.parameters.maxhp.push_back(level == 0 ? 150 : 300);
    db.classes.push_back(job);
    db.skills.resize(3);
    db.items.resize(3);
    db.items[0].type = 1;
    db.items[1].type = 2;
    db.items[2].type = 1;
    db.terms.level_up = "up";
  }
};

TEST(ActorClass, ParameterModes) {
  struct Case {
    std::int32_t mode, max_hp, hp_mod;
  };
  const std::vector<Case> cases = {{0, 401, 101}, {1, 200, -100}, {2, 150, -150}, {3, 300, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ClassFixture f;
    GameActor actor = GameActor::create(1, f.db, f.limits, k2003);
    actor.change_level(5, {}, f.db, f.limits, k2003);
    actor.change_class(1, 5, 0, c.mode, {}, f.db, f.limits, k2003);
    EXPECT_EQ(actor.calc_max_hp(true, f.db, f.limits, k2003), c.max_hp);
    EXPECT_EQ(actor.saved.hp_mod, c.hp_mod);
    EXPECT_EQ(actor.saved.level, 5);
    EXPECT_EQ(actor.saved.class_id, 1);
    EXPECT_TRUE(actor.saved.two_weapon);
    EXPECT_TRUE(actor.saved.changed_battle_commands);
    EXPECT_EQ(actor.saved.battle_commands, f.db.classes[0].battle_commands);
    EXPECT_EQ(actor.saved.battler_animation, 6);
  }
}

TEST(ActorClass, EquipmentSkillsAndMessages) {
  ClassFixture f;
  const TermContext terms{f.db, k2003};
  GameActor actor = GameActor::create(1, f.db, f.limits, k2003);
  actor.saved.equipped = {1, 2, 0, 0, 0};
  actor.change_level(5, {}, f.db, f.limits, k2003);
  std::vector<std::string> lines;
  // Same level, skill mode 0: no level-up text; the items come off.
  EXPECT_EQ(actor.change_class(1, 5, 0, 0, {&lines, &terms}, f.db, f.limits, k2003),
            (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(actor.saved.equipped, (std::vector<std::int16_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(actor.saved.skills, (std::vector<std::int16_t>{1}));
  // Skill mode 2 keeps the known skills and shows the text.
  actor.change_class(1, 5, 2, 0, {&lines, &terms}, f.db, f.limits, k2003);
  EXPECT_EQ(lines.front(), format_level_up_message(terms, "Alex", 5));
  EXPECT_EQ(actor.saved.skills, (std::vector<std::int16_t>{1, 2, 3}));
  // Skill mode 1 forgets them first.
  actor.change_class(1, 3, 1, 0, {}, f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.skills, (std::vector<std::int16_t>{2}));
  // Back to no class: the actor's own settings.
  actor.change_class(0, 3, 0, 0, {}, f.db, f.limits, k2003);
  EXPECT_FALSE(actor.saved.two_weapon);
  EXPECT_EQ(actor.saved.battler_animation, 0);
  // A class past the table changes nothing.
  actor.saved.equipped = {1, 0, 0, 0, 0};
  EXPECT_TRUE(actor.change_class(4, 3, 0, 0, {}, f.db, f.limits, k2003).empty());
  EXPECT_EQ(actor.saved.equipped[0], 1);
}

TEST(ActorClass, NormalizeRepairsTheRecord) {
  ClassFixture f;
  GameActor actor = GameActor::create(1, f.db, f.limits, k2003);
  // A second sword stays with two weapons and comes off without.
  actor.saved.two_weapon = true;
  actor.saved.equipped = {1, 3};
  actor.normalize_equipment(f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.equipped, (std::vector<std::int16_t>{1, 3, 0, 0, 0}));
  actor.saved.two_weapon = false;
  actor.normalize_equipment(f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.equipped, (std::vector<std::int16_t>{1, 0, 0, 0, 0}));
  // A shield in slot 2 of a two-weapon actor comes off.
  actor.saved.two_weapon = true;
  actor.saved.equipped = {0, 2, 0, 0, 0};
  actor.normalize_equipment(f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.equipped[1], 0);

  // A class past the table resets to none and takes everything off.
  actor.saved.class_id = 7;
  actor.saved.equipped = {1, 0, 0, 0, 0};
  actor.saved.skills = {-1, 1, 3, 9};
  actor.saved.status = {0, 0, 0, 0};
  actor.normalize_equipment(f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.class_id, 0);
  EXPECT_EQ(actor.saved.equipped[0], 0);
  EXPECT_EQ(actor.saved.skills, (std::vector<std::int16_t>{1, 3}));
  EXPECT_TRUE(actor.saved.status.empty());
  // A level past the highest is lowered, and only then HP is clamped.
  actor.saved.level = 500;
  actor.saved.current_hp = 9000;
  actor.normalize_equipment(f.db, f.limits, k2003);
  EXPECT_EQ(actor.saved.level, 99);
  EXPECT_EQ(actor.saved.current_hp, 401);
}

}  // namespace
}  // namespace corvalen::runtime
