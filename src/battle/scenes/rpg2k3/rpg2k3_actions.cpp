// The 2003 battle's running phase and its ends: the turn queue's front
// action carried out step by step (the step forward, the pose, the
// animation, each hit's effect and damage number, the way back), the next
// ready actor handed to the player, and victory, defeat and escape.
#include <algorithm>

#include "battle/field/battle_spriteset.hpp"
#include "battle/model/battle_random.hpp"
#include "battle/rules/battler_info.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "battle/scenes/rpg2k3/rpg2k3_battle_scene.hpp"
#include "battle/text/battle_messages.hpp"
#include "interpreter/core/execution_frame.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/arith.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/messages/battle_texts.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {
namespace {

using runtime::InputButton;

// The step the action's steps end on: the action was dropped.
constexpr std::uint8_t kActionDone = 20;
// The horizontal distance for both kinds of approach: 24 to the left of the actor's own place, or
// 24 to the right of the target's place.
constexpr std::int32_t kStepAside = 24;
constexpr std::int32_t kMoveLength = 25;
constexpr std::int32_t kDodgeMessage = 3;
constexpr std::uint8_t kMissNumber = 2;
constexpr std::int32_t kLabelWait = 30;
constexpr std::int32_t kLabelMinimum = 10;

// Finds the sprite by actor id and returns a pointer into the spriteset, which keeps ownership.
// The result is null for an enemy, before a spriteset exists, or when no sprite carries the id, so
// callers test it before setting a pose.
ActorBattlerSprite* actor_sprite(const BattlerRef& battler, BattleState& state) {
  if (!battler.is_actor() || !state.spriteset) return nullptr;
  for (ActorBattlerSprite& sprite : state.spriteset->actors)
    if (sprite.actor_id() == battler.actor_id) return &sprite;
  return nullptr;
}

// Writes to the battler's own data rather than to a sprite. A battler that no longer resolves is
// passed over silently.
void set_position(const BattlerRef& battler, std::int32_t x, std::int32_t y, runtime::GameState& game) {
  if (auto resolved = resolve(battler, game)) {
    resolved->battler_data_mut().battle_x = x;
    resolved->battler_data_mut().battle_y = y;
  }
}

// The troop pages that watch turns or commands run again after an action.
void rearm_turn_pages(BattleCore& core, const runtime::GameState& game) {
  // Troop ids count from 1 while the database list counts from 0. An id of 0 wraps to a huge index
  // here, but the next line refuses it before the index is used.
  const auto troop = static_cast<std::size_t>(core.state.troop_id) - 1;
  if (core.state.troop_id < 1 || troop >= game.database.troops.size()) return;
  const auto& pages = game.database.troops[troop].pages;
  auto& done = core.interpreter.troop_page_done;
  // The two lists may differ in length, so the walk stops at the shorter one. Only pages with a
  // turn or command condition lose their done mark; the others keep it.
  for (std::size_t page = 0; page < pages.size() && page < done.size(); ++page) {
    const auto& flags = pages[page].condition.flags;
    if (flags.turn || flags.turn_enemy || flags.turn_actor || flags.command_actor) done[page] = false;
  }
}

// An action that does something: kinds 1 to 9.
bool acts(BattleActionKind kind) { return kind != BattleActionKind::None && kind != BattleActionKind::DoNothing; }

}  // namespace

