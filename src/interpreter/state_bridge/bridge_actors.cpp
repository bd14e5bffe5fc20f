// Bridge operations: the heroes. An id that names no actor reads 0, false
// or none and changes nothing.
#include <algorithm>

#include "interpreter/state_bridge/battler_info.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/exp_curve.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/message_context.hpp"

namespace corvalen::interpreter {

namespace {

// Actor ids start at 1 and the list at 0: with 8 actors, id 1 gives entry 0 and id 9 gives null.
// The check for ids below 1 must come first, because the cast would turn a negative id into a huge
// number. The pointer leads into the actor list itself, so writes through it change the game, and
// it must not be kept while that list could be resized.
runtime::GameActor* find_actor(const runtime::GameParts& state, std::int32_t actor_id) {
  if (actor_id < 1 || static_cast<std::uint64_t>(actor_id) > state.actors.size()) return nullptr;
  return &state.actors[static_cast<std::size_t>(actor_id - 1)];
}

// The item id in equipment slot 1..5, 0 when the slot is missing or holds
// no item of the database.
std::int16_t equipped_item(const runtime::GameActor& actor, std::size_t slot, const lcf::Database& db) {
  const std::vector<std::int16_t>& equipped = actor.saved.equipped;
  // Slot 0 has to be refused before the subtraction below, which would wrap around in the unsigned
  // type. The upper check covers actors whose stored list is shorter than five.
  if (slot < 1 || slot > equipped.size()) return 0;
  const std::int16_t id = equipped[slot - 1];
  return runtime::find_record(db.items, id) != nullptr ? id : 0;
}

// The actor's own graphic, or the database actor's while the name is empty.
GraphicRef actor_graphic(const runtime::GameActor& actor, const std::string& name, std::int32_t index,
                         std::string lcf::Actor::*default_name, std::int32_t lcf::Actor::*default_index,
                         const lcf::Database& db) {
  // The name decides for both values: while it is empty the index passed in is ignored too, so a
  // name and an index from different sources are not mixed.
  if (!name.empty()) return {name, index};
  const lcf::Actor* record = runtime::find_record(db.actors, actor.saved.id);
  return record == nullptr ? GraphicRef{} : GraphicRef{record->*default_name, record->*default_index};
}

// Runs a change that may report level-ups and learned skills, collecting
// its lines when asked and appending them to `lines` in order.
template <typename Change>
void with_messages(const runtime::GameParts& state, bool collect, std::vector<std::string>& lines, Change change) {
  // The messages handed to the change point at these two locals, so the change has to finish with
  // them before it returns and must not store them.
  const runtime::TermContext terms = state.term_context();
  std::vector<std::string> collected;
  // Without collecting, the change gets empty messages and `collected` stays empty, so the insert
  // below adds nothing.
  change(collect ? runtime::ActorMessages{&collected, &terms} : runtime::ActorMessages{});
  lines.insert(lines.end(), std::make_move_iterator(collected.begin()), std::make_move_iterator(collected.end()));
}

}  // namespace

bool GameStateBridge::is_valid_actor(std::int32_t actor_id) { return find_actor(state_, actor_id) != nullptr; }

// One numbered table for the hero values: 0 to 3 read saved fields, 4 and 5 compute the maxima, 6
// to 9 are battle parameters and 10 to 14 the equipment. Other kinds read 0, which a caller cannot
// tell from a real 0.
std::int32_t GameStateBridge::actor_attribute(std::int32_t kind, std::int32_t actor_id) {
  runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return 0;
  const lcf::Database& db = state_.database;
  switch (kind) {
    case 0: return actor->saved.level;
    case 1: return actor->saved.exp;
    case 2: return actor->saved.current_hp;
    case 3: return actor->saved.current_sp;
    case 4: return actor->calc_max_hp(true, db, state_.engine_limits, state_.engine_flags);
    case 5: return actor->calc_max_sp(true, db, state_.engine_limits);
    case 6:
    case 7:
    case 8:
    // Kinds 6 to 9 become parameters 0 to 3, so kind 8 asks for parameter 2, spirit. These are the
    // battle values, not the base that change_actor_parameter works from.
    case 9: return effective_battle_parameter(runtime::Battler(*actor), kind - 6, db, state_.engine_limits);
    case 10:
    case 11:
    case 12:
    case 13:
    // Kinds 10 to 14 become slots 1 to 5, so kind 12 reads slot 3. The cast cannot see a negative
    // number because these cases start at 10.
    case 14: return equipped_item(*actor, static_cast<std::size_t>(kind - 9), db);
    default: return 0;
  }
}

// None means that there is no such actor, while an actor whose name is empty still gives a string.
// The result is a string of its own, so a later rename does not alter it.
std::optional<std::string> GameStateBridge::actor_name(std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return std::nullopt;
  return std::string(actor->name(state_.database));
}

std::optional<std::string> GameStateBridge::actor_title(std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return std::nullopt;
  return std::string(actor->title(state_.database));
}

std::optional<GraphicRef> GameStateBridge::actor_sprite_name(std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return std::nullopt;
  return actor_graphic(*actor, actor->saved.sprite_name, actor->saved.sprite_id, &lcf::Actor::character_name,
                       &lcf::Actor::character_index, state_.database);
}

std::optional<GraphicRef> GameStateBridge::actor_face_name(std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return std::nullopt;
  return actor_graphic(*actor, actor->saved.face_name, actor->saved.face_id, &lcf::Actor::face_name,
                       &lcf::Actor::face_index, state_.database);
}

// change_exp expects the new total, not the difference, so the sum is built here: 100 exp and a
// delta of 50 pass 150. The addition saturates instead of overflowing, and a sum below 0 is passed
// on as it is.
void GameStateBridge::add_actor_exp(std::int32_t actor_id, std::int32_t delta, bool collect,
                                    std::vector<std::string>& lines) {
  runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return;
  with_messages(state_, collect, lines, [&](const runtime::ActorMessages& messages) {
    actor->change_exp(lcf::saturating_add(actor->saved.exp, delta), messages, state_.database, state_.engine_limits,
                      state_.engine_flags);
  });
}

// Works like add_actor_exp, but with the level: level 5 and a delta of 3 ask for level 8. New
// lines go behind those the caller already has in `lines`.
void GameStateBridge::add_actor_level(std::int32_t actor_id, std::int32_t delta, bool collect,
                                      std::vector<std::string>& lines) {
  runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return;
  with_messages(state_, collect, lines, [&](const runtime::ActorMessages& messages) {
    actor->change_level(lcf::saturating_add(actor->saved.level, delta), messages, state_.database,
                        state_.engine_limits, state_.engine_flags);
  });
}

// Kinds 0 and 1 move the maximum HP and SP by computing the present maximum and setting a new one.
// Kinds 2 to 5 have no such setter here; they move the saved bonus of attack, defense, spirit or
// agility directly.
void GameStateBridge::change_actor_parameter(std::int32_t actor_id, std::int32_t kind, std::int32_t delta) {
  runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return;
  const lcf::Database& db = state_.database;
  const runtime::EngineLimits& limits = state_.engine_limits;
  const std::int32_t flags = state_.engine_flags;
  lcf::SaveActor& saved = actor->saved;
  if (kind == 0) {
    actor->set_max_hp(lcf::saturating_add(actor->calc_max_hp(true, db, limits, flags), delta), db, limits, flags);
    return;
  }
  if (kind == 1) {
    actor->set_max_sp(lcf::saturating_add(actor->calc_max_sp(true, db, limits), delta), db, limits);
    return;
  }
  // Stays null just until the switch has run: an unknown kind returns from the default case, so
  // the write at the end has a target.
  std::int32_t* bonus = nullptr;
  std::int32_t base = 0;
  switch (kind) {
    case 2: bonus = &saved.attack_mod; base = actor->calc_attack(0, true, true, db, limits); break;
    case 3: bonus = &saved.defense_mod; base = actor->calc_defense(0, true, true, db, limits); break;
    case 4: bonus = &saved.spirit_mod; base = actor->calc_spirit(0, true, true, db, limits); break;
    case 5: bonus = &saved.agility_mod; base = actor->calc_agility(0, true, true, db, limits); break;
    default: return;
  }
  // The bonus moves by what the parameter could move, within the limit.
  const std::int64_t limit = std::max(runtime::Battler(*actor).parameter_limit(db, limits), 0);
  // The saturated sum minus the base is the part of the delta that fits. With base 120, delta 30
  // and an old bonus of 10 this gives 150 - 120 + 10 = 40. With a limit of 999 a delta of 2000
  // gives 2010, which the clamp cuts to 999. The sum needs 64 bits, since base and bonus could
  // push it past 32. The limit is held at 0 or more because the clamp needs its lower bound not to
  // exceed its upper one.
  const std::int64_t moved = std::int64_t{lcf::saturating_add(base, delta)} - base + *bonus;
  *bonus = static_cast<std::int32_t>(std::clamp(moved, -limit, limit));
}

// The empty messages argument means that a skill learned this way adds no line for the caller,
// unlike one gained through a level or class change that collects.
void GameStateBridge::learn_skill(std::int32_t actor_id, std::int32_t skill_id) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) actor->learn_skill(skill_id, {}, state_.database);
}

