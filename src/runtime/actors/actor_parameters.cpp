// The parameters, weapons, battle commands and graphic overrides of an
// actor.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/actors/weapon_choice.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/battler_records/state_list.hpp"

namespace corvalen::runtime {

namespace {

using Curve = std::vector<std::int16_t> lcf::Parameters::*;
using Points = std::int32_t lcf::Item::*;

constexpr std::int32_t kWeapon = 1;

// The curve's value at the level: the class's when the class id names one,
// else the actor's own; 0 below level 1 or past the curve.
std::int32_t curve_value(const GameActor& actor, Curve curve, const lcf::Database& db) {
  const std::int32_t level = actor.saved.level;
  if (level < 1) return 0;
  const lcf::Parameters* parameters = nullptr;
  // A class that is found replaces the actor's curves entirely: a class curve too short for the
  // level gives 0 and does not fall back to the actor's.
  if (const lcf::Class* job = find_record(db.classes, actor.saved.class_id)) {
    parameters = &job->parameters;
  } else if (const lcf::Actor* record = find_record(db.actors, actor.saved.id)) {
    parameters = &record->parameters;
  }
  if (parameters == nullptr) return 0;
  const std::vector<std::int16_t>& values = parameters->*curve;
  // Level 1 reads entry 0.
  const auto index = static_cast<std::size_t>(level - 1);
  return index < values.size() ? values[index] : 0;
}

// Shared by attack, defense, spirit and agility: the curve's value, then the bonus, then the
// equipment, then the range 1 to the limit. A curve value of 50, a bonus of 10, a sword of 15 and
// a shield of -5 give 70.
std::int32_t calc_parameter(const GameActor& actor, Curve curve, std::int32_t bonus, Points points,
                            std::uint8_t weapon, bool include_bonus, bool include_equipment, const lcf::Database& db,
                            const EngineLimits& limits) {
  std::int32_t value = curve_value(actor, curve, db);
  // The sums saturate, so an extreme bonus stops at the end of the integer range instead of
  // changing sign before the final clamp.
  if (include_bonus) value = lcf::saturating_add(value, bonus);
  if (include_equipment) {
    const std::vector<std::int16_t>& equipped = actor.saved.equipped;
    for (std::size_t slot = 0; slot < equipped.size(); ++slot) {
      const lcf::Item* item = find_record(db.items, equipped[slot]);
      if (item == nullptr || item->type < 1 || item->type > 5) continue;
      // Weapon 0 counts every worn weapon, while 1 or 2 counts only the weapon in that slot.
      // Armour counts in each case: with weapon 1, a sword at index 1 is left out but a helmet is
      // not.
      const bool counts = weapon == 0 || item->type != kWeapon || slot + 1 == weapon;
      if (counts) value = lcf::saturating_add(value, item->*points);
    }
  }
  if (value < 1) return 1;
  return std::min(value, resolve_limit(LimitKind::BaseParameter, limits, db.system, 0));
}

// Gives null for a missing slot, an id without a record and an item that is no weapon, so a shield
// in the second slot does not pass as a weapon.
const lcf::Item* weapon_in_slot(const GameActor& actor, std::size_t slot, const lcf::Database& db) {
  if (slot >= actor.saved.equipped.size()) return nullptr;
  const lcf::Item* item = find_record(db.items, actor.saved.equipped[slot]);
  return item != nullptr && item->type == kWeapon ? item : nullptr;
}

std::int32_t max_points(const GameActor& actor, Curve curve, std::int32_t bonus, bool include_bonus,
                        const lcf::Database& db) {
  std::int32_t value = curve_value(actor, curve, db);
  // This sum wraps, unlike those in calc_parameter. A total past the largest integer turns
  // negative, and the callers then return their lowest value: 1 for HP, 0 for SP.
  return include_bonus ? lcf::wrapping_add(value, bonus) : value;
}

}  // namespace

// Equipment plays no part in the maximum. The result is at least 1, even for an actor without any
// curve.
std::int32_t GameActor::calc_max_hp(bool include_bonus, const lcf::Database& db, const EngineLimits& limits,
                                    std::int32_t flags) const {
  const std::int32_t value = max_points(*this, &lcf::Parameters::maxhp, saved.hp_mod, include_bonus, db);
  if (value <= 0) return 1;
  return std::min(value, resolve_limit(LimitKind::ActorMaxHp, limits, db.system, flags));
}

std::int32_t GameActor::calc_max_sp(bool include_bonus, const lcf::Database& db, const EngineLimits& limits) const {
  const std::int32_t value = max_points(*this, &lcf::Parameters::maxsp, saved.sp_mod, include_bonus, db);
  // Unlike HP, a maximum of 0 is valid for SP and passes through.
  if (value < 0) return 0;
  // The SP limit is the same in every engine.
  return std::min(value, resolve_limit(LimitKind::ActorMaxSp, limits, db.system, 0));
}

std::int32_t GameActor::calc_attack(std::uint8_t weapon, bool include_bonus, bool include_equipment,
                                    const lcf::Database& db, const EngineLimits& limits) const {
  return calc_parameter(*this, &lcf::Parameters::attack, saved.attack_mod, &lcf::Item::atk_points1, weapon,
                        include_bonus, include_equipment, db, limits);
}

std::int32_t GameActor::calc_defense(std::uint8_t weapon, bool include_bonus, bool include_equipment,
                                     const lcf::Database& db, const EngineLimits& limits) const {
  return calc_parameter(*this, &lcf::Parameters::defense, saved.defense_mod, &lcf::Item::def_points1, weapon,
                        include_bonus, include_equipment, db, limits);
}

std::int32_t GameActor::calc_spirit(std::uint8_t weapon, bool include_bonus, bool include_equipment,
                                    const lcf::Database& db, const EngineLimits& limits) const {
  return calc_parameter(*this, &lcf::Parameters::spirit, saved.spirit_mod, &lcf::Item::spi_points1, weapon,
                        include_bonus, include_equipment, db, limits);
}

std::int32_t GameActor::calc_agility(std::uint8_t weapon, bool include_bonus, bool include_equipment,
                                     const lcf::Database& db, const EngineLimits& limits) const {
  return calc_parameter(*this, &lcf::Parameters::agility, saved.agility_mod, &lcf::Item::agi_points1, weapon,
                        include_bonus, include_equipment, db, limits);
}

// Reaches the wanted maximum by changing only the bonus, since the curve belongs to the database.
// Returns the current HP after the change, not the new maximum.
std::int32_t GameActor::set_max_hp(std::int32_t value, const lcf::Database& db, const EngineLimits& limits,
                                   std::int32_t flags) {
  const std::int32_t limit = resolve_limit(LimitKind::ActorMaxHp, limits, db.system, flags);
  // With a maximum of 200 that includes a bonus of 20, asking for 250 gives 250 - 200 + 20 = 70,
  // and 180 + 70 is the wanted 250. The 64-bit sum leaves room for extreme values.
  const std::int64_t bonus = std::int64_t{value} - calc_max_hp(true, db, limits, flags) + saved.hp_mod;
  saved.hp_mod = static_cast<std::int32_t>(std::clamp<std::int64_t>(bonus, -std::int64_t{limit}, limit));
  // A lower maximum cuts the current HP, but a higher one does not refill it.
  saved.current_hp = std::clamp(saved.current_hp, 0, calc_max_hp(true, db, limits, flags));
  return saved.current_hp;
}

// Works as set_max_hp does, with a lowest maximum of 0: asking for 0 can leave the actor without
// SP, where HP would stop at 1.
std::int32_t GameActor::set_max_sp(std::int32_t value, const lcf::Database& db, const EngineLimits& limits) {
  const std::int32_t limit = resolve_limit(LimitKind::ActorMaxSp, limits, db.system, 0);
  const std::int64_t bonus = std::int64_t{value} - calc_max_sp(true, db, limits) + saved.sp_mod;
  saved.sp_mod = static_cast<std::int32_t>(std::clamp<std::int64_t>(bonus, -std::int64_t{limit}, limit));
  saved.current_sp = std::clamp(saved.current_sp, 0, calc_max_sp(true, db, limits));
  return saved.current_sp;
}

std::int32_t damage_limit(const EngineLimits& limits, const lcf::Database& db, std::int32_t flags) {
  return resolve_limit(LimitKind::Damage, limits, db.system, flags);
}

const lcf::Item* GameActor::first_weapon(const lcf::Database& db) const { return weapon_in_slot(*this, 0, db); }

const lcf::Item* GameActor::second_weapon(const lcf::Database& db) const { return weapon_in_slot(*this, 1, db); }

std::vector<const lcf::Item*> GameActor::chosen_weapons(std::uint8_t weapon, const lcf::Database& db) const {
  std::vector<const lcf::Item*> weapons;
  for_each_chosen_weapon(*this, weapon, db, [&](const lcf::Item& item) { weapons.push_back(&item); });
  return weapons;
}

// Takes the best of the selected weapons, not their sum: two weapons with 2 and 3 attacks give 3.
// An actor without any weapon has 2 with cext_dual_attack, else 1.
std::int32_t GameActor::attacks_per_action(std::uint8_t weapon, const lcf::Database& db, std::int32_t flags) const {
  const lcf::Actor* actor = find_record(db.actors, saved.id);
  if (first_weapon(db) == nullptr && second_weapon(db) == nullptr) {
    return actor != nullptr && actor->cext_dual_attack ? 2 : 1;
  }
  // The attack counts stored per actor apply only with the RPG 2003 flag and a known actor;
  // otherwise dual_attack alone decides between 1 and 2.
  const bool per_actor = has_engine_flags(flags, engine_flags::kRpg2003) && actor != nullptr;
  std::int32_t hits = 1;
  for (std::size_t slot = 0; slot < saved.equipped.size(); ++slot) {
    if (!weapon_choice_uses_slot(weapon, slot)) continue;
    const lcf::Item* item = weapon_in_slot(*this, slot, db);
    if (item == nullptr) continue;
    // Actor 1 uses entry 0. An id of 0 would turn into a huge index, which the size test below
    // rejects.
    const auto entry = static_cast<std::size_t>(saved.id - 1);
    std::int32_t value = item->dual_attack ? 2 : 1;
    if (per_actor && entry < item->animation_data.size()) {
      // The stored number counts the extra attacks: 2 means three hits, or six with dual_attack.
      // The 64-bit sum and the saturating cast keep large values from overflowing.
      const std::int64_t attacks = std::int64_t{item->animation_data[entry].attacks} + 1;
      value = lcf::saturating_cast<std::int32_t>(item->dual_attack ? attacks * 2 : attacks);
    }
    hits = std::max(hits, value);
  }
  return hits;
}

bool GameActor::is_equipment_locked(bool check_states, const lcf::Database& db) const {
  if (saved.lock_equipment) return true;
  if (!check_states) return false;
  // The saved list may be shorter or longer than the database's, so only states present in both
  // are read.
  const std::size_t count = std::min(saved.status.size(), db.states.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (saved.status[index] > 0 && db.states[index].cursed) return true;
  }
  return false;
}

// The saved list counts only once changed_battle_commands is set; until then the actor's record
// decides. The order is kept, and ids without a command record are skipped, so the result can be
// shorter than the list.
std::vector<const lcf::BattleCommand*> GameActor::battle_commands(const lcf::Database& db) const {
  const std::vector<std::int32_t>* ids = &saved.battle_commands;
  if (!saved.changed_battle_commands) {
    const lcf::Actor* actor = find_record(db.actors, saved.id);
    if (actor == nullptr) return {};
    ids = &actor->battle_commands;
  }
  std::vector<const lcf::BattleCommand*> commands;
  for (std::int32_t id : *ids) {
    if (const lcf::BattleCommand* command = find_record(db.battlecommands.commands, id)) commands.push_back(command);
  }
  return commands;
}

// Keeps the list in the form of commands, then 0, then -1 up to seven entries. Adding 5 to {1, 2,
// 0, -1, -1, -1, -1} gives {1, 2, 5, 0, -1, -1, -1}.
void GameActor::change_battle_commands(bool add, std::int32_t command_id, const lcf::Database& db) {
  std::vector<std::int32_t>& list = saved.battle_commands;
  // The first change starts from a copy of the record's list, because setting the flag makes
  // battle_commands() ignore the record from then on.
  if (!saved.changed_battle_commands) {
    if (const lcf::Actor* actor = find_record(db.actors, saved.id)) list = actor->battle_commands;
    saved.changed_battle_commands = true;
  }
  if (add) {
    // An unknown command is not added, but the copy and the flag from above remain.
    if (find_record(db.battlecommands.commands, command_id) == nullptr) return;
    // A command already in the list is not added twice.
    if (std::find(list.begin(), list.end(), command_id) == list.end()) {
      std::vector<std::int32_t> kept;
      // The fillers are dropped first so that the new command goes right behind the real ones and
      // only those count towards the limit.
      std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
                   [](std::int32_t id) { return id != 0 && id != -1; });
      // Six commands and the closing 0 fill the seven entries, so a seventh command is refused.
      if (kept.size() >= 6) return;
      kept.push_back(command_id);
      kept.push_back(0);
      list = std::move(kept);
    }
  } else if (command_id != 0) {
    // Removes the first match only; an id that is not in the list changes nothing but the padding.
    if (const auto place = std::find(list.begin(), list.end(), command_id); place != list.end()) list.erase(place);
  } else {
    // Removing command 0 clears the whole list, leaving 0 and six times -1.
    list = {0};
  }
  list.resize(7, -1);
}

// A choice equal to the actor's record is saved as no override at all: empty name, index 0 and
// transparency 0. Name, index and transparency must all match; if one differs, all three are
// stored.
void GameActor::set_sprite(const std::string& sprite, std::int32_t index, bool transparent, const lcf::Database& db) {
  const lcf::Actor* actor = find_record(db.actors, saved.id);
  if (actor != nullptr && sprite == actor->character_name && index == actor->character_index &&
      transparent == actor->transparent) {
    saved.sprite_name.clear();
    saved.sprite_id = 0;
    saved.transparency = 0;
    return;
  }
  saved.sprite_name = sprite;
  saved.sprite_id = index;
  saved.transparency = transparent ? 3 : 0;
}

// Follows the same rule as set_sprite: the record's own face clears the override, and anything
// else is stored as a name with its index.
void GameActor::set_face(const std::string& face, std::int32_t index, const lcf::Database& db) {
  const lcf::Actor* actor = find_record(db.actors, saved.id);
  if (actor != nullptr && face == actor->face_name && index == actor->face_index) {
    saved.face_name.clear();
    saved.face_id = 0;
    return;
  }
  saved.face_name = face;
  saved.face_id = index;
}

}  // namespace corvalen::runtime
