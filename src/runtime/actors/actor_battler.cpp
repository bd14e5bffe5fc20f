// The actor's battle answers that come from its record and its equipment.
#include <algorithm>
#include <optional>
#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/actors/weapon_choice.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::runtime {

namespace {

// Calls `visit(item)` for each worn shield, armour, helmet or accessory.
template <typename Visit>
void for_each_armor(const GameActor& actor, const lcf::Database& db, Visit visit) {
  for (const std::int16_t item_id : actor.saved.equipped) {
    const lcf::Item* item = find_record(db.items, item_id);
    // Type 1 is a weapon, so 2 to 5 leaves the armour kinds. An id without a record is skipped.
    if (item != nullptr && item->type >= 2 && item->type <= 5) visit(*item);
  }
}

// The weapons' flag when the actor holds a weapon, else its own.
bool weapon_flag(const GameActor& actor, std::uint8_t weapon, const lcf::Database& db, bool lcf::Item::*item_flag,
                 bool lcf::Actor::*actor_flag) {
  // The actor's own flag counts only when both hands are without a weapon. If a weapon is held but
  // `weapon` selects none, the loop below visits nothing and the answer is false, not the actor's
  // flag.
  if (actor.first_weapon(db) == nullptr && actor.second_weapon(db) == nullptr) {
    const lcf::Actor* record = find_record(db.actors, actor.saved.id);
    return record != nullptr && record->*actor_flag;
  }
  bool found = false;
  for_each_chosen_weapon(actor, weapon, db, [&](const lcf::Item& item) { found = found || item.*item_flag; });
  return found;
}

}  // namespace

bool GameActor::wears_armor_with(bool lcf::Item::*flag, const lcf::Database& db) const {
  bool found = false;
  for_each_armor(*this, db, [&](const lcf::Item& item) { found = found || item.*flag; });
  return found;
}

std::int32_t GameActor::max_hp_limit(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const {
  return resolve_limit(LimitKind::ActorMaxHp, limits, db.system, flags);
}

// Takes no engine flags and passes 0, as calc_max_sp does, so both use the same limit.
std::int32_t GameActor::max_sp_limit(const lcf::Database& db, const EngineLimits& limits) const {
  return resolve_limit(LimitKind::ActorMaxSp, limits, db.system, 0);
}

// The best chosen weapon decides: with hit values 70 and 85 the rate is 85. The optional tells "no
// weapon visited" apart from a weapon whose hit value is 0.
std::int32_t GameActor::hit_rate(std::uint8_t weapon, const lcf::Database& db) const {
  std::optional<std::int32_t> best;
  for_each_chosen_weapon(*this, weapon, db,
                         [&](const lcf::Item& item) { best = std::max(best.value_or(item.hit), item.hit); });
  if (best) return *best;
  const lcf::Actor* record = find_record(db.actors, saved.id);
  // -1 marks an unarmed rate that is not set. It gives 90, as does an actor without a record.
  return record == nullptr || record->cext_unarmed_hit == -1 ? 90 : record->cext_unarmed_hit;
}

// Adds the actor's own chance, stored as one in N, to the best weapon bonus, stored in percent.
// With N = 30 and weapons of 10 and 20 the result is 1/30 + 0.20, about 0.233. The sum is a
// fraction and is not capped here.
float GameActor::critical_chance(std::uint8_t weapon, const lcf::Database& db) const {
  const lcf::Actor* record = find_record(db.actors, saved.id);
  float chance = 0;
  // The test for a positive chance also keeps the division below from dividing by zero.
  if (record != nullptr && record->critical_hit && record->critical_hit_chance > 0) {
    chance = 1.0F / static_cast<float>(record->critical_hit_chance);
  }
  // Starting at 0 means that a negative weapon value does not lower the chance.
  float bonus = 0;
  for_each_chosen_weapon(*this, weapon, db, [&](const lcf::Item& item) {
    bonus = std::max(bonus, static_cast<float>(item.critical_hit));
  });
  return chance + bonus / 100.0F;
}

bool GameActor::attacks_all(std::uint8_t weapon, const lcf::Database& db) const {
  return weapon_flag(*this, weapon, db, &lcf::Item::attack_all, &lcf::Actor::cext_attack_all);
}

bool GameActor::ignores_evasion(std::uint8_t weapon, const lcf::Database& db) const {
  return weapon_flag(*this, weapon, db, &lcf::Item::ignore_evasion, &lcf::Actor::cext_ignore_evasion);
}

bool GameActor::prevents_critical(const lcf::Database& db) const {
  const lcf::Actor* record = find_record(db.actors, saved.id);
  // Either source is enough, and the equipment is searched only when the record does not settle
  // it.
  return (record != nullptr && record->cext_prevent_critical) || wears_armor_with(&lcf::Item::prevent_critical, db);
}

bool GameActor::raises_evasion(const lcf::Database& db) const {
  const lcf::Actor* record = find_record(db.actors, saved.id);
  return (record != nullptr && record->cext_raise_evasion) || wears_armor_with(&lcf::Item::raise_evasion, db);
}

AttributeSetRefs GameActor::attack_attribute_sets(std::uint8_t weapon, const lcf::Database& db) const {
  AttributeSetRefs sets;
  for_each_chosen_weapon(*this, weapon, db, [&](const lcf::Item& item) { sets.add(item.attribute_set); });
  // The unarmed set stands in only when no weapon added a set; it is not mixed with weapon sets.
  if (sets.count == 0) {
    if (const lcf::Actor* record = find_record(db.actors, saved.id)) sets.add(record->cext_unarmed_attribute_set);
  }
  return sets;
}

// Gives one entry for each weapon visited, in that order and with repeats kept, so two weapons
// with animation 4 give {4, 4}. The unarmed animation is used only when there is none, and without
// a record the list stays empty.
std::vector<std::int32_t> GameActor::attack_animations(std::uint8_t weapon, const lcf::Database& db) const {
  std::vector<std::int32_t> animations;
  for_each_chosen_weapon(*this, weapon, db, [&](const lcf::Item& item) { animations.push_back(item.animation_id); });
  if (animations.empty()) {
    if (const lcf::Actor* record = find_record(db.actors, saved.id)) animations.push_back(record->unarmed_animation);
  }
  return animations;
}

// Everything in the battle data returns to its defaults except battle_value, which has to be
// copied out first because the assignment overwrites it.
void GameActor::reset_battler() {
  const std::int32_t gauge = battler.battle_value;
  battler = BattlerData{};
  battler.battle_value = gauge;
}

}  // namespace corvalen::runtime
