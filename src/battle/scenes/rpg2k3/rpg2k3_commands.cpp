// The 2003 battle's command phases: the start, the party command, the
// commanded actor's commands with the item and skill lists and the target
// choice, and the check that ends the battle or starts a troop page.
#include <algorithm>

#include "battle/field/battler_positions.hpp"
#include "battle/field/battle_spriteset.hpp"
#include "battle/rules/action_targets.hpp"
#include "battle/rules/record_kinds.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "battle/scenes/rpg2k3/rpg2k3_battle_scene.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {
namespace {

using runtime::InputButton;

// The battle type without a party command. update_start and a cancelled actor command then go
// straight to the running gauges, and an escape from the party window is refused.
constexpr std::int32_t kNoPartyCommand = 1;

bool triggered(const runtime::GameState& game, InputButton button) { return game.input.is_triggered(button); }

// True only while both the engine flag for 2000 and the database switch to the 2000 battle system
// are off. It is handed to each attack action built here and is also a precondition for changing
// rows.
bool two_weapon_split(const runtime::GameState& game) {
  return (game.engine_flags & lcf::engine_flags::kRpg2000) == 0 && !game.database.system.cext_use_rpg2k_battle_system;
}

bool rows_toggle(const runtime::GameState& game) {
  return two_weapon_split(game) && !game.database.battlecommands.cext_disable_row_feature;
}

// The party's Escape needs the request's permission, a condition other than 2 or 4, and a battle
// type that has a party command. The actor's own Escape in run_actor_command tests the request
// alone, so under condition 2 or 4 the two can answer differently.
bool escape_from_party_command(const BattleCore& core, const runtime::GameState& game) {
  const std::int32_t condition = core.state.condition;
  return core.request.escape_allowed && condition != 2 && condition != 4 &&
         game.database.battlecommands.battle_type != kNoPartyCommand;
}

}  // namespace

// --- Start and party command -------------------------------------------------

bool Rpg2k3BattleScene::update_start(runtime::GameState& game) {
  // False means either that the phase has already become Victory or Defeat, or that a troop page
  // is running. In the second case the phase stays Start, and the next call checks again before
  // the battle moves on.
  if (check_battle_end(2, BattlerRef::none(), game)) {
    change_phase(game.database.battlecommands.battle_type == kNoPartyCommand ? Rpg2k3Phase::ActiveTime
                                                                              : Rpg2k3Phase::PartyCommand);
  }
  return true;
}

// While phase_step is 0 the windows are laid out and the call returns before input is read, so one
// call never both opens the window and acts on a key. Later calls only react to the decision key;
// there is no cancel here.
bool Rpg2k3BattleScene::update_party_command(runtime::GameState& game) {
  scenes::CommandWindow& window = *core.party_command_window;
  if (core.phase_step == 0) {
    core.hide_windows();
    window.visible = true;
    window.active = true;
    // A row chosen earlier is kept when the window opens again. Only a negative index is moved to
    // row 0, and only if there is a row to point at.
    if (window.index < 0 && window.item_count > 0) window.index = 0;
    window.update_cursor_rect();
    core.status_window->visible = true;
    core.status_window->x = status_x(game);
    remove_status_cursor(core.status_window);
    core.phase_step = 1;
    return false;
  }
  game.input.input_polled = true;
  if (!triggered(game, InputButton::DECISION)) return false;
  // An index of -1 counts as row 0. With an empty list the size test below then rejects it,
  // because 0 is not below 0.
  const auto row = static_cast<std::size_t>(std::max(window.index, 0));
  if (row >= core.party_command_kinds.size()) return false;
  switch (core.party_command_kinds[row]) {
    case PartyCommandKind::Fight:
    case PartyCommandKind::Auto:
      scenes::play_system_se(game, scenes::kDecisionSe);
      // Fight writes false here, so picking it also ends an automatic battle chosen earlier.
      auto_battle = core.party_command_kinds[row] == PartyCommandKind::Auto;
      change_phase(Rpg2k3Phase::ActiveTime);
      return true;
    case PartyCommandKind::Escape:
      // A refusal leaves phase and window as they are, so the player can pick another row.
      if (!escape_from_party_command(core, game)) {
        scenes::play_system_se(game, scenes::kBuzzerSe);
        return false;
      }
      scenes::play_system_se(game, scenes::kDecisionSe);
      change_phase(Rpg2k3Phase::Escape);
      return true;
    // Win and Lose enter their end phase directly, without asking whether a side has fallen as
    // check_battle_end does.
    case PartyCommandKind::Win:
      scenes::play_system_se(game, scenes::kDecisionSe);
      change_phase(Rpg2k3Phase::Victory);
      return true;
    case PartyCommandKind::Lose:
      scenes::play_system_se(game, scenes::kDecisionSe);
      change_phase(Rpg2k3Phase::Defeat);
      return true;
  }
  return false;
}

