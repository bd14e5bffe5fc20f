// The 2000 battle's command phases: the start messages, the party
// command, the actors' commands with their windows and targets, and the
// check that ends the battle or starts a troop event.
#include <algorithm>

#include "battle/rules/action_targets.hpp"
#include "battle/rules/battler_info.hpp"
#include "battle/rules/record_kinds.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "battle/scenes/rpg2k/rpg2k_battle_scene.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {
namespace {

using runtime::InputButton;

// Flash interval for the enemy under the target cursor, counted in calls of update_enemy_target:
// with 30, the flashes come at counts 30, 60 and 90, so none comes on the call that opens the
// window.
constexpr std::int32_t kBlinkPeriod = 30;

// Chooses between the two command sets. Both setup_actor_command_window, which fills the rows, and
// update_actor_command, which reads the chosen row, go by this test. If they disagreed, a row
// would be read from the wrong table.
bool command_mode_2003(const runtime::GameState& game) {
  return (game.engine_flags & lcf::engine_flags::kRpg2003) != 0 &&
         !game.database.system.cext_use_rpg2k_battle_commands;
}

bool triggered(const runtime::GameState& game, InputButton button) { return game.input.is_triggered(button); }

}  // namespace

// --- Start -----------------------------------------------------------------

bool Rpg2kBattleScene::update_start(runtime::GameState& game) {
  BattleMessageWindow& log = *message_log_window;
  switch (core.phase_step) {
    case 0: {
      show_log_only();
      // The log serves as a formatter here: the encounter lines are pushed into it only to be
      // taken out again below, so that step 1 can reveal them one at a time.
      const std::vector<BattlerRef> members = existing_enemies(game);
      for (const BattlerRef& member : members)
        log.push_message(game.database.terms.encounter, battler_name(member, game), game);
      // The exchange moves the lines out and leaves the log empty in one go, so nothing of the
      // batch shows before step 1 pushes it again.
      start_messages = std::exchange(log.lines, {});
      start_message_index = 0;
      log.needs_refresh = true;
      if (!members.empty()) set_wait(4, 4);
      core.phase_step = 1;
      return true;
    }
    case 1:
      // Each pass does one thing: end the list, empty a full log, or add the next message. With a
      // log of four lines and six one-line messages, four appear, the log is cleared, then the
      // last two appear.
      if (start_message_index >= start_messages.size()) {
        core.phase_step = 2;
      } else if (std::cmp_greater_equal(log.lines.size(), BattleMessageWindow::kShownLines)) {
        // The index does not move on this branch, so the message that found the log full is pushed
        // on the next pass and none is skipped.
        log.lines.clear();
        log.needs_refresh = true;
        set_wait(4, 4);
      } else {
        log.push_text(start_messages[start_message_index++], game);
        log.needs_refresh = true;
        // Measured after the push: the long wait is for a full page or the last message, when the
        // text is about to be cleared or followed by another step, and the short one paces the
        // lines in between.
        const bool full = std::cmp_greater_equal(log.lines.size(), BattleMessageWindow::kShownLines);
        if (start_message_index == start_messages.size() || full)
          set_wait(60, 10);
        else
          set_wait(4, 4);
      }
      return true;
    case 2:
      if (core.request.first_strike) {
        push_term(game.database.terms.special_combat, game);
        set_wait(60, 10);
      }
      core.phase_step = 3;
      return true;
    default:
      // The step number stays here until the check returns true. If a troop event starts at the
      // opening of the battle, the check is therefore asked again later, and the party command
      // waits for it.
      log.lines.clear();
      log.needs_refresh = true;
      if (check_battle_end(game)) change_phase(Rpg2kPhase::PartyCommand);
      return true;
  }
}

// --- Party command ---------------------------------------------------------

