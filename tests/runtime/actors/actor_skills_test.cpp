/*
 * Checks what skills cost an actor, when they may be used, and what skills and items do to HP, SP
 * and states, first on one actor and then through a party. SkillFixture builds a small database in
 * memory, creates two actors from it last of all, and lends its limits, switches and random
 * generator to the calls. Each test makes its own fixture, then edits saved fields or database
 * rows directly before asking again. Such edits take effect because the methods are handed the
 * database on each call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/values/game_switches.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t k2000 = engine_flags::kRpg2000;
constexpr std::int32_t k2003 = engine_flags::kRpg2003;

// The index is zero-based while database ids start at 1, so flags_with(2, 0) names id 1 of two and
// flags_with(2, 1) names id 2.
lcf::FlagSet flags_with(std::size_t count, std::size_t index) {
  lcf::FlagSet set(count);
  set.set(index, true);
  return set;
}

// Actors 1 (level 1) and 2 (level 5), each with HP 200, SP 55, attack 40
// and spirit 20. States: 1 death, 2 a persistent skill seal of level 50.
// Attributes: 1 a weapon attribute, 2 a magic one. Items: 1 a half-SP
// helmet, 2 a reviving potion of 100 HP, 3 a potion of 100 HP, 4 a
// knock-out-only potion, 5 a healing scroll (skill 2), 6 a sword of
// attribute 1. Skills: 1 costs 7 SP, 2 heals 100, 3 costs 10 % SP, 4 costs
// 50 HP, 5 needs attribute 1, 6 is physical (rate 50), 7 heals 100 with
// variance 4, 8 revives with power 50, 9 heals 100 with attribute 2.
struct SkillFixture {
  lcf::Database db;
  EngineLimits limits;
  std::vector<GameActor> actors;
  GameSwitches switches;
  // A fixed seed gives the same draws on every run.
  GameRng rng{11};

  SkillFixture() {
    for (std::int32_t id = 1; id <= 2; ++id) {
      lcf::Actor actor;
      actor.id = id;
      actor.initial_level = id == 1 ? 1 : 5;
      // The values are the same at all 99 levels, so the different initial levels of the two
      // actors change none of these four numbers.
      for (int level = 0; level < 99; ++level) {
        actor.parameters.maxhp.push_back(200);
        actor.parameters.maxsp.push_back(55);
        actor.parameters.attack.push_back(40);
        actor.parameters.spirit.push_back(20);
      }
      db.actors.push_back(actor);
    }
    db.states.resize(2);
    db.states[0].id = 1;
    db.states[0].type = 1;
    db.states[1].id = 2;
    db.states[1].type = 1;
    db.states[1].restrict_skill = true;
    // The seal level equals the physical rate of skill 6, which puts that skill exactly on the
    // border; skills with rate 0 stay below it.
    db.states[1].restrict_skill_level = 50;
    db.attributes.resize(2);
    db.attributes[1].type = 1;

    db.items.resize(6);
    db.items[0].type = 4;
    db.items[0].half_sp_cost = true;
    db.items[1].type = 6;
    db.items[1].recover_hp = 100;
    // Index 0 is state 1, death. Item 3 heals the same 100 HP without this flag, so the pair
    // isolates what listing death does.
    db.items[1].state_set = flags_with(2, 0);
    db.items[2].type = 6;
    db.items[2].recover_hp = 100;
    db.items[3].type = 6;
    db.items[3].recover_hp = 10;
    db.items[3].ko_only = true;
    db.items[4].type = 9;
    db.items[4].skill_id = 2;
    db.items[5].type = 1;
    db.items[5].attribute_set = flags_with(2, 0);

    db.skills.resize(9);
    // With the magical rate and variance at 0, a heal gives exactly its power, so tests can expect
    // single numbers. The rows below override this base where they need to.
    for (lcf::Skill& skill : db.skills) {
      skill.scope = 2;
      skill.magical_rate = 0;
      skill.variance = 0;
    }
    db.skills[0].sp_cost = 7;
    db.skills[1].power = 100;
    db.skills[1].affect_hp = true;
    db.skills[2].sp_type = 1;
    db.skills[2].sp_percent = 10;
    db.skills[3].cext_hp_cost = 50;
    db.skills[4].attribute_effects = flags_with(2, 0);
    db.skills[5].physical_rate = 50;
    // The copy has to come after skill 2 has its power and HP effect, or skill 7 would heal
    // nothing. Skill 9 is copied the same way below.
    db.skills[6] = db.skills[1];
    db.skills[6].variance = 4;
    db.skills[7].power = 50;
    db.skills[7].scope = 4;
    db.skills[7].state_effects = flags_with(2, 0);
    db.skills[8] = db.skills[1];
    db.skills[8].attribute_effects = flags_with(2, 1);
    // Runs last because the actors take their starting values from the finished tables.
    create_actors(actors, db, limits, k2003);
  }

  GameActor& hero() { return actors[0]; }
  EffectContext ctx(std::int32_t flags = k2003) const { return {db, limits, flags}; }
  // State 1 is death, and inflicting it also drops HP to 0.
  void kill(GameActor& actor) { actor.inflict_state(1, true, db, k2003); }
};

TEST(ActorSkills, CostsWithAndWithoutHalfSpArmour) {
  SkillFixture f;
  GameActor& hero = f.hero();
  EXPECT_EQ(hero.skill_sp_cost(1, f.db, f.limits, k2003), 7);
  // 10 % of the 55 maximum SP is 5.5, cut to 5.
  EXPECT_EQ(hero.skill_sp_cost(3, f.db, f.limits, k2003), 5);
  EXPECT_EQ(hero.skill_sp_cost(3, f.db, f.limits, k2000), 0);  // percent costs are 2003 only
  EXPECT_EQ(hero.skill_hp_cost(4, f.db, f.limits, k2003), 50);
  // Only nine skills exist; an unknown id costs nothing instead of failing.
  EXPECT_EQ(hero.skill_sp_cost(99, f.db, f.limits, k2003), 0);
  // Index 3 is the helmet slot, and item 1 halves SP costs. The flat cost goes from 7 to 4, the
  // percent cost from 5 to 2.
  hero.saved.equipped[3] = 1;
  EXPECT_EQ(hero.skill_sp_cost(1, f.db, f.limits, k2003), 4);  // fixed: halved upwards
  EXPECT_EQ(hero.skill_sp_cost(3, f.db, f.limits, k2003), 2);  // percent: halved downwards
}

TEST(ActorSkills, WhenASkillCanBeUsed) {
  SkillFixture f;
  GameActor& hero = f.hero();
  // Paying 50 out of 50 HP would leave 0, so 51 is the least HP that allows skill 4.
  hero.saved.current_hp = 50;
  EXPECT_FALSE(hero.can_use_skill(4, f.db, f.limits, k2003));  // HP must exceed the cost
  hero.saved.current_hp = 51;
  EXPECT_TRUE(hero.can_use_skill(4, f.db, f.limits, k2003));
  EXPECT_FALSE(hero.can_use_skill(5, f.db, f.limits, k2003));  // unarmed
  // The sword carries attribute 1, which skill 5 demands of the equipment.
  hero.saved.equipped[0] = 6;
  EXPECT_TRUE(hero.can_use_skill(5, f.db, f.limits, k2003));
  hero.saved.equipped[0] = 0;
  // With the slot empty again, this flag alone lifts the demand for a matching weapon.
  f.db.skills[4].affect_attr_defence = true;
  EXPECT_TRUE(hero.can_use_skill(5, f.db, f.limits, k2003));
  // One SP short of the cost of 7. SP stays at 6 for the rest of the test, yet skill 2 still
  // passes below, so it is the seal and not the SP that stops skill 6.
  hero.saved.current_sp = 6;
  EXPECT_FALSE(hero.can_use_skill(1, f.db, f.limits, k2003));
  // Rate 50 against a seal of level 50 is refused, so the comparison includes equality.
  hero.inflict_state(2, false, f.db, k2003);
  EXPECT_FALSE(hero.can_use_skill(6, f.db, f.limits, k2003));  // sealed
  EXPECT_TRUE(hero.can_use_skill(2, f.db, f.limits, k2003));   // rate 0 is not sealed
  f.kill(hero);
  EXPECT_FALSE(hero.can_use_skill(2, f.db, f.limits, k2003));
}

TEST(ActorSkills, RecoveryItemsReviveOnlyWhenTheyListDeath) {
  SkillFixture f;
  GameActor& hero = f.hero();
  // Death leaves HP at 0. Item 3 then reports no effect, while item 2 cures death and ends at
  // exactly 100: the 1 HP that curing death leaves is not added on top.
  f.kill(hero);
  EXPECT_FALSE(hero.apply_item(3, nullptr, f.ctx(), f.rng, f.switches));
  EXPECT_EQ(hero.saved.current_hp, 0);
  EXPECT_TRUE(hero.apply_item(2, nullptr, f.ctx(), f.rng, f.switches));
  EXPECT_EQ(hero.saved.current_hp, 100);
  EXPECT_FALSE(hero.apply_item(4, nullptr, f.ctx(), f.rng, f.switches));  // knock-out only, on the living
  // 190 + 100 is cut to the maximum of 200; a partly wasted heal still counts as an effect.
  hero.saved.current_hp = 190;
  EXPECT_TRUE(hero.apply_item(3, nullptr, f.ctx(), f.rng, f.switches));
  EXPECT_EQ(hero.saved.current_hp, 200);
}

TEST(ActorSkills, HealingSkillsWithVarianceAttributesAndRevival) {
  struct Case {
    const char* what;
    std::int32_t skill;
    std::int32_t flags;
    std::int32_t magic_rate;  // rank C rate of attribute 2
    bool dead;
    std::int32_t lowest;
    std::int32_t highest;
  };
  // Living actors start at 50 HP, so a heal of 100 ends at 150. Variance 4 spreads that heal over
  // 80 to 120, hence 130 to 170. The rate of -1000 turns the heal into a loss far above 50 HP,
  // which stops at 1. Skill 8 has power 50 and no HP effect, so the power is read as a percentage
  // of 200.
  const Case cases[] = {
      {"plain heal", 2, k2003, 100, false, 150, 150},
      {"variance 4", 7, k2003, 100, false, 130, 170},
      {"negative rate in 2003 hurts, never below 1", 9, k2003, -1000, false, 1, 1},
      {"negative rate in 2000 is ignored", 9, k2000, -1000, false, 150, 150},
      {"revival without HP effect: half of 200", 8, k2003, 100, true, 100, 100},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
      // A new fixture for each seed, since apply_skill changes the actor and a second heal would
      // start from the wrong HP.
      SkillFixture f;
      f.rng = GameRng(seed);
      // Index 1 is attribute 2, which only skill 9 carries, so the rate leaves the other skills
      // alone.
      f.db.attributes[1].c_rate = c.magic_rate;
      GameActor& hero = f.hero();
      hero.saved.current_hp = 50;
      // Must follow the HP assignment: death sets HP to 0, and the other order would leave a dead
      // actor holding 50 HP.
      if (c.dead) f.kill(hero);
      EXPECT_TRUE(hero.apply_skill(c.skill, nullptr, f.ctx(c.flags), f.rng, f.switches)) << c.what;
      EXPECT_GE(hero.saved.current_hp, c.lowest) << c.what;
      EXPECT_LE(hero.saved.current_hp, c.highest) << c.what;
    }
  }
}

TEST(ActorSkills, RecoverAllAlsoRaisesTheDead) {
  SkillFixture f;
  GameActor& hero = f.hero();
  hero.inflict_state(2, false, f.db, k2003);
  f.kill(hero);
  hero.saved.current_sp = 3;
  // HP reaches the full 200, not the 1 that curing death alone leaves, and the persistent seal
  // goes too.
  hero.recover_all(f.db, f.limits, k2003);
  EXPECT_EQ(hero.saved.current_hp, 200);
  EXPECT_EQ(hero.saved.current_sp, 55);
  EXPECT_EQ(hero.saved.status, (StateList{0, 0}));
}

TEST(PartyItems, UsabilityByTypeAndOccasion) {
  SkillFixture f;
  // No item is ever added to this party, so the positive answers below do not depend on the number
  // held.
  GameParty party;
  party.party = {1, 2};
  EXPECT_TRUE(is_item_usable(party, 3, nullptr, f.actors, false, f.db, k2003));
  EXPECT_TRUE(is_item_usable(party, 5, nullptr, f.actors, false, f.db, k2003));
  EXPECT_FALSE(is_item_usable(party, 6, nullptr, f.actors, false, f.db, k2003));  // a sword
  EXPECT_FALSE(is_item_usable(party, 0, nullptr, f.actors, false, f.db, k2003));
  // This flag bars item 3 once the fifth argument is true; with false it was accepted above.
  f.db.items[2].occasion_field1 = true;
  EXPECT_FALSE(is_item_usable(party, 3, nullptr, f.actors, true, f.db, k2003));
  // A set of two clear flags excludes both actors. It differs from a set of size zero, which
  // allows everyone.
  f.db.items[4].actor_set = lcf::FlagSet(2);  // nobody may use the scroll
  EXPECT_FALSE(is_item_usable(party, 5, nullptr, f.actors, false, f.db, k2003));
}

TEST(PartyItems, UseOnOneMemberOrTheWholePartySpendsOnePiece) {
  SkillFixture f;
  GameParty party;
  party.party = {1, 2};
  // Two pieces are exactly enough for the two effective uses below.
  change_party_item_count(party, 3, 2, f.db, f.limits);
  // Nobody hurt: no effect, nothing spent.
  EXPECT_FALSE(use_party_item(party, 3, true, 1, f.actors, false, f.ctx(), f.rng, f.switches));
  // Both are hurt, so actor 2 staying at 20 shows that the single-target use reaches only actor 1.
  f.actors[0].saved.current_hp = 10;
  f.actors[1].saved.current_hp = 20;
  EXPECT_TRUE(use_party_item(party, 3, true, 1, f.actors, false, f.ctx(), f.rng, f.switches));
  EXPECT_EQ(f.actors[0].saved.current_hp, 110);
  EXPECT_EQ(f.actors[1].saved.current_hp, 20);
  f.db.items[2].uses = 1;
  f.db.items[2].type = 6;
  // The whole party is treated this time: 110 + 100 is cut to 200, and 20 + 100 gives 120. Two
  // members are healed for one piece, so the count goes from 1 to 0.
  EXPECT_TRUE(use_party_item(party, 3, false, 0, f.actors, false, f.ctx(), f.rng, f.switches));
  EXPECT_EQ(f.actors[0].saved.current_hp, 200);
  EXPECT_EQ(f.actors[1].saved.current_hp, 120);
  EXPECT_EQ(party_item_count(party, 3), 0);
}

}  // namespace
}  // namespace corvalen::runtime
