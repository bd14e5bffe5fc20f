// Equipment changes and the states that armour brings, and the actor's
// states and HP outside battle.
#include <algorithm>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::runtime {

namespace {

// Armour (not a weapon) whose states are imposed on its wearer.
const lcf::Item* state_armor(const lcf::Database& db, std::int32_t item_id) {
  const lcf::Item* item = find_record(db.items, item_id);
  return item != nullptr && item->type >= 2 && item->type <= 5 && item->reverse_state_effect ? item : nullptr;
}

// Calls `visit(state id)` for each state of the item's set that the
// database has.
template <typename Visit>
void for_each_armor_state(const lcf::Item& item, const lcf::Database& db, Visit visit) {
  // The item's set can be longer than the state table, so flags beyond the table are ignored. Bit
  // 0 stands for state 1.
  const std::size_t count = std::min(item.state_set.size(), db.states.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (item.state_set.get(index)) visit(static_cast<std::int32_t>(index + 1));
  }
}

}  // namespace

// Returns the id of the item that was in the slot, 0 if it was empty, or -1 for a slot that
// doesn't exist, in which case nothing changes. An unknown item id empties the slot. The caller
// decides what becomes of the old item and whether the new one is allowed.
std::int32_t GameActor::set_equipment(std::int32_t slot, std::int32_t item_id, const lcf::Database& db,
                                      const EngineLimits& limits, std::int32_t flags) {
  if (slot < 1 || static_cast<std::size_t>(slot) > saved.equipped.size()) return -1;
  std::int16_t& held = saved.equipped[static_cast<std::size_t>(slot - 1)];
  // Copied because `held` is a reference into the equipment and is overwritten next.
  const std::int32_t old = held;
  // The slot changes before any state does. cure_state asks equipment_states which states the worn
  // armour keeps, and the old piece would still be listed there if it were in its slot.
  held = find_record(db.items, item_id) != nullptr ? static_cast<std::int16_t>(item_id) : 0;
  if (has_engine_flags(flags, engine_flags::kRpg2003)) {
    // The old armour's states go first and the new one's come second, so a state that both pieces
    // bring is still held at the end.
    if (const lcf::Item* armor = state_armor(db, old)) {
      for_each_armor_state(*armor, db, [&](std::int32_t id) { cure_state(id, db, limits, flags); });
    }
    if (const lcf::Item* armor = state_armor(db, held)) {
      for_each_armor_state(*armor, db, [&](std::int32_t id) { inflict_state(id, false, db, flags); });
    }
  }
  return old;
}

// Slot index 0 holds the weapon and is passed over; indexes 1 to 4 are looked at. `in_battle` is
// passed on as the `forced` argument of inflict_state.
void GameActor::apply_armor_states(bool in_battle, const lcf::Database& db, std::int32_t flags) {
  if (!has_engine_flags(flags, engine_flags::kRpg2003)) return;
  const std::size_t slots = std::min<std::size_t>(saved.equipped.size(), 5);
  for (std::size_t slot = 1; slot < slots; ++slot) {
    if (const lcf::Item* armor = state_armor(db, saved.equipped[slot])) {
      for_each_armor_state(*armor, db, [&](std::int32_t id) { inflict_state(id, in_battle, db, flags); });
    }
  }
}

// Reads one flag of the item: by actor id normally, by class in 2003 mode when equipment_setting
// is 1. An unknown item is refused.
bool GameActor::is_item_allowed(std::int32_t item_id, const lcf::Database& db, std::int32_t flags) const {
  const lcf::Item* item = find_record(db.items, item_id);
  if (item == nullptr) return false;
  const lcf::FlagSet* set = &item->actor_set;
  std::size_t index = saved.id < 1 ? 0 : static_cast<std::size_t>(saved.id - 1);
  if (has_engine_flags(flags, engine_flags::kRpg2003) && db.system.equipment_setting == 1) {
    std::int32_t class_id = saved.class_id;
    // A negative class id means the actor still has the class given in the database, while 0 or
    // more is a choice stored in the save data.
    if (class_id < 0) {
      const lcf::Actor* actor = find_record(db.actors, saved.id);
      class_id = actor == nullptr ? 0 : actor->class_id;
    }
    set = &item->class_set;
    index = find_record(db.classes, class_id) != nullptr ? static_cast<std::size_t>(class_id - 1) : 0;
  }
  // A set too short to have a flag for this index allows the item, so an empty set allows
  // everyone.
  return index >= set->size() || set->get(index);
}