void GameStateBridge::forget_skill(std::int32_t actor_id, std::int32_t skill_id) {
  runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return;
  std::vector<std::int16_t>& skills = actor->saved.skills;
  // Erases the first match and leaves the order of the other skills alone; an unknown skill
  // changes nothing. The stored 16-bit ids are widened for the comparison, so skill id 65537 does
  // not match a stored 1.
  if (const auto place = std::ranges::find(skills, skill_id); place != skills.end()) skills.erase(place);
}

bool GameStateBridge::knows_skill(std::int32_t actor_id, std::int32_t skill_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  return actor != nullptr && std::ranges::find(actor->saved.skills, skill_id) != actor->saved.skills.end();
}

// The flag is the saved two_weapon setting, and false also stands for an unknown actor.
bool GameStateBridge::actor_flag(std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  return actor != nullptr && actor->saved.two_weapon;
}

// The array starts as zeros, so an unknown actor gives five empty slots. Going through
// equipped_item keeps the answer equal to kinds 10 to 14 of actor_attribute, including the 0 for
// ids the database lacks.
std::array<std::int16_t, 5> GameStateBridge::actor_equipment(std::int32_t actor_id) {
  std::array<std::int16_t, 5> slots{};
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return slots;
  for (std::size_t slot = 1; slot <= slots.size(); ++slot) slots[slot - 1] = equipped_item(*actor, slot, state_.database);
  return slots;
}