// Runs at most one step of the front action per call, or hands one waiting actor to the player
// when no action is queued. In phase_step, 0 means the phase was just entered or an action just
// ended, 1 means an action is under way, and 2 means idle with the windows already set.
bool Rpg2k3BattleScene::update_active_time(runtime::GameState& game) {
  if (auto_battle) {
    // Auto battle is left by the cancel button. Actions already queued stay queued; only actors
    // that become ready later wait for the player again.
    game.input.input_polled = true;
    if (game.input.is_triggered(InputButton::CANCEL)) {
      auto_battle = false;
      scenes::play_system_se(game, scenes::kCancelSe);
    }
  }
  if (core.phase_step == 0) {
    core.hide_windows();
    core.status_window->visible = true;
    core.status_window->x = battle_area(game).x;
    remove_status_cursor(core.status_window);
    if (!core.turn_queue.empty()) return run_front_action(true, game);
    core.phase_step = 2;
  }
  // In the idle step a newly queued action still needs its opening work, so it counts as fresh. In
  // step 1 the same action is simply carried on.
  if (!core.turn_queue.empty()) return run_front_action(core.phase_step == 2, game);
  if (auto_battle || ready_queue.empty()) return false;
  // The ready queue holds positions in the party, not actor ids, so the position is checked
  // against the party's present size before it is used as an index. The entry is not removed here;
  // update_readiness drops it once the actor has an action pending.
  const std::uint64_t position = ready_queue.front();
  const auto& party = game.party.party;
  if (position >= party.size() || !commandable(party[position], game)) return false;
  core.commanding = true;
  core.commanded_actor = party[position];
  point_status_at(core.status_window, core.commanded_actor, game);
  change_phase(Rpg2k3Phase::ActorCommand);
  return true;
}

// Carries the queue's front action one step further. The opening work runs only when fresh is set:
// it resets action_step, and it discards the entry and its pending action if the battler no longer
// exists.
bool Rpg2k3BattleScene::run_front_action(bool fresh, runtime::GameState& game) {
  const BattlerRef battler = core.turn_queue.front();
  if (fresh) {
    core.hide_windows();
    core.status_window->visible = true;
    remove_status_cursor(core.status_window);
    if (!battler_exists(battler, game)) {
      core.turn_queue.pop_front();
      core.state.pending_actions.remove(battler);
      core.phase_step = 0;
      return true;
    }
    // Applied before the action is taken out of pending_actions below, so the step runs with
    // whatever action is stored after the restriction has been dealt with.
    core.apply_restriction(battler, game);
    action_step = 0;
    core.phase_step = 1;
  }
  // The action is taken out for the length of one step, so the step can change its own copy, and
  // is stored again afterwards. Between steps it therefore stays pending, which keeps
  // update_readiness from queueing the same battler twice. Without an action the turn ends at
  // once.
  std::optional<BattleAction> action = core.state.pending_actions.remove(battler);
  if (!action) return end_action(battler, nullptr, game);
  const bool more = run_action_step(battler, *action, game);
  // end_action sets kActionDone. Storing the action again after that would leave the battler
  // marked as pending with no place in the queue, and it would never become ready again.
  if (action_step != kActionDone) core.set_action(battler, std::move(*action));
  return more;
}