// --- The commanded actor -------------------------------------------------------

bool Rpg2k3BattleScene::update_actor_command(runtime::GameState& game) {
  scenes::CommandWindow& window = *core.actor_command_window;
  // Null when nobody is being commanded or party_actor finds no such actor. The window still opens
  // then, but decision and row change are ignored and only cancel works.
  runtime::GameActor* actor = core.commanding ? party_actor(core.commanded_actor, game) : nullptr;
  if (core.phase_step == 0) {
    core.hide_windows();
    if (actor != nullptr) {
      std::vector<std::string> names;
      std::vector<bool> refused;
      for (const lcf::BattleCommand* command : actor->battle_commands(game.database)) {
        names.push_back(command->name);
        refused.push_back(command->type == command_kind::kEscape && !core.request.escape_allowed);
      }
      window.set_commands(game, std::move(names));
      // This must follow set_commands, since refused rows are drawn again over a finished list.
      // With four commands and Escape at row 3, a shorter enabled list is first grown to four
      // entries with true, then entry 3 alone becomes false and is redrawn.
      for (std::size_t row = 0; row < refused.size(); ++row) {
        if (!refused[row]) continue;
        window.enabled.resize(refused.size(), true);
        window.enabled[row] = false;
        window.draw_item(game, static_cast<std::int32_t>(row), kDisabledColour);
      }
      window.index = window.item_count > 0 ? 0 : -1;
    }
    window.update_cursor_rect();
    window.visible = true;
    window.active = true;
    core.status_window->visible = true;
    core.status_window->x = battle_area(game).x;
    core.phase_step = 1;
    return false;
  }
  game.input.input_polled = true;
  if (triggered(game, InputButton::DECISION) && actor != nullptr) {
    // The list is fetched anew and indexed by the window's row, so it must come in the same order
    // as the names set at step 0. The size test covers an empty or shortened list.
    const auto commands = actor->battle_commands(game.database);
    const auto row = static_cast<std::size_t>(std::max(window.index, 0));
    if (row >= commands.size()) return false;
    // Stored before the command runs, so an Escape that is then refused is remembered too. The id
    // passed on below matters only to the skill subset command.
    actor->battler.*runtime::kLastCommand = commands[row]->id;
    return run_actor_command(commands[row]->type, commands[row]->id, game);
  }
  if ((triggered(game, InputButton::LEFT) || triggered(game, InputButton::RIGHT)) && actor != nullptr &&
      rows_toggle(game)) {
    // Left and right do the same: row 1 becomes 0, any other value becomes 1. The position is
    // worked out after the flip and written to the battler. No action is queued, so the actor goes
    // on waiting for a command.
    actor->saved.row = actor->saved.row == 1 ? 0 : 1;
    const auto size = core.state.spriteset ? core.state.spriteset->actor_sprite_size(core.commanded_actor) : std::nullopt;
    const BattlePosition place = actor_battle_position(core.state, core.commanded_actor, size, game);
    actor->battler.battle_x = place.x;
    actor->battler.battle_y = place.y;
    scenes::play_system_se(game, scenes::kDecisionSe);
    return false;
  }
  if (triggered(game, InputButton::CANCEL)) {
    scenes::play_system_se(game, scenes::kCancelSe);
    deselect();
    change_phase(game.database.battlecommands.battle_type == kNoPartyCommand ? Rpg2k3Phase::ActiveTime
                                                                              : Rpg2k3Phase::PartyCommand);
  }
  return false;
}