bool Rpg2kBattleScene::update_party_command(runtime::GameState& game) {
  switch (core.phase_step) {
    case 0:
      hide_windows();
      message_log_window->visible = true;
      core.phase_step = 1;
      return true;
    case 1: {
      // The check stands before any window is opened. On false the step is still 1, so after a
      // troop event the same question is asked again; a decided battle has already changed phase.
      if (!check_battle_end(game)) return false;
      // With nobody to command there is no point in a menu. The walk over the members still has to
      // run from the start, because it also queues automatic actions and the enemies' choices.
      const bool anyone = std::ranges::any_of(game.party.party, [&](std::int16_t id) { return commandable(id, game); });
      if (anyone) {
        core.phase_step = 2;
      } else {
        next_member_index = 0;
        change_phase(Rpg2kPhase::NextActor);
      }
      return true;
    }
    case 2: {
      message_log_window->visible = false;
      scenes::CommandWindow& party = *core.party_command_window;
      party.visible = true;
      // An index below 0 means no row is selected. The first row is taken only then, so the choice
      // of an earlier turn stays under the cursor.
      if (party.index < 0 && party.item_count > 0) party.index = 0;
      party.update_cursor_rect();
      core.status_window->visible = true;
      remove_status_cursor(core.status_window);
      core.status_window->refresh(game);
      core.actor_command_window->visible = true;
      // The actor commands are visible but have no cursor yet. The -1 also tells
      // update_actor_command to start on the first row.
      core.actor_command_window->index = -1;
      core.actor_command_window->update_cursor_rect();
      // The windows slide only when the player backed out of an actor's commands, since they then
      // stand in the other layout. From elsewhere they are put in place at once.
      place_band_windows(game, false, core.previous_phase == static_cast<std::uint8_t>(Rpg2kPhase::ActorCommand));
      // Drops presses already registered, so that the button that led here does not also choose a
      // row in the next step.
      game.input.triggered = {};
      core.phase_step = 3;
      return true;
    }
    default: {
      scenes::CommandWindow& party = *core.party_command_window;
      party.active = true;
      // While a message window is visible, the decision button does not choose a row here.
      if (!triggered(game, InputButton::DECISION) || (core.message_window && core.message_window->visible))
        return false;
      // An index of -1 is read as row 0. The bounds test after it covers an empty list of kinds,
      // where even row 0 does not exist.
      const auto row = static_cast<std::size_t>(std::max(party.index, 0));
      if (row >= core.party_command_kinds.size()) return false;
      const PartyCommandKind kind = core.party_command_kinds[row];
      // A forbidden escape is refused before the window is deactivated, so the player can go on
      // choosing.
      if (kind == PartyCommandKind::Escape && !core.request.escape_allowed) {
        scenes::play_system_se(game, scenes::kBuzzerSe);
        return false;
      }
      scenes::play_system_se(game, scenes::kDecisionSe);
      party.active = false;
      // Fight and Auto both restart the walk over the members at 0, since the index still holds
      // the last turn's end. Win and Lose go to the end phases without playing a turn.
      switch (kind) {
        case PartyCommandKind::Fight:
          next_member_index = 0;
          change_phase(Rpg2kPhase::NextActor);
          break;
        case PartyCommandKind::Auto:
          next_member_index = 0;
          change_phase(Rpg2kPhase::AutoBattle);
          break;
        case PartyCommandKind::Escape: change_phase(Rpg2kPhase::Escape); break;
        case PartyCommandKind::Win: change_phase(Rpg2kPhase::Victory); break;
        case PartyCommandKind::Lose: change_phase(Rpg2kPhase::Defeat); break;
      }
      // A press is taken once: the next phase waits for a press of its own.
      return false;
    }
  }
}

// --- Choosing actors' actions ------------------------------------------------

void Rpg2kBattleScene::next_commanded_actor(bool automatic, runtime::GameState& game) {
  const auto& party = game.party.party;
  // The index is a member of the scene, so each call resumes where the last one stopped. It is
  // advanced on reading and thus stands one past the member being commanded; cancel_actor_command
  // depends on that.
  while (next_member_index < party.size()) {
    const std::int32_t id = party[next_member_index++];
    runtime::GameActor* actor = party_actor(id, game);
    if (actor == nullptr) continue;
    const runtime::Battler battler(*actor);
    // Hidden and fallen members get neither a window nor an action, and so no place in the queue.
    // A fall is recognised by HP as well as by the death state.
    if (battler.is_hidden() || battler.hp() <= 0 || battler.has_state(runtime::kDeathState)) continue;
    const BattlerRef ref = BattlerRef::actor(id);
    // These members act without the player: their action is queued at once and the loop goes on to
    // the next member, so several can be settled in one call.
    if (automatic || battler.restriction(game.database) != 0 || actor->saved.auto_battle) {
      core.queue_action(ref, core.auto_battle().choose_action(ref, core.state.condition, game), game);
      continue;
    }
    // Both fields must be set before setup_actor_command_window, which reads them to find whose
    // commands to show. The return leaves the remaining members for the next call.
    core.commanding = true;
    core.commanded_actor = id;
    point_status_at(core.status_window, id, game);
    setup_actor_command_window(game);
    change_phase(Rpg2kPhase::ActorCommand);
    return;
  }
  // Reached when no member is left to ask. The enemies must choose before the ordering, because
  // order_turn_queue gives a speed key only to battlers already in the queue.
  core.commanding = false;
  remove_status_cursor(core.status_window);
  choose_enemy_actions(game);
  order_turn_queue(game);
  change_phase(Rpg2kPhase::TurnExecution);
}