// A state machine over action_step. A usual attack goes 0 to 6, then 7 if the actor moves, 8, 11,
// 12, and then 14 and 17 in turn for each hit. It closes with 18, 7 again for the way back, and
// 19, which falls to the default case and ends the action.
bool Rpg2k3BattleScene::run_action_step(const BattlerRef& battler, BattleAction& action, runtime::GameState& game) {
  switch (action_step) {
    case 0: {
      if (auto user = resolve(battler, game)) {
        runtime::BattlerData& data = user->battler_data_mut();
        data.*runtime::kBattleTurns = lcf::saturating_add(data.*runtime::kBattleTurns, 1);
      }
      // Three counters advance together with each action carried out: the battler's own above, the
      // battle's and the party's. They saturate, so a very long battle stops at the limit instead
      // of wrapping. They must move before the pages are rearmed, since those pages watch turns.
      core.state.turn = lcf::saturating_add(core.state.turn, 1);
      game.party.turns = lcf::saturating_add(game.party.turns, 1);
      rearm_turn_pages(core, game);
      action_step = 1;
      return true;
    }
    case 1:
      // The step is moved on before the check, so if the battle goes on the action resumes at step
      // 2 and does not repeat this check.
      action_step = 2;
      return check_battle_end(0, battler, game);
    case 2: {
      if (auto user = resolve(battler, game)) {
        // Poison-like changes come before the action itself, and a change of 0 shows no number.
        // The state turns are counted afterwards, so a state that wears off now has still had its
        // effect this time.
        const std::int32_t change =
            user->apply_state_hp_sp_effects(game.database, game.engine_limits, game.engine_flags);
        if (change != 0) pop_value(battler, change, game);
        user->update_state_turns(game.database, game.engine_limits, game.engine_flags, game.rng);
      }
      // An idle action skips the label, targets and animation, but it still goes through
      // end_action, which empties the gauge.
      action_step = acts(action.kind) ? 3 : 19;
      return true;
    }
    case 3: {
      show_label(battle_action_message(action, 0, game), game);
      if (auto sound = action.sound_effect(game)) runtime::play_sound(*sound, false, game.sound_context());
      action_step = 4;
      return true;
    }
    case 4: {
      const auto user = resolve(battler, game);
      if (battler.is_actor() && user) {
        const runtime::BattlerData& data = user->battler_data();
        const std::int32_t combo = data.*runtime::kComboCount;
        // A combo counts only from 2 up and only when the last command is the one the combo was
        // set for. With 2 hits of which 1 is the first weapon's, a combo of 3 gives 6 hits and 3
        // for the first weapon, so the share between the weapons is kept.
        if (combo >= 2 && data.*runtime::kLastCommand == data.*runtime::kComboCommand) {
          action.hit_count = lcf::saturating_mul(action.hit_count, combo);
          auto* attack = action.payload_as<AttackPayload>();
          if (action.kind == BattleActionKind::Attack && attack != nullptr && attack->first_weapon_hits >= 1)
            attack->first_weapon_hits = lcf::saturating_mul(attack->first_weapon_hits, combo);
        }
      }
      action_step = 5;
      return true;
    }
    case 5:
      // Targets are settled only now, after the state effects and the battle end check, and before
      // step 6 needs a current target to walk to.
      action.resolve_targets(game);
      action_step = 6;
      return true;
    case 6: {
      const std::int32_t movement = action.movement(game);
      action_step = 8;
      // Only actors move. Movement 1 goes 24 left of the actor's own place; any other nonzero
      // value goes to 24 right of the current target. From x 240 with a target at x 80, that is
      // 216 or 104. Both ends are stored because the way back uses them swapped.
      if (battler.is_actor() && movement != 0 && action.has_current()) {
        move_from = battler_position(battler, game);
        const auto target = battler_position(action.current_target(), game);
        move_to = movement == 1 ? std::pair{move_from.first - kStepAside, move_from.second}
                                : std::pair{target.first + kStepAside, target.second};
        move_progress = 0;
        move_returning = false;
        action_step = 7;
      }
      return true;
    }
    case 7: {
      // Progress grows by 2 against a length of 25, so a walk takes 13 calls. The last one reaches
      // 26, and the cap at 1.0 makes the battler land exactly on its goal. The position is always
      // worked out from the start point, so rounding does not add up.
      move_progress += 2;
      const double t = std::min(move_progress / static_cast<double>(kMoveLength), 1.0);
      const auto& from = move_returning ? move_to : move_from;
      const auto& to = move_returning ? move_from : move_to;
      set_position(battler, static_cast<std::int32_t>(from.first + t * (to.first - from.first)),
                   static_cast<std::int32_t>(from.second + t * (to.second - from.second)), game);
      if (move_progress < kMoveLength) return false;
      // The same step serves both ways: going out leads on to the pose, coming back leads to the
      // end.
      action_step = move_returning ? 19 : 8;
      return true;
    }
    case 8:
      if (ActorBattlerSprite* sprite = actor_sprite(battler, core.state))
        sprite->set_pose(action.battler_pose() + 1, PoseLoop::ReturnToIdle, 0, game);
      action_step = 11;
      return true;
    case 9:
    case 10: action_step = 11; return true;
    case 11:
    case 12: {
      // Step 11 starts the animation on the targets as chosen. Step 12 starts it a second time
      // only if apply_reflection says the action was turned back. An animation id below 1 shows
      // nothing, but because the reflection is tested first it is still applied.
      const bool reflect = action_step == 12;
      const std::int32_t animation = action.animation_id(0, game);
      if ((!reflect || action.apply_reflection(game)) && animation >= 1) {
        const std::int32_t length = action.start_animation(animation, core.state, game);
        if (length >= 1) set_wait(length, length);
      }
      action_step = reflect ? 14 : 12;
      return true;
    }
    case 13:
    case 14:
      // The target may have become invalid since it was chosen, for example through an earlier
      // hit. The hit is then left out and step 17 decides how to go on.
      if (action.has_current() && action.is_valid_target(action.current_target(), game)) {
        action.execute(core.state.condition, game);
        if (action.result.switch_id >= 1) game.switches.set(action.result.switch_id, true);
        show_result(action, game);
      }
      action_step = 17;
      return true;
    case 17:
      ++action.hits_done;
      // Further hits return to step 14, not 11, so the animation and the reflection are done once
      // per action. Two hits on two targets visit step 14 four times.
      if (action.hits_done < action.hit_count && action.has_current() &&
          action.is_valid_target(action.current_target(), game)) {
        action_step = 14;
        return true;
      }
      // The hit count starts over for the next target; without this, later targets would get fewer
      // hits than the first.
      action.hits_done = 0;
      if (action.next_target(game)) {
        action_step = 14;
        return true;
      }
      action.apply_switches(game);
      action_step = 18;
      return true;
    case 18:
      // The way back is needed only after a walk out. After a finished return move_returning stays
      // true, so a later action without movement goes straight to the end even though
      // move_progress still holds its old value.
      if (move_progress < 1 || move_returning) {
        action_step = 19;
      } else {
        move_returning = true;
        move_progress = 0;
        action_step = 7;
      }
      return true;
    default: return end_action(battler, &action, game);
  }
}