// Commands that need no further choice queue their action first and call back_to_battle second,
// because that call gives up the commanded actor. The others open a list or the target phase, and
// their action is stored later through follow_confirmation or choose_target.
bool Rpg2k3BattleScene::run_actor_command(std::int32_t kind, std::int32_t subset, runtime::GameState& game) {
  const std::int32_t actor_id = core.commanded_actor;
  const BattlerRef ref = BattlerRef::actor(actor_id);
  switch (kind) {
    case command_kind::kAttack: {
      scenes::play_system_se(game, scenes::kDecisionSe);
      runtime::GameActor* actor = party_actor(actor_id, game);
      // An attack that hits everyone has no target to pick, so it is queued for the whole troop at
      // once and the target phase is skipped.
      if (actor != nullptr && runtime::Battler(*actor).attacks_all(0, game.database)) {
        core.queue_action(ref, new_attack_action(ref, TargetScope::Troop, 1, two_weapon_split(game), game), game);
        back_to_battle();
      } else {
        change_phase(Rpg2k3Phase::EnemyTarget);
      }
      break;
    }
    case command_kind::kSkill:
    case command_kind::kSkillSubset:
      // The plain skill command passes 0 as its subset; only the subset command hands on its own
      // id.
      core.open_skill_list(actor_id, kind == command_kind::kSkillSubset ? subset : 0, game);
      break;
    case command_kind::kDefend:
      scenes::play_system_se(game, scenes::kDecisionSe);
      core.queue_action(ref, new_defend_action(ref, game), game);
      back_to_battle();
      break;
    case command_kind::kItem: core.open_item_list(actor_id, game); break;
    case command_kind::kEscape:
      // Tested again although the row is drawn as disabled: update_actor_command does not look at
      // the enabled list before it runs a command.
      if (!core.request.escape_allowed) {
        scenes::play_system_se(game, scenes::kBuzzerSe);
        break;
      }
      scenes::play_system_se(game, scenes::kDecisionSe);
      change_phase(Rpg2k3Phase::Escape);
      break;
    case command_kind::kSpecial:
      scenes::play_system_se(game, scenes::kDecisionSe);
      core.queue_action(ref, new_null_action(ref, game), game);
      back_to_battle();
      break;
    // An unknown kind does nothing and makes no sound; the actor command stays open.
    default: break;
  }
  return false;
}

// --- Items, skills and targets --------------------------------------------------

void Rpg2k3BattleScene::follow_confirmation(std::uint8_t next) {
  // Apart from the kActionStored marker, the value is cast to a phase unchecked. The numbers the
  // core hands over must therefore match Rpg2k3Phase, for example 7 for EnemyTarget and 8 for
  // AllyTarget.
  if (next == kActionStored)
    back_to_battle();
  else
    change_phase(static_cast<Rpg2k3Phase>(next));
}

void Rpg2k3BattleScene::choose_target(const BattlerRef& target, runtime::GameState& game) {
  // When the core returns false, the battle is not resumed from here.
  if (core.choose_target(target, game)) back_to_battle();
}