// Adds one action for each visible, living enemy to the queue without clearing it.
// next_commanded_actor calls it after the party's choices, update_escape after emptying the queue,
// so that there the enemies act alone.
void Rpg2kBattleScene::choose_enemy_actions(runtime::GameState& game) {
  for (std::size_t index = 0; index < game.troop.enemies.size(); ++index) {
    const BattlerRef ref = BattlerRef::enemy(index);
    const runtime::Battler battler(game.troop.enemies[index]);
    if (battler.is_hidden() || battler.hp() <= 0 || battler.has_state(runtime::kDeathState)) continue;
    // A restricted action takes precedence; the enemy's AI is asked only when there is none.
    std::optional<BattleAction> action = restricted_enemy_action(index, game);
    if (!action) action = core.enemy_ai(index, game).choose_action(ref, core.state.turn, game);
    core.queue_action(ref, std::move(*action), game);
  }
}

// Fills the window in one of two ways. In the 2003 mode the rows are rebuilt for each actor,
// together with actor_commands. In the 2000 set the four rows are made once and only the skill row
// is changed to suit the actor.
void Rpg2kBattleScene::setup_actor_command_window(runtime::GameState& game) {
  if (!core.actor_command_window) return;
  scenes::CommandWindow& window = *core.actor_command_window;
  runtime::GameActor* actor = core.commanding ? party_actor(core.commanded_actor, game) : nullptr;
  if (command_mode_2003(game)) {
    if (actor == nullptr) return;
    actor_commands.clear();
    std::vector<std::string> names;
    for (const lcf::BattleCommand* command : actor->battle_commands(game.database)) {
      // Escape is left out of both lists alike, so row n of the window still matches entry n of
      // actor_commands.
      if (command->type == command_kind::kEscape) continue;
      actor_commands.push_back({command->type, command->id});
      names.push_back(command->name);
    }
    const std::int32_t index = window.index;
    window.set_commands(game, std::move(names));
    // Keeps the cursor row over the rebuild as far as the new list allows: row 5 with four
    // commands becomes 3, and an empty list gives -1.
    window.index = std::clamp(index, -1, window.item_count - 1);
    window.update_cursor_rect();
    return;
  }
  const lcf::Terms& terms = game.database.terms;
  if (window.commands.empty())
    window.set_commands(game, {terms.command_attack, terms.command_skill, terms.command_defend, terms.command_item});
  if (actor == nullptr || window.commands.size() < 2) return;
  // Actor ids start at 1 and the records at 0, so id 3 reads record 2. An id of 0 wraps to a huge
  // index and fails the bounds test, which leaves the general skill term.
  const auto actor_index = static_cast<std::size_t>(core.commanded_actor - 1);
  const lcf::Actor* record = actor_index < game.database.actors.size() ? &game.database.actors[actor_index] : nullptr;
  window.commands[1] = record != nullptr && record->rename_skill ? record->skill_name : terms.command_skill;
  // Only the renamed row is redrawn. A row without an enabled flag is drawn in the disabled
  // colour.
  window.draw_item(game, 1, window.enabled.size() > 1 && window.enabled[1] ? 0 : kDisabledColour);
}

// An actor whose attack hits all enemies needs no target, so the action is queued at once and the
// walk goes on. Otherwise nothing is stored yet: the EnemyTarget phase asks first and
// choose_target completes the command.
void Rpg2kBattleScene::command_attack(std::int32_t actor_id, runtime::GameState& game) {
  scenes::play_system_se(game, scenes::kDecisionSe);
  const BattlerRef ref = BattlerRef::actor(actor_id);
  runtime::GameActor* actor = party_actor(actor_id, game);
  if (actor != nullptr && runtime::Battler(*actor).attacks_all(0, game.database)) {
    core.queue_action(ref, new_attack_action(ref, TargetScope::Troop, 1, false, game), game);
    change_phase(Rpg2kPhase::NextActor);
    return;
  }
  change_phase(Rpg2kPhase::EnemyTarget);
}