// The change involves the party as well as the hero, so the id is handed on together with the
// whole actor list rather than resolved here first.
void GameStateBridge::change_equipment(std::int32_t actor_id, std::int32_t slot, std::int32_t item_id) {
  runtime::change_party_equipment(state_.party, actor_id, slot, item_id, state_.actors, state_.database,
                                  state_.engine_limits, state_.engine_flags);
}

// Takes the slots one after another through change_equipment with item id 0, so a full strip
// follows the same party handling as five single changes.
void GameStateBridge::unequip_all(std::int32_t actor_id) {
  for (std::int32_t slot = 1; slot <= 5; ++slot) change_equipment(actor_id, slot, 0);
}

bool GameStateBridge::change_actor_hp(std::int32_t actor_id, std::int32_t delta, bool may_kill) {
  runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return false;
  // The temporary Battler works on the actor it was made from, so the HP change outlives it. A
  // result other than 0 from change_hp is reported as true.
  return runtime::Battler(*actor).change_hp(delta, may_kill, state_.database, state_.engine_limits,
                                            state_.engine_flags) != 0;
}

void GameStateBridge::change_actor_sp(std::int32_t actor_id, std::int32_t delta) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) {
    runtime::Battler(*actor).change_sp(delta, state_.database, state_.engine_limits);
  }
}

void GameStateBridge::add_actor_state(std::int32_t actor_id, std::int32_t state_id) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) {
    // Whether a battle runs is taken from the game state here, whereas remove_actor_state lets its
    // caller say which case applies.
    runtime::Battler(*actor).add_state(state_id, state_.in_battle, state_.database, state_.engine_limits,
                                       state_.engine_flags);
  }
}

void GameStateBridge::remove_actor_state(std::int32_t actor_id, std::int32_t state_id, bool outside_battle) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) {
    runtime::Battler(*actor).remove_state(state_id, outside_battle, state_.database, state_.engine_limits,
                                          state_.engine_flags);
  }
}

bool GameStateBridge::has_actor_state(std::int32_t actor_id, std::int32_t state_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  return actor != nullptr && runtime::holds_state(actor->saved.status, state_id);
}

