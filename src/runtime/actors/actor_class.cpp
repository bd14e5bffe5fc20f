// Class changes and the repair of an actor's equipment, class, skills,
// states and level.
#include <algorithm>
#include <array>

#include "lcf/database/database.hpp"
#include "runtime/actors/exp_curve.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/messages/battle_texts.hpp"
#include "runtime/messages/game_message.hpp"

namespace corvalen::runtime {

namespace {

// Slots are numbered 1 to 5 for set_equipment, while saved.equipped is indexed from 0.
constexpr std::int32_t kEquipmentSlots = 5;

// Max HP, max SP, attack, defense, spirit, agility.
using Parameters = std::array<std::int32_t, 6>;

Parameters parameters_without_equipment(const GameActor& actor, const lcf::Database& db,
                                        const EngineLimits& limits, std::int32_t flags) {
  return {actor.calc_max_hp(true, db, limits, flags), actor.calc_max_sp(true, db, limits),
          actor.calc_attack(0, true, false, db, limits),  actor.calc_defense(0, true, false, db, limits),
          actor.calc_spirit(0, true, false, db, limits),  actor.calc_agility(0, true, false, db, limits)};
}

// Works for a class and for an actor record, which share these field names. The battler animation
// is passed apart because the two callers differ: a class gives its own, an actor record gets 0.
template <typename Source>
void take_class_settings(lcf::SaveActor& saved, const Source& source, std::int32_t battler_animation) {
  saved.super_guard = source.super_guard;
  saved.lock_equipment = source.lock_equipment;
  saved.two_weapon = source.two_weapon;
  saved.auto_battle = source.auto_battle;
  saved.battler_animation = battler_animation;
  saved.battle_commands = source.battle_commands;
}

}  // namespace

// Takes off the equipment, notes the old values, resets the actor to level 1 without bonuses,
// installs the class, then sets the level and fits the bonuses. parameter_mode 0 keeps the old
// parameters, 1 halves them, 2 takes the new level 1 values, and 3 leaves the new curve without
// bonuses. Returns the ids taken off, so the caller can decide where they go.
std::vector<std::int32_t> GameActor::change_class(std::int32_t class_id, std::int32_t level,
                                                  std::int32_t skill_mode, std::int32_t parameter_mode,
                                                  const ActorMessages& messages, const lcf::Database& db,
                                                  const EngineLimits& limits, std::int32_t flags) {
  const lcf::Class* job = find_record(db.classes, class_id);
  // An unknown positive id changes nothing. An id of 0 goes on without a class and takes the
  // settings from the actor's record.
  if (class_id > 0 && job == nullptr) return {};
  std::vector<std::int32_t> taken_off;
  for (std::int32_t slot = 1; slot <= kEquipmentSlots; ++slot) {
    if (const std::int32_t old = set_equipment(slot, 0, db, limits, flags); old > 0) taken_off.push_back(old);
  }
  const std::int32_t old_level = saved.level;
  const std::int32_t old_hp = saved.current_hp;
  const std::int32_t old_sp = saved.current_sp;
  // Measured before the reset below, which wipes the level and the bonuses these values come from.
  const Parameters before = parameters_without_equipment(*this, db, limits, flags);

  // Level and bonuses are reset before the targets are chosen, because mode 2 reads the parameters
  // at exactly this point, as bare level 1 values.
  saved.level = 1;
  saved.hp_mod = saved.sp_mod = saved.attack_mod = saved.defense_mod = saved.spirit_mod = saved.agility_mod = 0;
  saved.class_id = class_id;
  saved.changed_battle_commands = true;
  if (job != nullptr) {
    take_class_settings(saved, *job, job->battler_animation);
  } else if (const lcf::Actor* actor = find_record(db.actors, saved.id)) {
    take_class_settings(saved, *actor, 0);
  }
  // Runs once the new class id is in place and before the threshold and highest_exp are read
  // below.
  build_exp_table(db, limits, flags);

  Parameters targets = before;
  if (parameter_mode == 1) {
    // Integer division rounds down: an attack of 75 becomes 37.
    for (std::int32_t& target : targets) target /= 2;
  } else if (parameter_mode == 2) {
    targets = parameters_without_equipment(*this, db, limits, flags);
  }

  const std::int32_t top = max_level(db, limits, flags);
  saved.level = std::clamp(level, 1, top);
  saved.current_hp = std::clamp(saved.current_hp, 0, calc_max_hp(true, db, limits, flags));
  saved.current_sp = std::clamp(saved.current_sp, 0, calc_max_sp(true, db, limits));
  // A level-up line needs both a place to go and the terms, and a requested level of at least 2.
  // With skill_mode 0 it also needs a rise, so going from 10 to 5 stays silent.
  if (level >= 2 && messages.lines != nullptr && messages.terms != nullptr && (skill_mode != 0 || level > old_level)) {
    push_plain_message_line(*messages.lines, format_level_up_message(*messages.terms, name(db), level));
  }
  saved.exp = std::clamp(threshold(saved.level, top), 0, std::max(highest_exp(db, limits, flags), 0));

  // Runs after the new level is set, since each bonus is the gap between the target and the curve
  // at that level.
  if (parameter_mode != 3) {
    set_max_hp(targets[0], db, limits, flags);
    set_max_sp(targets[1], db, limits);
    const std::int64_t limit = resolve_limit(LimitKind::BaseParameter, limits, db.system, flags);
    const auto adjust = [&](std::int32_t& bonus, std::int32_t target, std::int32_t current) {
      // With a target of 80, a current value of 50 and a bonus of 0, the bonus becomes 30 and the
      // parameter reads 80 again. The 64-bit sum cannot overflow before it is clamped.
      const std::int64_t wanted = std::int64_t{target} - current + bonus;
      bonus = static_cast<std::int32_t>(std::clamp(wanted, -limit, limit));
    };
    adjust(saved.attack_mod, targets[2], calc_attack(0, true, true, db, limits));
    adjust(saved.defense_mod, targets[3], calc_defense(0, true, true, db, limits));
    adjust(saved.spirit_mod, targets[4], calc_spirit(0, true, true, db, limits));
    adjust(saved.agility_mod, targets[5], calc_agility(0, true, true, db, limits));
  }
  // Goes back to the old points, since the steps above may have cut them to a passing lower
  // maximum. 400 HP with a new maximum of 250 ends at 250, while 100 stays 100.
  saved.current_hp = std::clamp(old_hp, 0, calc_max_hp(true, db, limits, flags));
  saved.current_sp = std::clamp(old_sp, 0, calc_max_sp(true, db, limits));

  // Mode 1 forgets everything before learning, mode 2 adds to the known skills, and other modes
  // leave the list alone.
  if (skill_mode == 1) saved.skills.clear();
  if (skill_mode == 1 || skill_mode == 2) learn_level_skills(1, level, messages, db);
  return taken_off;
}

// Brings saved data back in line with the database. The list is padded first so that each of the
// five slots can be indexed, and the level comes last, after a possible class change.
void GameActor::normalize_equipment(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) {
  if (saved.equipped.size() < kEquipmentSlots) saved.equipped.resize(kEquipmentSlots, 0);
  for (std::int32_t slot = 1; slot <= kEquipmentSlots; ++slot) {
    const std::int32_t id = saved.equipped[static_cast<std::size_t>(slot - 1)];
    if (id == 0) continue;
    const lcf::Item* item = find_record(db.items, id);
    // A slot's number is also the item type it takes, except that slot 2 takes a second weapon,
    // type 1, for an actor with two weapons.
    const std::int32_t slot_type = slot == 2 && saved.two_weapon ? 1 : slot;
    if (item == nullptr || item->type != slot_type || !is_item_allowed(id, db, flags)) {
      set_equipment(slot, 0, db, limits, flags);
    }
  }
  if (saved.class_id > 0 && static_cast<std::uint64_t>(saved.class_id) > db.classes.size()) {
    // Drops a class past the end of the database. Both modes are 0 and the messages are empty, so
    // skills stay, the old parameters are the targets and no line is shown.
    change_class(0, saved.level, 0, 0, {}, db, limits, flags);
  }
  std::erase_if(saved.skills,
                [&](std::int16_t id) { return id <= 0 || static_cast<std::size_t>(id) > db.skills.size(); });
  // Only shortens the list; readers have to cope with one shorter than the database.
  if (saved.status.size() > db.states.size()) saved.status.resize(db.states.size());
  const std::int32_t top = max_level(db, limits, flags);
  if (saved.level < 0 || saved.level > top) {
    // With a top level of 50, level -3 becomes 1 and level 60 becomes 50. The points are then cut
    // to the new maximum but not raised.
    saved.level = saved.level < 0 ? 1 : top;
    saved.current_hp = std::clamp(saved.current_hp, 0, calc_max_hp(true, db, limits, flags));
    saved.current_sp = std::clamp(saved.current_sp, 0, calc_max_sp(true, db, limits));
  }
}

}  // namespace corvalen::runtime