// Expects execute to have filled action.result. It applies that result to the target and shows the
// number, pose, blink and sound that go with it; a failed result changes nothing on the target.
void Rpg2k3BattleScene::show_result(BattleAction& action, runtime::GameState& game) {
  if (!action.has_current()) return;
  const BattlerRef target = action.current_target();
  interpreter::GameStateBridge bridge(game);
  const HookContext hooks{core.interpreter, bridge, core.state};
  if (!action.result.success) {
    const auto* skill = action.payload_as<SkillPayload>();
    // Actions other than skills always make the dodge sound when they fail, while a skill does so
    // only if its failure message is number 3. The miss text appears in either case.
    if (action.kind != BattleActionKind::Skill || (skill != nullptr && skill->skill.failure_message == kDodgeMessage))
      scenes::play_system_se(game, scenes::kDodgeSe);
    place_damage_number(core.state, &hooks, target, 0, game.database.terms.miss, kMissNumber, game);
    return;
  }
  // Read before the result is applied, so the death fade and its sound come only with the hit that
  // kills, not with a later hit on a battler already down.
  const bool was_alive = !battler_is_dead(target, game);
  action.apply_result(game, &hooks);
  if (action.result.hp.set) {
    pop_value(target, action.result.hp.change, game);
    if (!action.result.positive) {
      if (target.is_enemy()) {
        if (auto enemy = resolve(target, game))
          enemy->as_enemy()->countdowns[runtime::GameEnemy::kDamageBlink] = runtime::GameEnemy::kEffectFrames;
        scenes::play_system_se(game, scenes::kEnemyDamagedSe);
      } else {
        if (ActorBattlerSprite* sprite = actor_sprite(target, core.state))
          sprite->set_pose(pose::kDamaged, PoseLoop::ReturnToIdle, 0, game);
        scenes::play_system_se(game, scenes::kActorDamagedSe);
      }
    }
  }
  if (was_alive && battler_is_dead(target, game) && target.is_enemy()) {
    if (auto enemy = resolve(target, game))
      enemy->as_enemy()->countdowns[runtime::GameEnemy::kDeathFade] = runtime::GameEnemy::kEffectFrames;
    scenes::play_system_se(game, scenes::kEnemyDeathSe);
  }
}

// The single way out of an action. A null action means there was nothing to carry out, and then
// the gauge and the defending mark stay as they are.
bool Rpg2k3BattleScene::end_action(const BattlerRef& battler, const BattleAction* action, runtime::GameState& game) {
  if (action != nullptr) {
    if (auto user = resolve(battler, game)) {
      runtime::BattlerData& data = user->battler_data_mut();
      // The gauge restarts from empty after the action. Defending lasts until the battler ends an
      // action of another kind.
      data.battle_value = 0;
      if (action->kind != BattleActionKind::Defend) data.defending = false;
    }
  }
  action_step = kActionDone;
  core.state.pending_actions.remove(battler);
  if (!core.turn_queue.empty()) core.turn_queue.pop_front();
  if (core.help_window) core.help_window->visible = false;
  if (core.status_window) core.status_window->refresh(game);
  // The queue, the pending list and the step are all settled before the end check, because that
  // check may change the phase and must not find a half-finished action.
  core.phase_step = 0;
  check_battle_end(1, battler, game);
  return true;
}

