/*
 * Runs each battler operation on an actor and an enemy, both with and without a database record,
 * and compares the answers as text. A fixture builds the database first and the four battlers from
 * it, and a table pairs a small function per operation with one expected string per battler. Many
 * of these functions change HP, states or modifiers, so each single check gets a fixture of its
 * own. A second test feeds the battle parameter formula directly with a small state table, without
 * any battler.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <functional>
#include <string>
#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battler/battler.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {
namespace {

// Passed wherever a call takes engine flags, so the expected values hold for this engine's rules
// only.
constexpr std::int32_t k2003 = engine_flags::kRpg2003;

// The index counts from 0 while ids count from 1: flags_with(3, 1) marks state 2 or attribute 2.
lcf::FlagSet flags_with(std::size_t count, std::size_t index) {
  lcf::FlagSet set(count);
  set.set(index, true);
  return set;
}

// Four battlers: actor 1 "Hero" (HP 100, SP 50, attack 40 + a sword of
// 10, defense 30, spirit 20, agility 10, a helmet resisting state 2 and
// raising attribute 2), an actor without a record, enemy 1 "Slime" (HP 300,
// SP 40, attack 50, defense 20, spirit 15, agility 25) and an enemy without
// a record. The two with records hold state 2: it doubles attack, poisons
// by 10 %, lowers the hit ratio to 70, avoids attacks, reflects magic,
// attacks on its own and is released at the first turn.
struct BattlerFixture {
  lcf::Database db;
  // Left at its defaults, as is db.system. The limit rows of the table depend on both: 9999 HP and
  // 999 SP for actors, 2147483647 for enemies.
  EngineLimits limits;
  std::vector<GameActor> actors;
  std::vector<GameEnemy> enemies;

  // The records must be complete before the actors and enemies are created at the end, because
  // creation reads starting HP, SP and equipment from them.
  BattlerFixture() {
    // State 1 is the death state and has the highest priority. State 3 alone has type 0, which the
    // add_state case needs for its refusal. Each id is stored at index id - 1.
    for (std::int32_t id = 1; id <= 3; ++id) {
      lcf::State state;
      state.id = id;
      state.type = id == 3 ? 0 : 1;
      state.priority = id == 1 ? 100 : 50;
      db.states.push_back(state);
    }
    // A reference into the vector, valid because no state is added after the loop.
    lcf::State& rage = db.states[1];
    rage.affect_attack = true;
    // Type 1 doubles: the base attack of 50 becomes 100 for both Hero and Slime, while their other
    // parameters stay as they are.
    rage.affect_type = 1;
    rage.hp_change_type = 0;
    // A percentage: Hero loses 10 of 100 HP and Slime 30 of 300.
    rage.hp_change_max = 10;
    // Reported by state_hit_ratio and not mixed into hit_rate, where Hero keeps the 95 of the
    // sword.
    rage.reduce_hit_ratio = 70;
    rage.avoid_attacks = true;
    rage.reflect_magic = true;
    // Attacking on its own still counts as acting, so can_act stays true for the holders.
    rage.restriction = 2;
    // A chance of 100 makes the release independent of the random numbers drawn.
    rage.auto_release_prob = 100;

    lcf::Item sword;
    sword.type = 1;
    // Answers hit_rate for weapon 0. Weapon index 2, which Hero does not have, gives 90 instead.
    sword.hit = 95;
    sword.critical_hit = 5;
    sword.ignore_evasion = true;
    sword.animation_id = 12;
    sword.atk_points1 = 10;
    sword.attribute_set = flags_with(3, 0);
    lcf::Item helmet;
    helmet.type = 4;
    helmet.prevent_critical = true;
    // Raises the rank by one: Hero's rank 3 for attribute 2 is reported as 4.
    helmet.attribute_set = flags_with(3, 1);
    helmet.state_set = flags_with(3, 1);
    // Cuts Hero's rate for state 2 by half: rank 1 stands for 80 %, and 80 x 50 / 100 = 40. The
    // set only resists, so equipment_states stays empty.
    helmet.state_chance = 50;
    // Position gives the id: the sword is item 1 and the helmet item 2, as the initial equipment
    // below expects.
    db.items = {sword, helmet};

    lcf::Actor hero;
    hero.id = 1;
    hero.name = "Hero";
    // The same values at all 99 levels keep the expected results independent of Hero's level.
    for (int level = 0; level < 99; ++level) {
      hero.parameters.maxhp.push_back(100);
      hero.parameters.maxsp.push_back(50);
      hero.parameters.attack.push_back(40);
      hero.parameters.defense.push_back(30);
      hero.parameters.spirit.push_back(20);
      hero.parameters.agility.push_back(10);
    }
    // One in 20, or 0.05, to which the sword adds 5 %: critical_chance gives 0.100.
    hero.critical_hit_chance = 20;
    hero.state_ranks = {0, 1};
    // One rank per attribute, starting with attribute 1. Battlers without a record answer rank 2
    // for both.
    hero.attribute_ranks = {1, 3};
    // Not used while the sword is equipped: attacks_all is expected to be false for Hero but true
    // for the unarmed Slime.
    hero.cext_attack_all = true;
    hero.cext_raise_evasion = true;
    hero.cext_immune_to_attribute_downshifts = true;
    // Differs from the sword's 12 so that attack_animations shows which one was used; with the
    // sword equipped it is 12.
    hero.unarmed_animation = 7;
    hero.super_guard = true;
    hero.initial_equipment.weapon_id = 1;
    hero.initial_equipment.helmet_id = 2;
    db.actors.push_back(hero);

    lcf::Enemy slime;
    slime.id = 1;
    slime.name = "Slime";
    slime.max_hp = 300;
    slime.max_sp = 40;
    slime.attack = 50;
    slime.defense = 20;
    slime.spirit = 15;
    slime.agility = 25;
    // Covers attribute 1 only. Attribute 2 lies past the end of the list and gets the default rank
    // 2.
    slime.attribute_ranks = {0};
    slime.critical_hit = true;
    // One in 10, so critical_chance gives 0.100, the same as Hero's sum by another route.
    slime.critical_hit_chance = 10;
    // Lowers the enemy's hit rate from 90 to 70. That this equals the ratio of state 2 is a
    // coincidence; the two are separate answers.
    slime.miss = true;
    slime.cext_attack_all = true;
    slime.cext_prevent_critical = true;
    slime.cext_attribute_set = flags_with(3, 2);
    slime.maniac_unarmed_animation = 3;
    db.enemies.push_back(slime);

    actors.push_back(GameActor::create(1, db, limits, k2003));
    // No actor has id 9. The id is kept, but the name is empty, there is no state list and the
    // base parameters are 1.
    actors.push_back(GameActor::create(9, db, limits, k2003));
    actors[0].saved.row = 1;
    // Index 1 is state 2. Creation has already sized the list to the three states, so the index
    // exists.
    actors[0].saved.status[1] = 1;
    // Sets the full values of an actor without a record, whose maximum is 1 HP and 0 SP. The
    // temporary battler writes to the actor itself.
    Battler(actors[1]).set_hp(1, db, limits, k2003);
    Battler(actors[1]).set_sp(0, db, limits);
    GameRng rng;
    lcf::TroopMember member;
    member.x = 30;
    // The member's default enemy id is 1, which makes this one the Slime; the next gets id 5,
    // which has no record and is reported as 0.
    enemies.push_back(GameEnemy::create(member, db, rng));
    member.enemy_id = 5;
    enemies.push_back(GameEnemy::create(member, db, rng));
    // One entry per state, with a value above 0 for a held one: only state 2 is held.
    enemies[0].states = {0, 1, 0};
  }

  // The order must match the four columns of OperationCase::expected. The battlers work on the
  // fixture's own vectors, so the fixture has to outlive them.
  std::array<Battler, 4> battlers() {
    return {Battler(actors[0]), Battler(actors[1]), Battler(enemies[0]), Battler(enemies[1])};
  }
};

using Call = std::function<std::string(Battler&, BattlerFixture&)>;

// One row of the table. The operation text serves only to name the row when a check fails.
struct OperationCase {
  const char* operation;
  Call call;
  // Hero, actor without a record, Slime, enemy without a record.
  std::array<const char*, 4> expected;
};

std::string text(const auto& value) { return fmt::format("{}", value); }

// Writes the number of sets, then three digits per set with attribute 1 first. The sword gives
// 1/100, Slime's attribute 3 gives 1/001 and no set at all gives 0/.
std::string attribute_sets(const std::vector<lcf::FlagSet>& sets) {
  std::string bits;
  for (const lcf::FlagSet& set : sets) {
    for (std::size_t index = 0; index < 3; ++index) bits += set.get(index) ? '1' : '0';
  }
  return fmt::format("{}/{}", sets.size(), bits);
}

TEST(Battler, AnswersEveryOperationForActorsAndEnemiesWithAndWithoutRecords) {
  using B = Battler;
  using F = BattlerFixture;
  // The functions capture nothing and get battler and fixture as arguments, so one table serves
  // all fixtures.
  const std::vector<OperationCase> cases = {
      {"0 is_enemy", [](B& b, F&) { return text(b.is_enemy()); }, {"false", "false", "true", "true"}},
      {"1 id", [](B& b, F&) { return text(b.id()); }, {"1", "9", "1", "0"}},
      {"2 name", [](B& b, F& f) { return std::string(b.name(f.db)); }, {"Hero", "", "Slime", ""}},
      {"3 battler_data", [](B& b, F&) { return text(b.battler_data().battle_x); }, {"220", "0", "30", "30"}},
      {"4 battler_data_mut",
       [](B& b, F&) {
         // A write through the mutable data has to show in the query that reads the same data.
         b.battler_data_mut().defending = true;
         return text(b.is_defending());
       },
       {"true", "true", "true", "true"}},
      {"5 states", [](B& b, F&) { return text(b.states().size()); }, {"3", "0", "3", "0"}},
      {"6 states_mut",
       [](B& b, F&) {
         // Battlers without a record may have an empty list, so it is sized before index 2, which
         // is state 3, is written.
         b.states_mut().assign(3, 0);
         b.states_mut()[2] = 1;
         return text(b.has_state(3));
       },
       {"true", "true", "true", "true"}},
      {"7 hp", [](B& b, F&) { return text(b.hp()); }, {"100", "1", "300", "10"}},
      {"8 set_hp",
       [](B& b, F& f) {
         // HP is clamped to 0 and the maximum, and the stored value is returned. Reaching 0 this
         // way does not add the death state. The first results are kept in locals because the
         // order in which call arguments are evaluated is not fixed.
         const std::int32_t low = b.set_hp(-5, f.db, f.limits, k2003);
         const bool dead = b.has_state(1);
         return fmt::format("{}/{}/{}", low, dead, b.set_hp(100000, f.db, f.limits, k2003));
       },
       {"0/false/100", "0/false/1", "0/false/300", "0/false/10"}},
      {"9 sp", [](B& b, F&) { return text(b.sp()); }, {"50", "0", "40", "10"}},
      {"10 set_sp",
       [](B& b, F& f) {
         // Clamped like HP: -3 gives 0 and 1000 gives the maximum, which is 0 for the actor
         // without a record.
         const std::int32_t low = b.set_sp(-3, f.db, f.limits);
         return fmt::format("{}/{}", low, b.set_sp(1000, f.db, f.limits));
       },
       {"0/50", "0/0", "0/40", "0/10"}},
      {"11 max_hp_limit", [](B& b, F& f) { return text(b.max_hp_limit(f.db, f.limits, k2003)); },
       {"9999", "9999", "2147483647", "2147483647"}},
      {"12 max_sp_limit", [](B& b, F& f) { return text(b.max_sp_limit(f.db, f.limits)); },
       {"999", "999", "2147483647", "2147483647"}},
      {"13 parameter_limit", [](B& b, F& f) { return text(b.parameter_limit(f.db, f.limits)); },
       {"999", "999", "999", "999"}},
      {"14 battle_parameter_limit", [](B& b, F& f) { return text(b.battle_parameter_limit(f.db, f.limits)); },
       {"9999", "9999", "9999", "9999"}},
      {"15 base_max_hp", [](B& b, F& f) { return text(b.base_max_hp(f.db, f.limits, k2003)); },
       {"100", "1", "300", "10"}},
      {"16 base_max_sp", [](B& b, F& f) { return text(b.base_max_sp(f.db, f.limits)); }, {"50", "0", "40", "10"}},
      {"17 base_attack", [](B& b, F& f) { return text(b.base_attack(0, f.db, f.limits)); }, {"50", "1", "50", "10"}},
      {"18 base_defense", [](B& b, F& f) { return text(b.base_defense(0, f.db, f.limits)); },
       {"30", "1", "20", "10"}},
      {"19 base_spirit", [](B& b, F& f) { return text(b.base_spirit(0, f.db, f.limits)); }, {"20", "1", "15", "10"}},
      {"20 base_agility", [](B& b, F& f) { return text(b.base_agility(0, f.db, f.limits)); },
       {"10", "1", "25", "10"}},
      {"21 max_hp", [](B& b, F& f) { return text(b.max_hp(f.db, f.limits, k2003)); }, {"100", "1", "300", "10"}},
      {"22 max_sp", [](B& b, F& f) { return text(b.max_sp(f.db, f.limits)); }, {"50", "0", "40", "10"}},
      {"23 is_hp_full",
       [](B& b, F& f) {
         const bool full = b.is_hp_full(f.db, f.limits, k2003);
         b.set_hp(0, f.db, f.limits, k2003);
         return fmt::format("{}/{}", full, b.is_hp_full(f.db, f.limits, k2003));
       },
       {"true/false", "true/false", "true/false", "true/false"}},
      {"24 is_sp_full", [](B& b, F& f) { return text(b.is_sp_full(f.db, f.limits)); },
       {"true", "true", "true", "true"}},
      {"25 is_dead", [](B& b, F&) { return text(b.is_dead()); }, {"false", "false", "false", "false"}},
      {"26 is_hidden", [](B& b, F&) { return text(b.is_hidden()); }, {"false", "false", "false", "false"}},
      {"27 exists",
       [](B& b, F&) {
         const bool before = b.exists();
         // Being hidden is enough to stop existing, even with HP left.
         b.battler_data_mut().hidden = true;
         return fmt::format("{}/{}", before, b.exists());
       },
       {"true/false", "true/false", "true/false", "true/false"}},
      {"28 has_state", [](B& b, F&) { return fmt::format("{}/{}/{}", b.has_state(2), b.has_state(0), b.has_state(9)); },
       {"true/false/false", "false/false/false", "true/false/false", "false/false/false"}},
      {"29 state_ids", [](B& b, F&) { return fmt::format("{}", b.state_ids()); }, {"[2]", "[]", "[2]", "[]"}},
      {"30 equipment_states", [](B& b, F& f) { return text(b.equipment_states(f.db, k2003).size()); },
       {"0", "0", "0", "0"}},
      {"31 avoids_attacks", [](B& b, F& f) { return text(b.avoids_attacks(f.db)); },
       {"true", "false", "true", "false"}},
      {"32 restriction", [](B& b, F& f) { return text(b.restriction(f.db)); }, {"2", "0", "2", "0"}},
      {"33 top_priority_state",
       [](B& b, F& f) {
         // A null result means that no state is held.
         const lcf::State* top = b.top_priority_state(f.db);
         return top == nullptr ? std::string("none") : text(top->id);
       },
       {"2", "none", "2", "none"}},
      {"34 can_act", [](B& b, F& f) { return text(b.can_act(f.db)); }, {"true", "true", "true", "true"}},
      {"35 can_act_eventually", [](B& b, F& f) { return text(b.can_act_eventually(f.db)); },
       {"true", "true", "true", "true"}},
      {"36 reflects_magic", [](B& b, F& f) { return text(b.reflects_magic(f.db)); },
       {"true", "false", "true", "false"}},
      {"37 state_hit_ratio", [](B& b, F& f) { return text(b.state_hit_ratio(f.db)); }, {"70", "100", "70", "100"}},
      {"38 attack", [](B& b, F& f) { return text(b.attack(0, f.db, f.limits)); }, {"100", "1", "100", "10"}},
      {"39 defense", [](B& b, F& f) { return text(b.defense(0, f.db, f.limits)); }, {"30", "1", "20", "10"}},
      {"40 spirit", [](B& b, F& f) { return text(b.spirit(0, f.db, f.limits)); }, {"20", "1", "15", "10"}},
      {"41 agility", [](B& b, F& f) { return text(b.agility(0, f.db, f.limits)); }, {"10", "1", "25", "10"}},
      {"42 attribute_rank",
       [](B& b, F& f) { return fmt::format("{}/{}", b.attribute_rank(1, f.db), b.attribute_rank(2, f.db)); },
       {"1/4", "2/2", "0/2", "2/2"}},
      {"43 effective_attribute_rank",
       [](B& b, F& f) {
         // The shifted rank is clamped to 0 to 4. Hero's 1 - 2 gives 0 and 4 + 1 stays 4, while
         // the default rank 2 becomes 0 and 3. Hero's immunity to downshifts does not undo a shift
         // that is already stored.
         b.battler_data_mut().attribute_shifts = {-2, 1};
         return fmt::format("{}/{}", b.effective_attribute_rank(1, f.db), b.effective_attribute_rank(2, f.db));
       },
       {"0/4", "0/3", "0/3", "0/3"}},
      {"44 state_rate",
       [](B& b, F& f) { return fmt::format("{}/{}", b.state_rate(2, f.db, k2003), b.state_rate(9, f.db, k2003)); },
       {"40/0", "60/0", "80/0", "80/0"}},
      {"45 immune_to_attribute_downshifts", [](B& b, F& f) { return text(b.immune_to_attribute_downshifts(f.db)); },
       {"true", "false", "false", "false"}},
      {"46 hit_rate", [](B& b, F& f) { return fmt::format("{}/{}", b.hit_rate(0, f.db), b.hit_rate(2, f.db)); },
       {"95/90", "90/90", "70/70", "90/90"}},
      {"47 critical_chance", [](B& b, F& f) { return fmt::format("{:.3f}", b.critical_chance(0, f.db)); },
       {"0.100", "0.000", "0.100", "0.000"}},
      {"48 attacks_all", [](B& b, F& f) { return text(b.attacks_all(0, f.db)); },
       {"false", "false", "true", "false"}},
      {"49 ignores_evasion", [](B& b, F& f) { return text(b.ignores_evasion(0, f.db)); },
       {"true", "false", "false", "false"}},
      {"50 prevents_critical", [](B& b, F& f) { return text(b.prevents_critical(f.db)); },
       {"true", "false", "true", "false"}},
      {"51 raises_evasion", [](B& b, F& f) { return text(b.raises_evasion(f.db)); },
       {"true", "false", "false", "false"}},
      {"52 super_guard", [](B& b, F&) { return text(b.super_guard()); }, {"true", "false", "false", "false"}},
      {"53 is_defending", [](B& b, F&) { return text(b.is_defending()); }, {"false", "false", "false", "false"}},
      {"54 is_back_row", [](B& b, F&) { return text(b.is_back_row()); }, {"true", "false", "false", "false"}},
      {"55 attack_attribute_sets", [](B& b, F& f) { return attribute_sets(b.attack_attribute_sets(0, f.db)); },
       {"1/100", "0/", "1/001", "0/"}},
      {"attack_animations", [](B& b, F& f) { return fmt::format("{}", b.attack_animations(0, f.db)); },
       {"[12]", "[]", "[3]", "[]"}},
      {"56 add_state",
       [](B& b, F& f) {
         // A modifier other than 0, so that its reset by the death state can be seen.
         b.battler_data_mut().attack_modifier = 5;
         // State 3 has type 0 and is refused while the second argument is false. Death is then
         // accepted and sets HP to 0.
         const bool outside = b.add_state(3, false, f.db, f.limits, k2003);
         const bool death = b.add_state(1, true, f.db, f.limits, k2003);
         return fmt::format("{}/{}/{}/{}", outside, death, b.hp(), b.battler_data().attack_modifier);
       },
       {"false/true/0/0", "false/true/0/0", "false/true/0/0", "false/true/0/0"}},
      {"57 remove_state",
       [](B& b, F& f) {
         const bool other = b.remove_state(2, false, f.db, f.limits, k2003);
         // Death is added first so that its removal can be checked: it brings the battler back
         // with 1 HP.
         b.add_state(1, true, f.db, f.limits, k2003);
         const bool death = b.remove_state(1, false, f.db, f.limits, k2003);
         return fmt::format("{}/{}/{}", other, death, b.hp());
       },
       {"true/true/1", "false/true/1", "true/true/1", "false/true/1"}},
      {"58 remove_battle_states",
       [](B& b, F& f) {
         // State 2 is removed although its type is 1, and the result is false when nothing was
         // held.
         const bool removed = b.remove_battle_states(f.db, f.limits, k2003);
         return fmt::format("{}/{}", removed, b.state_ids());
       },
       {"true/[]", "false/[]", "true/[]", "false/[]"}},
      {"59 remove_all_states",
       [](B& b, F& f) {
         const bool removed = b.remove_all_states(f.db, f.limits, k2003);
         return fmt::format("{}/{}", removed, b.state_ids());
       },
       {"true/[]", "false/[]", "true/[]", "false/[]"}},
      {"60 change_hp",
       [](B& b, F& f) {
         // A change that may not kill stops at 1 HP, so Hero loses 99 of 100. The second one takes
         // the last point and adds the death state, after which healing by 50 changes nothing. The
         // result is the change applied, not the one asked for.
         const std::int32_t spared = b.change_hp(-1000, false, f.db, f.limits, k2003);
         const std::int32_t killed = b.change_hp(-1000, true, f.db, f.limits, k2003);
         const bool dead = b.has_state(1);
         return fmt::format("{}/{}/{}/{}", spared, killed, dead, b.change_hp(50, true, f.db, f.limits, k2003));
       },
       {"-99/-1/true/0", "0/-1/true/0", "-299/-1/true/0", "-9/-1/true/0"}},
      {"61 change_sp",
       [](B& b, F& f) {
         // Returns the applied change too: Hero loses only the 50 SP he has. With a maximum of 0
         // nothing can be gained.
         const std::int32_t down = b.change_sp(-1000, f.db, f.limits);
         return fmt::format("{}/{}", down, b.change_sp(5, f.db, f.limits));
       },
       {"-50/5", "0/0", "-40/5", "-10/5"}},
      {"62 apply_state_hp_sp_effects",
       [](B& b, F& f) {
         const std::int32_t effects = b.apply_state_hp_sp_effects(f.db, f.limits, k2003);
         return fmt::format("{}/{}", effects, b.hp());
       },
       {"-10/90", "0/1", "-30/270", "0/10"}},
      {"63 update_state_turns",
       [](B& b, F& f) {
         // The seed does not matter, since the release chance is 100. The result lists the ids of
         // the released states.
         GameRng rng(3);
         return fmt::format("{}", b.update_state_turns(f.db, f.limits, k2003, rng));
       },
       {"[2]", "[]", "[2]", "[]"}},
      {"64 attack_modifier_headroom",
       [](B& b, F& f) {
         // Tells how much of a change would fit without applying it, so the modifier stays 0. The
         // range runs from minus half the base to plus the base: 50 allows -25 to 50. The base is
         // taken without states, so the doubled attack of 100 plays no part.
         const std::int32_t down = b.attack_modifier_headroom(-1000, f.db, f.limits);
         return fmt::format("{}/{}/{}", down, b.attack_modifier_headroom(1000, f.db, f.limits),
                            b.battler_data().attack_modifier);
       },
       {"-25/50/0", "0/1/0", "-25/50/0", "-5/10/0"}},
      {"65 defense_modifier_headroom",
       [](B& b, F& f) {
         const std::int32_t down = b.defense_modifier_headroom(-1000, f.db, f.limits);
         return fmt::format("{}/{}", down, b.defense_modifier_headroom(1000, f.db, f.limits));
       },
       {"-15/30", "0/1", "-10/20", "-5/10"}},
      {"66 spirit_modifier_headroom",
       [](B& b, F& f) {
         // Half is rounded down: Slime's spirit of 15 allows -7, and a base of 1 allows no
         // decrease at all.
         const std::int32_t down = b.spirit_modifier_headroom(-1000, f.db, f.limits);
         return fmt::format("{}/{}", down, b.spirit_modifier_headroom(1000, f.db, f.limits));
       },
       {"-10/20", "0/1", "-7/15", "-5/10"}},
      {"67 agility_modifier_headroom",
       [](B& b, F& f) {
         const std::int32_t down = b.agility_modifier_headroom(-1000, f.db, f.limits);
         return fmt::format("{}/{}", down, b.agility_modifier_headroom(1000, f.db, f.limits));
       },
       {"-5/10", "0/1", "-12/25", "-5/10"}},
      {"68 change_attack_modifier",
       [](B& b, F& f) {
         // Unlike the headroom query this stores the change, so the second call starts from the
         // lowered modifier: from -25 up to 50 is a change of 75.
         const std::int32_t down = b.change_attack_modifier(-1000, f.db, f.limits);
         const std::int32_t up = b.change_attack_modifier(1000, f.db, f.limits);
         return fmt::format("{}/{}/{}", down, up, b.battler_data().attack_modifier);
       },
       {"-25/75/50", "0/1/1", "-25/75/50", "-5/15/10"}},
      {"69 change_defense_modifier",
       [](B& b, F& f) {
         const std::int32_t down = b.change_defense_modifier(-1000, f.db, f.limits);
         return fmt::format("{}/{}", down, b.change_defense_modifier(1000, f.db, f.limits));
       },
       {"-15/45", "0/1", "-10/30", "-5/15"}},
      {"70 change_spirit_modifier",
       [](B& b, F& f) {
         // Slime's spirit of 15 goes down by 7 and then up by 7 + 15 = 22.
         const std::int32_t down = b.change_spirit_modifier(-1000, f.db, f.limits);
         return fmt::format("{}/{}", down, b.change_spirit_modifier(1000, f.db, f.limits));
       },
       {"-10/30", "0/1", "-7/22", "-5/15"}},
      {"71 change_agility_modifier",
       [](B& b, F& f) {
         // Slime's agility of 25 goes down by 12 and then up by 12 + 25 = 37.
         const std::int32_t down = b.change_agility_modifier(-1000, f.db, f.limits);
         return fmt::format("{}/{}", down, b.change_agility_modifier(1000, f.db, f.limits));
       },
       {"-5/15", "0/1", "-12/37", "-5/15"}},
  };
  for (const OperationCase& c : cases) {
    for (std::size_t who = 0; who < 4; ++who) {
      // Built anew for each check, because many operations change their battler, and declared
      // before the battler that works on it.
      BattlerFixture fixture;
      Battler battler = fixture.battlers()[who];
      EXPECT_EQ(c.call(battler, fixture), c.expected[who]) << c.operation << " for battler " << who;
    }
  }
}

TEST(Battler, StatesDoubleOrHalveABattleParameterPastTheLimitButNotBelowOne) {
  // State 1, at index 0, doubles attack and state 2 halves it. The held lists below use the same
  // order.
  StateTable table(2);
  table[0].affect_attack = true;
  table[0].affect_type = 1;
  table[1].affect_attack = true;
  table[1].affect_type = 0;
  struct Case {
    std::int32_t base;
    std::int32_t modifier;
    StateList held;
    std::int32_t expected;
  };
  // The cap applies to base plus modifier before the states do: 400 passes the limit of 500 and is
  // then doubled to 800. The lower bound of 1 holds after halving as well.
  const Case cases[] = {
      {400, 0, {1, 0}, 800},   // doubled past the limit of 500
      {400, 0, {1, 1}, 400},   // doubling and halving cancel
      {1, 0, {0, 1}, 1},       // halving stops at 1
      {700, 0, {}, 500},       // capped at the limit
      {10, -20, {}, 1},        // a sum of 0 or less gives 1
  };
  for (const Case& c : cases) {
    // The member pointer selects the flag that decides whether a state touches this parameter, so
    // one function can serve several parameters.
    EXPECT_EQ(battle_parameter_value(c.base, c.modifier, 500, c.held, table, &lcf::State::affect_attack), c.expected)
        << c.base << " " << c.modifier;
  }
}

}  // namespace
}  // namespace corvalen::runtime