// The chosen row indexes the members list directly, so enemy_target_names must give its names in
// the same order as existing_enemies.
bool Rpg2k3BattleScene::update_enemy_target(runtime::GameState& game) {
  scenes::CommandWindow& window = *core.enemy_target_window;
  const std::vector<BattlerRef> members = existing_enemies(game);
  if (core.phase_step == 0) {
    window.set_commands(game, enemy_target_names(game));
    window.visible = true;
    window.active = true;
    window.index = members.empty() ? -1 : 0;
    window.update_cursor_rect();
    core.actor_command_window->active = false;
    core.phase_step = 1;
    return false;
  }
  // Cancel is tested before decision and wins if both come in one frame. It returns to the phase
  // that asked for a target, which need not be the actor command.
  if (triggered(game, InputButton::CANCEL)) {
    scenes::play_system_se(game, scenes::kCancelSe);
    window.visible = false;
    window.active = false;
    change_phase(static_cast<Rpg2k3Phase>(core.previous_phase));
    return false;
  }
  const auto row = static_cast<std::size_t>(std::max(window.index, 0));
  // With no enemies the index is -1 and row becomes 0, which is not below a size of 0, so nothing
  // is chosen.
  if (triggered(game, InputButton::DECISION) && core.commanding && row < members.size())
    choose_target(members[row], game);
  return false;
}

// The status window doubles as the target list: its row is a party position, which is turned into
// an actor id. Cancel therefore only makes it inactive, while the enemy list is also hidden.
bool Rpg2k3BattleScene::update_ally_target(runtime::GameState& game) {
  BattleStatusWindow& window = *core.status_window;
  if (core.phase_step == 0) {
    window.visible = true;
    window.active = true;
    window.index = 0;
    window.update_cursor_rect();
    core.phase_step = 1;
    return false;
  }
  if (triggered(game, InputButton::CANCEL)) {
    scenes::play_system_se(game, scenes::kCancelSe);
    window.active = false;
    change_phase(static_cast<Rpg2k3Phase>(core.previous_phase));
    return false;
  }
  const auto& party = game.party.party;
  const auto row = static_cast<std::size_t>(std::max(window.index, 0));
  if (triggered(game, InputButton::DECISION) && core.commanding && row < party.size())
    choose_target(BattlerRef::actor(party[row]), game);
  return false;
}

// --- The end check -------------------------------------------------------------

bool Rpg2k3BattleScene::check_battle_end(std::int32_t mask, const BattlerRef& battler, runtime::GameState& game) {
  // The troop is tested first, so if both sides have fallen the battle counts as won.
  if (troop_fallen(game)) {
    change_phase(Rpg2k3Phase::Victory);
    return false;
  }
  if (party_fallen(game)) {
    change_phase(Rpg2k3Phase::Defeat);
    return false;
  }
  // Mask 0: the acting battler's turn and command kinds; 1: the first
  // seven kinds; 2: all ten.
  const bool first_seven = mask >= 1;
  const bool acting_kinds = mask != 1;
  // The flags are filled by position and must follow the field order of the struct. Mask 0 gives
  // seven false and three true, mask 1 the reverse, mask 2 ten true.
  const lcf::TroopPageCondition::Flags allowed{first_seven, first_seven, first_seven, first_seven,  first_seven,
                                               first_seven, first_seven, acting_kinds, acting_kinds, acting_kinds};
  // The meaning of acting depends on the context: an actor id for an actor, a position in the
  // troop for an enemy. Without a battler the context stays None and acting stays 0.
  interpreter::BattlePageContext context = interpreter::BattlePageContext::None;
  std::int32_t acting = 0;
  if (battler.is_actor()) {
    context = interpreter::BattlePageContext::Actor;
    acting = battler.actor_id;
  } else if (battler.is_enemy()) {
    context = interpreter::BattlePageContext::Enemy;
    acting = static_cast<std::int32_t>(battler.troop_index);
  }
  interpreter::GameStateBridge bridge(game);
  core.interpreter.start_battle_event_page(allowed, context, acting, bridge, core.state);
  // Whether a page started is read from the interpreter afterwards. A caller that gets false must
  // hold its phase, since an event now runs.
  return !core.event_running();
}

}  // namespace corvalen::battle