// --- The ends ---------------------------------------------------------------------

bool Rpg2k3BattleScene::update_victory(runtime::GameState& game) {
  // The first pass sets the poses and announces the victory; the next pass finishes the battle.
  if (core.phase_step == 0) {
    core.hide_windows();
    core.status_window->visible = false;
    for (const std::int16_t id : game.party.party) {
      runtime::GameActor* actor = party_actor(id, game);
      if (actor == nullptr) continue;
      const runtime::Battler battler(*actor);
      // The fallen keep their present pose. Hit points and the death state are both tested, and
      // either one is enough to leave an actor out.
      if (battler.hp() < 1 || battler.has_state(runtime::kDeathState)) continue;
      if (ActorBattlerSprite* sprite = actor_sprite(BattlerRef::actor(id), core.state))
        sprite->set_pose(pose::kVictory, PoseLoop::Repeat, 0, game);
    }
    announce_victory(core, game);
    core.phase_step = 1;
    return true;
  }
  core.finish(kBattleVictory, game);
  return false;
}

bool Rpg2k3BattleScene::update_defeat(runtime::GameState& game) {
  if (core.phase_step == 0) {
    core.hide_windows();
    core.status_window->visible = false;
    const lcf::BattleCommands& commands = game.database.battlecommands;
    // The database's death handler replaces the defeat message, but only under the 2003 engine
    // flag. If its common event has no commands, neither is shown and the next pass ends the
    // battle.
    if ((game.engine_flags & lcf::engine_flags::kRpg2003) != 0 && commands.death_handler) {
      interpreter::GameStateBridge bridge(game);
      if (auto list = bridge.common_event_commands(commands.death_event)) {
        // A refused push (a full stack) leaves the defeat to go on at once.
        (void)core.interpreter.push_frame(bridge, interpreter::triggers::kCalled, interpreter::FrameKind::CommonEvent,
                                          std::move(*list), commands.death_event, 0);
      }
    } else {
      announce_defeat(game);
    }
    core.phase_step = 1;
    return true;
  }
  core.finish(kBattleDefeat, game);
  return false;
}

// Step 0 decides the attempt, step 1 closes a successful one and step 2 sends the party back to
// the battle after a failure.
bool Rpg2k3BattleScene::update_escape(runtime::GameState& game) {
  switch (core.phase_step) {
    case 0: {
      core.hide_windows();
      core.status_window->visible = false;
      const bool sure = core.request.first_strike || core.interpreter.forced_flee;
      // With a chance of 60 the rolls 0 to 59 escape. Each failure adds 10, so the next try stands
      // at 70. A sure escape draws no random number at all, which leaves the generator's sequence
      // untouched.
      if (!sure && battle_range(game.rng, 0, 99) >= core.escape_chance) {
        core.escape_chance = lcf::saturating_add(core.escape_chance, 10);
        show_label(game.database.terms.escape_failure, game);
        set_wait(kLabelWait, kLabelMinimum);
        core.phase_step = 2;
        return true;
      }
      scenes::play_system_se(game, scenes::kEscapeSe);
      escaped = true;
      show_label(game.database.terms.escape_success, game);
      set_wait(kLabelWait, kLabelMinimum);
      core.phase_step = 1;
      return true;
    }
    case 1:
      core.help_window->visible = false;
      core.finish(kBattleEscape, game);
      return false;
    default:
      core.help_window->visible = false;
      // A failed escape costs the whole party its gauges, not only one actor. The ready queue is
      // emptied along with them, since nobody in it is ready any more.
      for (const std::int16_t id : game.party.party) {
        if (runtime::GameActor* actor = party_actor(id, game)) actor->battler.battle_value = 0;
      }
      ready_queue.clear();
      deselect();
      change_phase(Rpg2k3Phase::ActiveTime);
      return true;
  }
}

}  // namespace corvalen::battle