void GameStateBridge::full_heal_actor(std::int32_t actor_id) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) {
    actor->recover_all(state_.database, state_.engine_limits, state_.engine_flags);
  }
}

void GameStateBridge::set_actor_name(std::int32_t actor_id, std::string name) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) actor->saved.name = std::move(name);
}

void GameStateBridge::set_actor_title(std::int32_t actor_id, std::string title) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) actor->saved.title = std::move(title);
}

void GameStateBridge::set_actor_sprite(std::int32_t actor_id, std::string name, std::int32_t index, bool transparent) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) {
    actor->set_sprite(name, index, transparent, state_.database);
  }
}

void GameStateBridge::set_actor_face(std::int32_t actor_id, std::string name, std::int32_t index) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) actor->set_face(name, index, state_.database);
}

// Changes the class and returns a step count for the actor's experience table, or 0 when there is
// no such actor. Lines about levels and skills are gathered as in add_actor_exp.
std::int64_t GameStateBridge::change_actor_class(std::int32_t actor_id, std::int32_t class_id, bool reset_level,
                                                 std::int32_t skill_mode, std::int32_t parameter_mode, bool collect,
                                                 std::vector<std::string>& lines) {
  runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return 0;
  const std::int32_t level = reset_level ? 1 : actor->saved.level;
  // Modes outside the known range fall back to 0 instead of being refused: skill mode 5 becomes 0,
  // parameter mode 3 stays 3 and 4 becomes 0. The class change itself still happens.
  const std::int32_t skills = skill_mode == 1 || skill_mode == 2 ? skill_mode : 0;
  const std::int32_t parameters = parameter_mode >= 0 && parameter_mode <= 3 ? parameter_mode : 0;
  with_messages(state_, collect, lines, [&](const runtime::ActorMessages& messages) {
    // The equipment taken off is lost: it does not go back to the inventory.
    actor->change_class(class_id, level, skills, parameters, messages, state_.database, state_.engine_limits,
                        state_.engine_flags);
  });
  // Has to come after the change, so that the size read is that of the table as change_class left
  // it.
  return runtime::exp_table_steps(actor->exp_table.size(), runtime::exp_formula(state_.database, state_.engine_flags));
}

void GameStateBridge::set_actor_battle_command(std::int32_t actor_id, bool add, std::int32_t command_id) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) {
    actor->change_battle_commands(add, command_id, state_.database);
  }
}

void GameStateBridge::set_actor_combo(std::int32_t actor_id, std::int32_t command_id, std::int32_t count) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) {
    // The combo is kept in the actor's battle data, in fields chosen by the runtime's member
    // pointers. Command and count are stored as given, without a range check, and replace the
    // earlier combo.
    actor->battler.*runtime::kComboCommand = command_id;
    actor->battler.*runtime::kComboCount = count;
  }
}

bool GameStateBridge::can_actor_act(std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  return actor != nullptr && runtime::states_allow_action(actor->saved.status, state_.database.states);
}

// An unknown actor gives -1 here, not the 0 that the other numeric readers use.
std::int32_t GameStateBridge::actor_last_command(std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  return actor != nullptr ? actor->battler.*runtime::kLastCommand : -1;
}

std::int32_t GameStateBridge::actor_battle_turns(std::int32_t actor_id) {
  const runtime::GameActor* actor = find_actor(state_, actor_id);
  return actor != nullptr ? actor->battler.*runtime::kBattleTurns : 0;
}

std::optional<ActorBattleInfo> GameStateBridge::actor_battle_info(std::int32_t actor_id) {
  runtime::GameActor* actor = find_actor(state_, actor_id);
  if (actor == nullptr) return std::nullopt;
  return battler_battle_info(runtime::Battler(*actor), state_.database);
}

void GameStateBridge::change_actor_atb(std::int32_t actor_id, std::int32_t op, std::int32_t value, bool percent) {
  if (runtime::GameActor* actor = find_actor(state_, actor_id)) {
    // The battler needs a name because change_battler_atb takes it by non-const reference, to
    // which a temporary cannot bind.
    runtime::Battler battler(*actor);
    change_battler_atb(battler, op, value, percent);
  }
}

}  // namespace corvalen::interpreter