// The result is indexed by state id minus 1 and is only as long as the highest id found, so an
// absent entry means the state isn't kept. It is built anew from the worn equipment at each call
// and needs no updating when a piece changes.
KeptStates GameActor::equipment_states(const lcf::Database& db, std::int32_t flags) const {
  KeptStates kept;
  if (!has_engine_flags(flags, engine_flags::kRpg2003)) return kept;
  const std::size_t slots = std::min<std::size_t>(saved.equipped.size(), 5);
  for (std::size_t slot = 1; slot < slots; ++slot) {
    const lcf::Item* armor = state_armor(db, saved.equipped[slot]);
    // Each armour slot keeps only its own type: a second weapon is skipped.
    if (armor == nullptr || armor->type != static_cast<std::int32_t>(slot + 1)) continue;
    for_each_armor_state(*armor, db, [&](std::int32_t id) {
      // Grows the list before the write below. A smaller id found later leaves the size alone, so
      // earlier marks survive.
      if (kept.size() < static_cast<std::size_t>(id)) kept.resize(static_cast<std::size_t>(id), false);
      kept[static_cast<std::size_t>(id - 1)] = true;
    });
  }
  return kept;
}

// Returns false, with nothing else touched, when the list doesn't take the state. Death also ends
// what the actor was doing in battle: charging, defending, attribute shifts and parameter
// modifiers are reset and HP drops to 0, so that HP and state agree.
bool GameActor::inflict_state(std::int32_t state_id, bool forced, const lcf::Database& db, std::int32_t flags) {
  if (!add_state_to_list(state_id, saved.status, equipment_states(db, flags), forced, db.states)) return false;
  if (state_id == kDeathState) {
    battler.charging = false;
    battler.defending = false;
    battler.attribute_shifts.clear();
    battler.attack_modifier = battler.defense_modifier = battler.spirit_modifier = battler.agility_modifier = 0;
    saved.current_hp = 0;
  }
  // Checked after the state was added, so a new state that restricts actions breaks off a charge
  // at once.
  if (state_restriction(saved.status, db.states) != 0) battler.charging = false;
  return true;
}

bool GameActor::cure_state(std::int32_t state_id, const lcf::Database& db, const EngineLimits& limits,
                           std::int32_t flags) {
  // Read before the removal, since afterwards there is no telling whether this call lifted death.
  const bool was_dead = holds_state(saved.status, kDeathState);
  if (!remove_state_from_list(state_id, saved.status, equipment_states(db, flags), db.states)) return false;
  if (was_dead && !holds_state(saved.status, kDeathState)) {
    // A revived actor starts with 1 HP, on which apply_item and apply_skill rely when they take 1
    // off their heal. With a maximum of 0 or less it gets that maximum instead.
    saved.current_hp = std::min(1, calc_max_hp(true, db, limits, flags));
  }
  return true;
}

// Healing and damage that can't kill: 10 HP with a change of -50 ends at 1. A dead actor is left
// as it is, so revival has to go through cure_state first.
void GameActor::change_hp_nonlethal(std::int32_t delta, const lcf::Database& db, const EngineLimits& limits,
                                    std::int32_t flags) {
  if (saved.current_hp <= 0 || holds_state(saved.status, kDeathState)) return;
  const std::int32_t max_hp = calc_max_hp(true, db, limits, flags);
  // The cap is applied after the floor of 1, so a maximum of 0 or less wins. HP then ends at 0 or
  // below, and the next line inflicts death to match.
  saved.current_hp = std::min(std::max(lcf::saturating_add(saved.current_hp, delta), 1), max_hp);
  if (max_hp <= 0) inflict_state(kDeathState, true, db, flags);
}

// Spirit as it counts in battle: the calculated value together with the battle modifier, the
// parameter limit and the held states that affect spirit. apply_skill uses it for the caster,
// outside battle too.
std::int32_t GameActor::battle_spirit(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const {
  return battle_parameter_value(calc_spirit(0, true, true, db, limits), battler.spirit_modifier,
                                resolve_limit(LimitKind::BattleParameter, limits, db.system, flags), saved.status,
                                db.states, &lcf::State::affect_spirit);
}

}  // namespace corvalen::runtime