// Defending needs no target, so the action is queued straight away and the next member is asked.
void Rpg2kBattleScene::command_defend(std::int32_t actor_id, runtime::GameState& game) {
  scenes::play_system_se(game, scenes::kDecisionSe);
  const BattlerRef ref = BattlerRef::actor(actor_id);
  core.queue_action(ref, new_defend_action(ref, game), game);
  change_phase(Rpg2kPhase::NextActor);
}

bool Rpg2kBattleScene::update_actor_command(runtime::GameState& game) {
  scenes::CommandWindow& window = *core.actor_command_window;
  if (core.phase_step == 0) {
    setup_actor_command_window(game);
    hide_windows();
    core.party_command_window->visible = true;
    core.status_window->visible = true;
    window.visible = true;
    // Coming from NextActor means a new actor, who starts on the first row. On return from a list
    // or a target window the old row is kept, unless there was none.
    if (core.previous_phase == static_cast<std::uint8_t>(Rpg2kPhase::NextActor) || window.index < 0)
      window.index = window.item_count > 0 ? 0 : -1;
    window.update_cursor_rect();
    place_band_windows(game, true, true);
    core.phase_step = 1;
    return true;
  }
  window.active = true;
  // Cancel is tested before decision, so it wins when both are pressed together.
  if (triggered(game, InputButton::CANCEL)) {
    scenes::play_system_se(game, scenes::kCancelSe);
    cancel_actor_command(game);
    return false;
  }
  if (!triggered(game, InputButton::DECISION) || !core.commanding) return false;
  const auto row = static_cast<std::size_t>(std::max(window.index, 0));
  std::int32_t kind = static_cast<std::int32_t>(row);
  std::int32_t subset = 0;
  if (!actor_commands.empty() && command_mode_2003(game)) {
    if (row >= actor_commands.size()) return false;
    kind = actor_commands[row].kind;
    subset = actor_commands[row].subset;
  } else {
    // The 2000 rows: attack, skill, defend, item.
    constexpr std::int32_t kRows[] = {command_kind::kAttack, command_kind::kSkill, command_kind::kDefend,
                                      command_kind::kItem};
    if (row >= std::size(kRows)) return false;
    kind = kRows[row];
  }
  const std::int32_t actor_id = core.commanded_actor;
  window.active = false;
  switch (kind) {
    case command_kind::kAttack: command_attack(actor_id, game); break;
    case command_kind::kSkill:
    // A subset command hands over the database id that setup_actor_command_window stored with it;
    // the plain skill command passes 0.
    case command_kind::kSkillSubset:
      core.open_skill_list(actor_id, kind == command_kind::kSkillSubset ? subset : 0, game);
      break;
    case command_kind::kDefend: command_defend(actor_id, game); break;
    case command_kind::kItem: core.open_item_list(actor_id, game); break;
    // The null action gives the actor an entry in the turn like any other command, and the walk
    // goes on.
    case command_kind::kSpecial:
      scenes::play_system_se(game, scenes::kDecisionSe);
      core.queue_action(BattlerRef::actor(actor_id), new_null_action(BattlerRef::actor(actor_id), game), game);
      change_phase(Rpg2kPhase::NextActor);
      break;
    // An unknown kind stores nothing and reactivates the window, so the player can choose another
    // row.
    default: window.active = true; return false;
  }
  return false;
}

// Steps back to the last earlier member who can be commanded, undoing choices on the way. While
// the third member is asked the index is 3: it drops to 2 and member 1, counted from 0, is asked
// again. If that one cannot be commanded, it drops to 1 and member 0 is tried.
void Rpg2kBattleScene::cancel_actor_command(runtime::GameState& game) {
  const auto& party = game.party.party;
  while (next_member_index >= 2) {
    --next_member_index;
    const std::int32_t id = party[next_member_index - 1];
    const BattlerRef ref = BattlerRef::actor(id);
    // Undone for members passed over as well. The forward walk will queue a new action for them,
    // and a leftover entry would stand in the queue beside it.
    core.state.pending_actions.remove(ref);
    std::erase(core.turn_queue, ref);
    if (!commandable(id, game)) continue;
    core.commanded_actor = id;
    point_status_at(core.status_window, id, game);
    setup_actor_command_window(game);
    change_phase(Rpg2kPhase::ActorCommand);
    return;
  }
  // No earlier member is left, so the whole round of commands is dropped and the party command
  // starts afresh.
  next_member_index = 0;
  core.commanding = false;
  core.turn_queue.clear();
  core.state.pending_actions.clear();
  change_phase(Rpg2kPhase::PartyCommand);
}

// --- Items, skills and targets ----------------------------------------------

