/*
 * Creates actors from the database, restores them from saved records, and keeps their level, EXP
 * and learned skills in step with each other. The EXP table links these: it has to be built before
 * EXP or level changes, because both look up thresholds in it. change_exp finds the level that
 * fits the new EXP and hands it to change_level, which may adjust the EXP in turn, teaches the
 * skills of the levels gained and writes the messages. Text lookups fall back on the database
 * while the stored text is a marker.
 */
#include "runtime/actors/game_actor.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/exp_curve.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/messages/battle_texts.hpp"
#include "runtime/messages/game_message.hpp"

namespace corvalen::runtime {

namespace {

// In 2000 mode these four flags live in the database alone: actors_to_save clears them and
// load_from_save brings them back through this function.
void copy_battle_flags(lcf::SaveActor& saved, const lcf::Actor& actor) {
  saved.two_weapon = actor.two_weapon;
  saved.lock_equipment = actor.lock_equipment;
  saved.auto_battle = actor.auto_battle;
  saved.super_guard = actor.super_guard;
}

// A stored text, or the database actor's while it is the marker (empty
// when the actor has no record).
std::string_view shown_text(const std::string& stored, std::int32_t actor_id, std::string lcf::Actor::*field,
                            const lcf::Database& db) {
  if (stored != lcf::kSaveActorDatabaseText) return stored;
  const lcf::Actor* actor = find_record(db.actors, actor_id);
  return actor == nullptr ? std::string_view{} : std::string_view{actor->*field};
}

}  // namespace

// An id without a database record gives an actor that has only its id set. The order matters for
// the rest: the EXP table comes before the level, and the level before HP and SP, whose maximums
// are taken at that level.
GameActor GameActor::create(std::int32_t id, const lcf::Database& db, const EngineLimits& limits,
                            std::int32_t flags) {
  GameActor actor;
  actor.saved.id = id;
  const lcf::Actor* record = find_record(db.actors, id);
  if (record == nullptr) return actor;
  copy_battle_flags(actor.saved, *record);
  actor.saved.hp_mod = 0;
  actor.saved.sp_mod = 0;
  actor.build_exp_table(db, limits, flags);
  actor.battler.battle_x = record->battle_x;
  actor.battler.battle_y = record->battle_y;
  // Starting from 0 makes change_level treat the initial level as a rise, so the skills of level 1
  // up to that level are learned. The empty message argument keeps this silent.
  actor.saved.level = 0;
  if (record->initial_level > 0) actor.change_level(record->initial_level, {}, db, limits, flags);
  // change_level only limits HP and SP to their maximum and doesn't fill them, so they are filled
  // here.
  actor.saved.current_hp = std::max(actor.calc_max_hp(true, db, limits, flags), 0);
  actor.saved.current_sp = std::max(actor.calc_max_sp(true, db, limits), 0);
  const lcf::Equipment& start = record->initial_equipment;
  const std::int16_t ids[] = {start.weapon_id, start.shield_id, start.armor_id, start.helmet_id, start.accessory_id};
  for (std::int32_t slot = 1; slot <= 5; ++slot) actor.set_equipment(slot, ids[slot - 1], db, limits, flags);
  actor.saved.status.resize(db.states.size(), 0);
  actor.normalize_equipment(db, limits, flags);
  actor.apply_armor_states(false, db, flags);
  return actor;
}

void GameActor::load_from_save(const lcf::SaveActor& record, const lcf::Database& db, const EngineLimits& limits,
                               std::int32_t flags) {
  // The actor keeps its own id whatever the record says, since the database lookups below go by
  // it.
  const std::int32_t id = saved.id;
  saved = record;
  saved.id = id;
  if (has_engine_flags(flags, engine_flags::kRpg2000)) {
    if (const lcf::Actor* actor = find_record(db.actors, id)) copy_battle_flags(saved, *actor);
  }
  // Rebuilt because the loaded class can have a different curve from the one the table was made
  // with.
  build_exp_table(db, limits, flags);
  normalize_equipment(db, limits, flags);
  apply_armor_states(false, db, flags);
}

std::string_view GameActor::name(const lcf::Database& db) const {
  return shown_text(saved.name, saved.id, &lcf::Actor::name, db);
}

std::string_view GameActor::title(const lcf::Database& db) const {
  return shown_text(saved.title, saved.id, &lcf::Actor::title, db);
}

std::int32_t GameActor::max_level(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) const {
  return actor_max_level(saved.id, db, limits, flags);
}

// Computes straight from the curve without reading the table. `levels` counts levels gained, so 4
// gives the EXP at which level 5 begins.
std::int32_t GameActor::exp_for_level(std::int32_t levels, const lcf::Database& db, const EngineLimits& limits,
                                      std::int32_t flags) const {
  return curve_exp(exp_curve(saved.id, saved.class_id, db), exp_formula(db, flags), levels,
                   highest_exp(db, limits, flags));
}

void GameActor::build_exp_table(const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) {
  // The namespace is needed because the member function hides the free function of the same name.
  runtime::build_exp_table(exp_table, max_level(db, limits, flags), exp_curve(saved.id, saved.class_id, db),
                           exp_formula(db, flags), highest_exp(db, limits, flags));
}

// The EXP at which `level` begins, kept at index level - 1: level 5 reads entry 4. Level 1 begins
// at 0. The result is -1 for levels below 1, above the highest or beyond the table, and callers
// must not take that for an amount.
std::int32_t GameActor::threshold(std::int32_t level, std::int32_t highest_level) const {
  if (level - 1 >= highest_level) return -1;
  if (level == 1) return 0;
  const auto index = static_cast<std::size_t>(level - 1);
  return level >= 1 && index < exp_table.size() ? exp_table[index] : -1;
}

void GameActor::change_exp(std::int32_t value, const ActorMessages& messages, const lcf::Database& db,
                           const EngineLimits& limits, std::int32_t flags) {
  const std::int32_t highest = highest_exp(db, limits, flags);
  const std::int32_t top = max_level(db, limits, flags);
  const std::int32_t wanted = std::clamp(value, 0, std::max(highest, 0));
  std::int32_t level = saved.level;
  if (wanted > saved.exp) {
    while (level + 1 <= top) {
      const auto index = static_cast<std::size_t>(level);
      // The entry at index `level` is where the next level begins. With a table of 0, 20, 50 and
      // 30 EXP wanted at level 1, 20 is passed and 50 stops the climb at level 2. An entry of -1,
      // or one beyond the table, doesn't stop it.
      const std::int32_t entry = level == 0 ? 0 : (level >= 0 && index < exp_table.size() ? exp_table[index] : -1);
      if (level < top && level >= 0 && index < exp_table.size() && entry != -1 && entry > wanted) break;
      ++level;
    }
  } else if (wanted < saved.exp && level >= 2) {
    while (level > 1 && wanted < threshold(level, top)) --level;
  }
  // Stored before change_level runs, because that function compares saved.exp with the thresholds
  // of the new level.
  saved.exp = std::clamp(wanted, 0, std::max(highest, 0));
  if (level != saved.level) change_level(level, messages, db, limits, flags);
}

// Sets the level within 1 and the maximum, then makes EXP fit it. HP and SP are cut to the new
// maximums but not refilled on a rise.
void GameActor::change_level(std::int32_t value, const ActorMessages& messages, const lcf::Database& db,
                             const EngineLimits& limits, std::int32_t flags) {
  const std::int32_t top = max_level(db, limits, flags);
  const std::int32_t highest = std::max(highest_exp(db, limits, flags), 0);
  const std::int32_t old = saved.level;
  saved.level = std::clamp(value, 1, top);
  saved.current_hp = std::clamp(saved.current_hp, 0, calc_max_hp(true, db, limits, flags));
  saved.current_sp = std::clamp(saved.current_sp, 0, calc_max_sp(true, db, limits));
  const std::int32_t level = saved.level;
  if (level > old) {
    const bool texts = messages.lines != nullptr && messages.terms != nullptr;
    if (texts) push_plain_message_line(*messages.lines, format_level_up_message(*messages.terms, name(db), level));
    // Starts one above the old level, so a jump from 3 to 6 teaches the skills of 4, 5 and 6 but
    // not those of 3 again.
    learn_level_skills(lcf::saturating_add(old, 1), level, messages, db);
    if (messages.lines != nullptr) {
      // The message window ends its page at a form feed, so the level-up
      // text and the skills learned with it share one page.
      if (messages.lines->empty()) messages.lines->emplace_back();
      messages.lines->back().push_back('\f');
    }
    // A direct level change lifts EXP to the new level's threshold, while EXP that already reaches
    // beyond it, as after change_exp, stays.
    saved.exp = std::clamp(std::max(saved.exp, threshold(level, top)), 0, highest);
  } else if (level < old) {
    const auto index = static_cast<std::size_t>(level);
    if (level < top && index < exp_table.size()) {
      const std::int32_t entry = exp_table[index];
      // EXP drops only if it would still reach the next level. With thresholds 0, 20, 50, falling
      // from level 3 to 2 with 60 EXP sets it to 20, but 30 EXP set by change_exp remains.
      if (entry != -1 && saved.exp >= entry) saved.exp = std::clamp(threshold(level, top), 0, highest);
    }
  }
}

// Shows the total EXP at which the next level begins, not the amount still missing. Dashes stand
// in at the highest level or when no entry exists: six when `wide` is off and the highest EXP has
// at most six digits, otherwise seven.
std::string GameActor::next_exp_text(bool wide, const lcf::Database& db, const EngineLimits& limits,
                                     std::int32_t flags) const {
  if (saved.level < max_level(db, limits, flags)) {
    if (saved.level == 0) return "0";
    const auto index = static_cast<std::size_t>(saved.level);
    if (saved.level > 0 && index < exp_table.size() && exp_table[index] != -1) {
      return fmt::format("{}", exp_table[index]);
    }
  }
  return !wide && highest_exp(db, limits, flags) < 1000000 ? "------" : "-------";
}

bool GameActor::learn_skill(std::int32_t skill_id, const ActorMessages& messages, const lcf::Database& db) {
  const lcf::Skill* skill = find_record(db.skills, skill_id);
  if (skill == nullptr) return false;
  const auto id = static_cast<std::int16_t>(skill_id);
  // The skill list is kept sorted and without duplicates. The binary search depends on that order,
  // and the insertion at the found place preserves it.
  const auto place = std::lower_bound(saved.skills.begin(), saved.skills.end(), id);
  if (place != saved.skills.end() && *place == id) return false;
  saved.skills.insert(place, id);
  if (messages.lines != nullptr && messages.terms != nullptr) {
    push_plain_message_line(*messages.lines, format_skill_learned_message(*messages.terms, name(db), *skill));
  }
  return true;
}

// Both ends of the range count. The result is the number of skills newly learned, so those already
// known are left out.
std::uint32_t GameActor::learn_level_skills(std::int32_t from, std::int32_t to, const ActorMessages& messages,
                                            const lcf::Database& db) {
  const std::vector<lcf::Learning>* list = nullptr;
  // An actor with a class learns from that class alone; if the class has no record it learns
  // nothing, and its own list isn't used instead.
  if (saved.class_id > 0) {
    if (const lcf::Class* job = find_record(db.classes, saved.class_id)) list = &job->skills;
  } else if (const lcf::Actor* actor = find_record(db.actors, saved.id)) {
    list = &actor->skills;
  }
  if (list == nullptr) return 0;
  std::uint32_t learned = 0;
  for (const lcf::Learning& learning : *list) {
    if (learning.level >= from && learning.level <= to && learn_skill(learning.skill_id, messages, db)) ++learned;
  }
  return learned;
}

void create_actors(std::vector<GameActor>& actors, const lcf::Database& db, const EngineLimits& limits,
                   std::int32_t flags) {
  actors.clear();
  actors.reserve(db.actors.size());
  for (std::size_t index = 0; index < db.actors.size(); ++index) {
    // Ids start at 1, so the actor with id n sits at index n - 1. Existing actors are discarded.
    actors.push_back(GameActor::create(static_cast<std::int32_t>(index + 1), db, limits, flags));
  }
}

std::vector<lcf::SaveActor> actors_to_save(const std::vector<GameActor>& actors, std::int32_t flags) {
  std::vector<lcf::SaveActor> records;
  records.reserve(actors.size());
  for (const GameActor& actor : actors) {
    records.push_back(actor.saved);
    // The flags are cleared on the copy only, so the running actors keep theirs.
    if (has_engine_flags(flags, engine_flags::kRpg2000)) {
      lcf::SaveActor& record = records.back();
      record.two_weapon = record.lock_equipment = record.auto_battle = record.super_guard = false;
    }
  }
  return records;
}

}  // namespace corvalen::runtime
