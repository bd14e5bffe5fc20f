/*
 * Builds the database that battle tests fight in, on top of what state_game_database returns.
 * Small makers fill one record with shared defaults, and the add_ functions push such records and
 * often adjust the newest one through back(), so such an adjustment must directly follow its own
 * push. build_battle_database runs these steps and then equips and teaches the actors;
 * battle_database keeps the result in a static and hands out copies. Records refer to each other
 * by 1-based ids, while flag sets are indexed from 0, hence the id - 1 when a flag is set.
 */
#include "support/battle/battle_database.hpp"

#include <string>
#include <utility>

#include "support/game/state_game.hpp"

namespace corvalen::test {
namespace {

// Length of the state flag sets made here. The highest id, kPoison = 8, uses index 7, so a ninth
// state needs a larger count.
constexpr std::size_t kStates = 8;
constexpr std::size_t kAttributes = 2;

lcf::State state(std::int32_t id, std::string name, std::int32_t restriction) {
  lcf::State made;
  made.id = id;
  made.name = std::move(name);
  made.restriction = restriction;
  made.a_rate = made.b_rate = made.c_rate = 100;
  return made;
}

lcf::Attribute attribute(std::int32_t id, std::int32_t type, std::array<std::int32_t, 5> rates) {
  lcf::Attribute made;
  made.id = id;
  made.name = "Attribute" + std::to_string(id);
  made.type = type;
  made.a_rate = rates[0];
  made.b_rate = rates[1];
  made.c_rate = rates[2];
  made.d_rate = rates[3];
  made.e_rate = rates[4];
  return made;
}

// Both flag sets get their full length here, before callers set single ids in them. Every item
// starts with the short cued animation, which the whip replaces.
lcf::Item item(std::int32_t id, std::string name, std::int32_t type) {
  lcf::Item made;
  made.id = id;
  made.name = std::move(name);
  made.type = type;
  made.state_set = lcf::FlagSet(kStates);
  made.attribute_set = lcf::FlagSet(kAttributes);
  made.animation_id = battle_animation_id::kCued;
  return made;
}

// Every skill starts at 3 SP with no variance and no magical part. No affect_ flag is set here, so
// each caller turns on what its skill changes.
lcf::Skill skill(std::int32_t id, std::string name, std::int32_t scope, std::int32_t power) {
  lcf::Skill made;
  made.id = id;
  made.name = std::move(name);
  made.scope = scope;
  made.power = power;
  made.sp_cost = 3;
  made.variance = 0;
  made.magical_rate = 0;
  made.state_effects = lcf::FlagSet(kStates);
  made.attribute_effects = lcf::FlagSet(kAttributes);
  made.animation_id = battle_animation_id::kCued;
  made.occasion_battle = true;
  return made;
}

lcf::EnemyAction pattern(std::int32_t kind, std::int32_t basic, std::int32_t rating) {
  lcf::EnemyAction made;
  made.kind = kind;
  made.basic = basic;
  made.rating = rating;
  return made;
}

lcf::Enemy enemy(std::int32_t id, std::string name, std::int32_t hp, std::int32_t attack) {
  lcf::Enemy made;
  made.id = id;
  made.name = std::move(name);
  made.max_hp = hp;
  made.max_sp = 40;
  made.attack = attack;
  made.defense = 12;
  made.spirit = 15;
  made.agility = 14;
  made.critical_hit = false;
  return made;
}

lcf::Animation animation(std::int32_t id, std::int32_t frames) {
  lcf::Animation made;
  made.id = id;
  made.name = "Animation" + std::to_string(id);
  made.frames.resize(static_cast<std::size_t>(frames));
  return made;
}

lcf::AnimationTiming timing(std::int32_t frame) {
  lcf::AnimationTiming made;
  made.frame = frame;
  made.se.name = "";
  return made;
}

// The list is emptied first and filled in id order, so a state with id n ends up at index n - 1.
void add_states(lcf::Database& db) {
  using namespace battle_state_id;
  db.states.clear();
  db.states.push_back(state(kDeath, "Dead", 0));
  db.states.back().type = 1;
  db.states.back().priority = 100;
  db.states.push_back(state(kStun, "Stun", 1));
  db.states.push_back(state(kBerserk, "Berserk", 2));
  db.states.push_back(state(kConfused, "Confused", 3));
  // Shares restriction 1 with Stun, but unlike Stun is given ways to end: damage and an automatic
  // release.
  db.states.push_back(state(kSleep, "Sleep", 1));
  db.states.back().release_by_damage = 100;
  db.states.back().auto_release_prob = 10;
  db.states.push_back(state(kReflect, "Reflect", 0));
  db.states.back().reflect_magic = true;
  db.states.push_back(state(kBlink, "Blink", 0));
  db.states.back().avoid_attacks = true;
  db.states.push_back(state(kPoison, "Poison", 0));
  db.states.back().type = 1;
}

void add_items(lcf::Database& db) {
  using namespace battle_item_id;
  db.items.clear();
  db.items.push_back(item(kPotion, "Potion", 6));
  db.items.back().recover_hp = 50;
  db.items.back().recover_sp_rate = 10;
  db.items.back().state_set.set(battle_state_id::kPoison - 1, true);
  db.items.push_back(item(kPhoenix, "Phoenix", 6));
  db.items.back().ko_only = true;
  db.items.back().recover_hp_rate = 50;
  db.items.back().state_set.set(battle_state_id::kDeath - 1, true);
  db.items.push_back(item(kLever, "Lever", 10));
  db.items.back().switch_id = 5;
  db.items.push_back(item(kSword, "Sword", 1));
  db.items.back().atk_points1 = 20;
  db.items.back().sp_cost = 2;
  // In a weapon state_set names states to inflict, in a medicine such as Phoenix states to remove;
  // here it is poison, with a chance of 50.
  db.items.back().state_set.set(battle_state_id::kPoison - 1, true);
  db.items.back().state_chance = 50;
  db.items.back().attribute_set.set(battle_attribute_id::kSlash - 1, true);
  db.items.push_back(item(kWhip, "Whip", 1));
  db.items.back().atk_points1 = 5;
  db.items.back().attack_all = true;
  db.items.back().animation_id = battle_animation_id::kLong;
  db.items.push_back(item(kWand, "Wand", 1));
  // Reverses the weapon's meaning of state_set, so sleep is removed instead of inflicted.
  db.items.back().reverse_state_effect = true;
  db.items.back().state_set.set(battle_state_id::kSleep - 1, true);
  db.items.back().state_chance = 100;
  db.items.push_back(item(kRobe, "Robe", 3));
  db.items.back().half_sp_cost = true;
  db.items.push_back(item(kPebble, "Pebble", 0));
  db.items.push_back(item(kScroll, "Scroll", 9));
  // Skill id 1, not the fire attribute, which has the same name and id 2; the skill itself is
  // added later by add_skills.
  db.items.back().skill_id = battle_skill_id::kFire;
  // Runs after the last push so that no item is missed. Three flags cover actors 1 to 3; the
  // fourth actor has none.
  for (lcf::Item& made : db.items) made.actor_set = flags_of(3, {1, 2, 3});
}

void add_skills(lcf::Database& db) {
  using namespace battle_skill_id;
  db.skills.clear();
  db.skills.push_back(skill(kFire, "Fire", 0, 30));
  db.skills.back().affect_hp = true;
  db.skills.back().magical_rate = 10;
  db.skills.back().variance = 4;
  db.skills.back().attribute_effects.set(battle_attribute_id::kFire - 1, true);
  db.skills.push_back(skill(kQuake, "Quake", 1, 20));
  db.skills.back().affect_hp = true;
  db.skills.push_back(skill(kFocus, "Focus", 2, 25));
  db.skills.back().affect_hp = true;
  db.skills.push_back(skill(kHeal, "Heal", 3, 40));
  db.skills.back().affect_hp = true;
  db.skills.push_back(skill(kHealAll, "Heal All", 4, 20));
  db.skills.back().affect_hp = true;
  db.skills.push_back(skill(kRaise, "Raise", 3, 50));
  db.skills.back().state_effects.set(battle_state_id::kDeath - 1, true);
  db.skills.push_back(skill(kAlarm, "Alarm", 2, 0));
  db.skills.back().type = 3;
  db.skills.back().switch_id = 6;
  db.skills.back().sound_effect.name = "Alarm";
  db.skills.push_back(skill(kFlee, "Flee", 2, 0));
  db.skills.back().type = 2;
  db.skills.push_back(skill(kHex, "Hex", 0, 0));
  db.skills.back().state_effects.set(battle_state_id::kSleep - 1, true);
  db.skills.back().state_effects.set(battle_state_id::kPoison - 1, true);
  db.skills.push_back(skill(kBreak, "Break", 0, 8));
  db.skills.back().affect_attack = true;
  db.skills.back().affect_defense = true;
  db.skills.push_back(skill(kExpose, "Expose", 0, 0));
  // With affect_attr_defence the attribute flags name the resistances to shift, whereas on Fire
  // they give the attribute of the attack.
  db.skills.back().affect_attr_defence = true;
  db.skills.back().attribute_effects.set(battle_attribute_id::kSlash - 1, true);
  db.skills.back().attribute_effects.set(battle_attribute_id::kFire - 1, true);
  db.skills.push_back(skill(kDrain, "Drain", 0, 60));
  db.skills.back().affect_hp = true;
  db.skills.back().absorb_damage = true;
  db.skills.back().ignore_defense = true;
  db.skills.push_back(skill(kDoom, "Doom", 0, 0));
  db.skills.back().state_effects.set(battle_state_id::kDeath - 1, true);
  // Adds a shift of fire resistance to the death state, so one use carries two kinds of effect.
  db.skills.back().affect_attr_defence = true;
  db.skills.back().attribute_effects.set(battle_attribute_id::kFire - 1, true);
  db.skills.push_back(skill(kBlood, "Blood", 0, 10));
  db.skills.back().affect_hp = true;
  db.skills.back().sp_cost = 4;
  db.skills.back().cext_hp_cost = 5;
}

// Appends without clearing, unlike add_items, so enemies already in the base database stay in
// front of these.
void add_enemies(lcf::Database& db) {
  using namespace battle_enemy_id;
  lcf::Enemy slime = enemy(kSlime, "Slime", 60, 30);
  slime.actions.push_back(pattern(0, 0, 10));
  slime.actions.push_back(pattern(1, 0, 5));
  slime.actions.back().skill_id = battle_skill_id::kFire;
  slime.actions.push_back(pattern(0, 2, 1));
  db.enemies.push_back(std::move(slime));

  lcf::Enemy bat = enemy(kBat, "Bat", 40, 25);
  // One pattern per condition type, pushed from 0, so the index in actions equals the condition
  // type.
  for (std::int32_t condition = 0; condition <= 7; ++condition) {
    lcf::EnemyAction made = pattern(0, condition % 8, 5);
    made.condition_type = condition;
    made.condition_param1 = 0;
    made.condition_param2 = 100;
    made.switch_id = 3;
    bat.actions.push_back(std::move(made));
  }
  // Narrows type 2 from 0..100 to 2..3. It has to happen before the move below, which gives the
  // actions away.
  bat.actions[2].condition_param1 = 2;
  bat.actions[2].condition_param2 = 3;
  db.enemies.push_back(std::move(bat));

  lcf::Enemy wisp = enemy(kWisp, "Wisp", 30, 20);
  wisp.levitate = true;
  wisp.cext_state_set = flags_of(kStates, {battle_state_id::kSleep});
  wisp.cext_state_chance = 100;
  wisp.actions.push_back(pattern(0, 0, 10));
  db.enemies.push_back(std::move(wisp));
}

void add_troops(lcf::Database& db) {
  lcf::Troop troop;
  troop.id = kBattleTroopId;
  troop.name = "Mixed";
  for (std::int32_t id = 1; id <= 3; ++id) {
    lcf::TroopMember member;
    member.id = id;
    // Works as an enemy id because the enemies are numbered 1 to 3: slime, bat, wisp.
    member.enemy_id = id;
    member.x = 40 * id;
    member.y = 100 + 10 * id;
    troop.members.push_back(member);
  }
  for (std::int32_t id = 1; id <= 2; ++id) {
    lcf::TroopPage page;
    page.id = id;
    page.condition.flags.turn = true;
    page.condition.turn_a = id;
    troop.pages.push_back(std::move(page));
  }
  db.troops.push_back(std::move(troop));

  lcf::Troop hidden;
  hidden.id = kHiddenTroopId;
  lcf::TroopMember member;
  member.id = 1;
  member.enemy_id = battle_enemy_id::kSlime;
  member.invisible = true;
  hidden.members.push_back(member);
  db.troops.push_back(std::move(hidden));

  lcf::Troop large;
  large.id = kLargeTroopId;
  for (std::int32_t id = 1; id <= 8; ++id) {
    lcf::TroopMember placed;
    placed.id = id;
    // Cycles through the enemies: members 1 to 8 get 1, 2, 3, 1, 2, 3, 1, 2.
    placed.enemy_id = (id - 1) % 3 + 1;
    placed.x = 30 * id;
    placed.y = 80 + 10 * (id % 4);
    large.members.push_back(placed);
  }
  db.troops.push_back(std::move(large));
}

void add_animations(lcf::Database& db) {
  lcf::Animation cued = animation(battle_animation_id::kCued, 4);
  cued.timings.push_back(timing(1));
  cued.timings.back().se.name = "Hit";
  cued.timings.push_back(timing(2));
  // Both flash_scope and screen_shake use 1 for the target and 2 for the screen, so the cue on
  // frame 4 pairs a target shake with a screen flash.
  cued.timings.back().flash_scope = 1;
  cued.timings.back().flash_red = 31;
  cued.timings.back().flash_green = 0;
  cued.timings.back().flash_blue = 0;
  cued.timings.back().flash_power = 31;
  cued.timings.push_back(timing(3));
  cued.timings.back().screen_shake = 2;
  cued.timings.push_back(timing(4));
  cued.timings.back().screen_shake = 1;
  cued.timings.back().flash_scope = 2;
  db.animations.push_back(std::move(cued));
  db.animations.push_back(animation(battle_animation_id::kLong, 10));
}

}  // namespace

// Ids must lie in 1..count. {1, 3} with a count of 3 sets indexes 0 and 2; an id of 0 would turn
// into the largest size_t value, and a repeated id just sets its flag again.
lcf::FlagSet flags_of(std::size_t count, std::initializer_list<std::int32_t> ids) {
  lcf::FlagSet made(count);
  for (const std::int32_t id : ids) made.set(static_cast<std::size_t>(id - 1), true);
  return made;
}

namespace {

lcf::Database build_battle_database() {
  lcf::Database db = state_game_database();
  add_states(db);
  db.attributes.push_back(attribute(battle_attribute_id::kSlash, 0, {150, 100, 100, 50, -50}));
  db.attributes.push_back(attribute(battle_attribute_id::kFire, 1, {200, 150, 100, 50, -100}));
  add_items(db);
  add_skills(db);
  add_enemies(db);
  add_troops(db);
  add_animations(db);
  db.commonevents.push_back({});
  db.commonevents.back().id = kHookCommonEvent;
  db.commonevents.back().name = "Hook";
  // Alex holds the sword and knows the damaging skills; Brenda the healing
  // ones; Cleo fights with two weapons.
  db.actors[0].initial_equipment.weapon_id = battle_item_id::kSword;
  db.actors[1].initial_equipment.armor_id = battle_item_id::kRobe;
  db.actors[2].two_weapon = true;
  db.actors[2].initial_equipment.weapon_id = battle_item_id::kSword;
  // With two_weapon the shield slot carries the second weapon.
  db.actors[2].initial_equipment.shield_id = battle_item_id::kWhip;
  // The copy takes over two_weapon and both equipment slots, which is why these are reset before
  // the whip is equipped. Index 3 is the copy only while the base holds exactly three actors.
  db.actors.push_back(db.actors[2]);
  db.actors[3].id = 4;
  db.actors[3].name = "Dana";
  db.actors[3].two_weapon = false;
  db.actors[3].initial_equipment = {};
  db.actors[3].initial_equipment.weapon_id = battle_item_id::kWhip;
  // The learning entry reuses the skill id as its own id, so Alex gets entries 1, 2 and 9 at level
  // 1.
  for (const std::int32_t id : {battle_skill_id::kFire, battle_skill_id::kQuake, battle_skill_id::kHex})
    db.actors[0].skills.push_back({.id = id, .level = 1, .skill_id = id});
  for (const std::int32_t id : {battle_skill_id::kHeal, battle_skill_id::kHealAll, battle_skill_id::kRaise})
    db.actors[1].skills.push_back({.id = id, .level = 1, .skill_id = id});
  return db;
}

}  // namespace

// Built once: a copy costs less than the building, and the fuzzer and the
// benchmarks start a battle game for every run.
lcf::Database battle_database() {
  // Initialized on the first call, once even if several threads arrive together. It is const, and
  // the return makes a copy, so each caller receives its own Database.
  static const lcf::Database built = build_battle_database();
  return built;
}

}  // namespace corvalen::test