void Rpg2kBattleScene::follow_confirmation(std::uint8_t next) {
  // kActionStored is a mark and not a phase, so it has to be tested before the value is cast.
  change_phase(next == kActionStored ? Rpg2kPhase::NextActor : static_cast<Rpg2kPhase>(next));
}

// The phase changes only if the core accepts the target. Otherwise it stays, and the callers keep
// their window open by looking at the phase afterwards.
void Rpg2kBattleScene::choose_target(const BattlerRef& target, runtime::GameState& game) {
  if (core.choose_target(target, game)) change_phase(Rpg2kPhase::NextActor);
}

bool Rpg2kBattleScene::update_enemy_target(runtime::GameState& game) {
  scenes::CommandWindow& window = *core.enemy_target_window;
  // The window's row is used as an index into this list, so the names shown must stand in the same
  // order. The list is read anew on each call, hence the bounds tests before each use.
  const std::vector<BattlerRef> members = existing_enemies(game);
  if (core.phase_step == 0) {
    window.set_commands(game, enemy_target_names(game));
    window.visible = true;
    window.active = true;
    window.index = members.empty() ? -1 : 0;
    window.update_cursor_rect();
    core.actor_command_window->active = false;
    core.skill_window->visible = false;
    core.item_window->visible = false;
    target_blink_frames = 0;
    core.phase_step = 1;
    return true;
  }
  const auto row = static_cast<std::size_t>(std::max(window.index, 0));
  ++target_blink_frames;
  if (target_blink_frames % kBlinkPeriod == 0 && row < members.size()) {
    if (auto enemy = resolve(members[row], game)) start_white_flash(enemy->battler_data_mut());
  }
  if (triggered(game, InputButton::CANCEL)) {
    scenes::play_system_se(game, scenes::kCancelSe);
    window.visible = false;
    window.active = false;
    // Returns to whichever phase asked for the target, so cancelling does not lose the actor's
    // turn to choose.
    change_phase(static_cast<Rpg2kPhase>(core.previous_phase));
    return false;
  }
  if (!triggered(game, InputButton::DECISION) || row >= members.size()) return false;
  // The phase is compared before and after, because choose_target reports nothing back: an
  // unchanged phase means a refusal, and the window stays open.
  const std::uint8_t before = core.phase;
  choose_target(members[row], game);
  if (core.phase != before) {
    window.visible = false;
    window.active = false;
  }
  return false;
}

// Uses the status window as the picker: its rows are taken as party positions, so row 1 is the
// second member. Unlike the enemy window it stays visible after the choice and is only
// deactivated.
bool Rpg2kBattleScene::update_ally_target(runtime::GameState& game) {
  BattleStatusWindow& window = *core.status_window;
  if (core.phase_step == 0) {
    window.visible = true;
    window.active = true;
    window.index = 0;
    window.update_cursor_rect();
    core.skill_window->visible = false;
    core.item_window->visible = false;
    core.phase_step = 1;
    return true;
  }
  if (triggered(game, InputButton::CANCEL)) {
    scenes::play_system_se(game, scenes::kCancelSe);
    window.active = false;
    change_phase(static_cast<Rpg2kPhase>(core.previous_phase));
    return false;
  }
  if (!triggered(game, InputButton::DECISION)) return false;
  const auto& party = game.party.party;
  const auto row = static_cast<std::size_t>(std::max(window.index, 0));
  if (row >= party.size()) return false;
  choose_target(BattlerRef::actor(party[row]), game);
  if (phase() == Rpg2kPhase::NextActor) window.active = false;
  return false;
}

// --- The end check -----------------------------------------------------------

bool Rpg2kBattleScene::check_battle_end(runtime::GameState& game) {
  // The troop is tested first, so if both sides have fallen the battle counts as won.
  if (troop_fallen(game)) {
    change_phase(Rpg2kPhase::Victory);
    return false;
  }
  if (party_fallen(game)) {
    change_phase(Rpg2kPhase::Defeat);
    return false;
  }
  // With all ten flags set, no kind of page condition is left out of the search for a page to
  // start.
  const lcf::TroopPageCondition::Flags all{true, true, true, true, true, true, true, true, true, true};
  interpreter::GameStateBridge bridge(game);
  core.interpreter.start_battle_event_page(all, interpreter::BattlePageContext::None, 0, bridge, core.state);
  // False also stands for a started event. Callers that wait on this result stay in their step and
  // ask again, so the check must bear being repeated.
  return !core.event_running();
}

}  // namespace corvalen::battle
