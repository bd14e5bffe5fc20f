// The 2000 battle's turn: the order of the chosen actions, each battler's
// action step by step with its messages and waits, the per-turn state
// effects, and the ends: victory, defeat and escape.
#include <algorithm>

#include "battle/model/battle_random.hpp"
#include "battle/rules/battler_info.hpp"
#include "battle/rules/record_kinds.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "battle/scenes/rpg2k/rpg2k_battle_scene.hpp"
#include "battle/text/battle_messages.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/messages/battle_texts.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "runtime/state/game_state.hpp"
#include "runtime/state/message_context.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {
namespace {

// The failure message kind with which a missed skill plays the dodge sound.
constexpr std::int32_t kDodgeMessage = 3;
// Large enough to put ordinary agility values behind a first-attack weapon: agility 40 counts as
// 10040.
constexpr std::int32_t kFirstAttackBonus = 10000;

namespace step {
// Values of action_step, the stage of the action now running. run_action_step handles one stage
// per call. A hit goes from kExecute to kNextHit, by way of kMiss if it failed, and finish_action
// sends it back to kExecute for a further hit or target.
constexpr std::uint8_t kFlash = 0;
constexpr std::uint8_t kAnnounce = 1;
constexpr std::uint8_t kAnimate = 2;
constexpr std::uint8_t kReflect = 3;
constexpr std::uint8_t kExecute = 4;
constexpr std::uint8_t kCritical = 5;
constexpr std::uint8_t kApply = 6;
constexpr std::uint8_t kMiss = 7;
constexpr std::uint8_t kHpMessage = 8;
constexpr std::uint8_t kParameterMessages = 9;
constexpr std::uint8_t kStateMessages = 10;
constexpr std::uint8_t kAttributeMessages = 11;
constexpr std::uint8_t kDeathMessage = 12;
// The value after this one, 15, marks a finished action; update_turn tests for it, so no stage may
// take that number.
constexpr std::uint8_t kNextHit = 14;
}  // namespace step

// The turn's phase steps.
namespace turn_step {
// Values of core.phase_step during TurnExecution. kNextBattler and kAction alternate until the
// queue is empty, then the effects and the end check close the turn.
constexpr std::int32_t kStart = 0;
constexpr std::int32_t kNextBattler = 1;
constexpr std::int32_t kAction = 2;
constexpr std::int32_t kEffects = 3;
// After the per-turn effects: only the end check, so a troop event
// started there resumes without applying them again.
constexpr std::int32_t kEndCheck = 4;
}  // namespace turn_step

// The order key's base: the agility, with the first-attack weapon bonus.
std::int64_t order_agility(const BattlerRef& ref, runtime::GameState& game) {
  // A battler that cannot be found still gets a low base of 1, so it keeps a place in the order
  // and update_turn can deal with it when its turn comes.
  if (ref.is_actor() && ref.actor_id <= 0) return 1;
  const auto battler = resolve(ref, game);
  if (!battler) return 1;
  std::int64_t agility = battler->agility(0, game.database, game.engine_limits);
  if (const runtime::GameActor* actor = battler->as_actor()) {
    // Added before the caller works out the random part, so the bonus widens that part too: 10040
    // allows a draw up to 2513 and not just 13.
    if (has_preemptive_weapon(*actor, game)) agility += kFirstAttackBonus;
  }
  return agility;
}

// Used to pick the wording for a party member or an enemy. Without a current target the answer is
// false, so the call needs no test beforehand.
bool target_is_actor(const BattleAction& action) { return action.has_current() && action.current_target().is_actor(); }

// State ids start at 1, so id 3 reads index 2. Ids below 1 are taken as 1, and an id past the
// table gives null.
const lcf::State* state_record(std::int32_t id, const runtime::GameState& game) {
  const auto index = static_cast<std::size_t>(std::max(id, 1)) - 1;
  return index < game.database.states.size() ? &game.database.states[index] : nullptr;
}



}  // namespace

// Replaces the queue with the same battlers, fastest first. Each key is drawn once and stored
// before sorting, because a random draw inside the comparison would give the sort contradictory
// answers.
void Rpg2kBattleScene::order_turn_queue(runtime::GameState& game) {
  struct Entry {
    std::size_t position;
    std::int32_t key;
    BattlerRef battler;
  };
  std::vector<Entry> entries;
  entries.reserve(core.turn_queue.size());
  for (std::size_t position = 0; position < core.turn_queue.size(); ++position) {
    const BattlerRef& battler = core.turn_queue[position];
    const std::int64_t agility = order_agility(battler, game);
    // The random part grows with speed. Agility 50 gives 12 here and a highest draw of 15, so the
    // key lies between 50 and 65. A negative agility gives 0 here and draws up to 3.
    const std::int64_t s = std::max<std::int64_t>(agility / 4, 0);
    const auto highest = static_cast<std::int32_t>(std::min<std::int64_t>(s + 3, INT32_MAX));
    const std::int64_t key = agility + battle_range(game.rng, 0, highest);
    // The sum is formed in 64 bits and clamped, so an extreme agility stays at the end of the
    // range and does not wrap round to the other.
    entries.push_back({position, static_cast<std::int32_t>(std::clamp<std::int64_t>(key, INT32_MIN, INT32_MAX)),
                       battler});
  }
  // Stable, so battlers with equal keys keep the order in which they stood in the queue.
  std::ranges::stable_sort(entries, std::greater{}, &Entry::key);
  core.turn_queue.clear();
  for (const Entry& entry : entries) core.turn_queue.push_back(entry.battler);
}

bool Rpg2kBattleScene::update_turn(runtime::GameState& game) {
  switch (core.phase_step) {
    case turn_step::kStart:
      show_log_only();
      // Both counters stop at their highest value and do not wrap.
      core.state.turn = lcf::saturating_add(core.state.turn, 1);
      game.party.turns = lcf::saturating_add(game.party.turns, 1);
      // Clears the done mark of each troop page, so that the marks of the last turn do not carry
      // over into this one.
      core.interpreter.troop_page_done.assign(core.interpreter.troop_page_done.size(), false);
      // Set before the end check, which may change the phase. Written afterwards, the value would
      // land in the step of the new phase.
      core.phase_step = turn_step::kNextBattler;
      check_battle_end(game);
      return true;
    case turn_step::kNextBattler: {
      if (core.turn_queue.empty()) {
        core.phase_step = turn_step::kEffects;
        return true;
      }
      const BattlerRef front = core.turn_queue.front();
      // A battler may have fallen or left since choosing. It is then dropped together with its
      // stored action, and the next pass looks at the one behind it.
      if (battler_exists(front, game)) {
        // Applied just before the action and not when it was chosen, since an earlier action of
        // this turn may have changed the battler's states.
        core.apply_restriction(front, game);
        action_step = step::kFlash;
        core.phase_step = turn_step::kAction;
      } else {
        core.turn_queue.pop_front();
        core.state.pending_actions.remove(front);
      }
      return true;
    }
    case turn_step::kAction: {
      if (core.turn_queue.empty()) {
        core.phase_step = turn_step::kNextBattler;
        return true;
      }
      // A copy, not a reference: finish_action pops the queue during run_action_step, and the
      // battler is still needed afterwards.
      const BattlerRef front = core.turn_queue.front();
      // The action is taken out of the store for each pass and put back below, so between two
      // passes it rests in pending_actions.
      std::optional<BattleAction> action = core.state.pending_actions.remove(front);
      // Without a stored action the battler's turn simply passes: it leaves the queue and the end
      // check runs as after a normal action.
      if (!action) {
        core.turn_queue.pop_front();
        if (core.status_window) core.status_window->refresh(game);
        core.phase_step = turn_step::kNextBattler;
        check_battle_end(game);
        return true;
      }
      run_action_step(*action, game);
      // An unfinished action goes back under its battler for the next pass. A finished one is
      // dropped, since finish_action has already removed the battler from the queue.
      if (action_step != step::kNextHit + 1) core.set_action(front, std::move(*action));
      return true;
    }
    case turn_step::kEffects: {
      auto settle = [&](const BattlerRef& ref) {
        if (!battler_exists(ref, game)) return;
        runtime::Battler battler = *resolve(ref, game);
        // The HP and SP effects come before the state turns are counted, so a state that ends now
        // still takes effect this last time.
        battler.apply_state_hp_sp_effects(game.database, game.engine_limits, game.engine_flags);
        battler.update_state_turns(game.database, game.engine_limits, game.engine_flags, game.rng);
        // Defending holds through the turn and ends here, after the queue has run out. Battlers
        // skipped above keep their flag.
        battler.battler_data_mut().defending = false;
      };
      for (const BattlerRef& ref : side_battlers(kPartySide, game)) settle(ref);
      for (const BattlerRef& ref : side_battlers(kTroopSide, game)) settle(ref);
      if (core.status_window) core.status_window->refresh(game);
      core.phase_step = turn_step::kEndCheck;
      return true;
    }
    default:
      // On false the step stays, so after a troop event only this check is repeated.
      if (check_battle_end(game)) {
        place_band_windows(game, false, false);
        change_phase(Rpg2kPhase::PartyCommand);
      }
      return true;
  }
}

// Carries out the stage named by action_step and sets the next one. The waits set on the way pace
// the stages, so what is shown must be pushed before the step moves on. Results are worked out in
// kExecute but take effect in kApply.
void Rpg2kBattleScene::run_action_step(BattleAction& action, runtime::GameState& game) {
  const runtime::TermContext terms = runtime::term_context(game);
  const lcf::Terms& words = game.database.terms;
  auto user_name = [&] { return std::string(battler_name(action.source, game)); };
  auto target_name = [&] { return action.has_current() ? std::string(battler_name(action.current_target(), game)) : std::string(); };
  // With wait false the line is pushed without a pause of its own, so several changes can appear
  // together.
  auto say = [&](const std::string& text, bool wait) {
    push_lines_in_view(text, game);
    if (wait) set_wait(30, 10);
  };
  switch (action_step) {
    case step::kFlash:
      if (action.source.is_enemy()) {
        if (auto user = resolve(action.source, game)) start_white_flash(user->battler_data_mut());
      }
      // Nothing is announced or aimed, but the action still passes through finish_action, which
      // counts the battler's turn and takes it off the queue.
      if (action.kind == BattleActionKind::None || action.kind == BattleActionKind::DoNothing) {
        action_step = step::kNextHit;
        return;
      }
      // Targets are resolved as the action starts and not when it was chosen, because earlier
      // actions may have changed who is still there. The later stages all work on the current
      // target set here.
      action.resolve_targets(game);
      action_step = step::kAnnounce;
      return;
    case step::kAnnounce:
      if (auto sound = action.sound_effect(game)) runtime::play_sound(*sound, false, game.sound_context());
      if (message_log_window) {
        message_log_window->lines.clear();
        message_log_window->first_line = 0;
        message_log_window->needs_refresh = true;
      }
      // The announcement has up to two lines. An empty one is skipped, so it leaves no gap in the
      // log.
      for (std::int32_t line = 0; line < 2; ++line) {
        const std::string text = battle_action_message(action, line, game);
        if (!text.empty()) message_log_window->push_text(text, game);
      }
      set_wait(30, 10);
      action_step = step::kAnimate;
      return;
    case step::kAnimate:
    case step::kReflect: {
      // Two stages share this code. The first plays the animation; the second plays it again only
      // if apply_reflection reports a reflection. Then the action goes on to kExecute.
      const bool again = action_step == step::kReflect;
      if (!again || action.apply_reflection(game)) {
        const std::int32_t animation = action.animation_id(0, game);
        if (animation >= 1) {
          const std::int32_t length = action.start_animation(animation, core.state, game);
          // The wait lasts as long as the animation, so the result does not appear while it is
          // still playing.
          if (length >= 1) set_wait(length, length);
        }
      }
      action_step = again ? step::kExecute : step::kReflect;
      return;
    }
    case step::kExecute:
      // The target may have become invalid in the meantime. The hit is then passed over, and
      // finish_action looks for another target.
      if (action.has_current() && action.is_valid_target(action.current_target(), game)) {
        // Only fills action.result. Keeping it apart from kApply lets the critical message come
        // before the damage is dealt.
        action.execute(core.state.condition, game);
        action_step = step::kCritical;
      } else {
        action_step = step::kNextHit;
      }
      return;
    case step::kCritical:
      if (action.result.success && action.result.critical)
        say(runtime::format_critical_hit_message(terms, user_name(), target_name(), target_is_actor(action)), true);
      action_step = step::kApply;
      return;
    case step::kApply: {
      // Checked here and not in kExecute, so a failed hit leaves the target untouched and goes on
      // to its miss message.
      if (!action.result.success) {
        action_step = step::kMiss;
        return;
      }
      const BattlerRef target = action.current_target();
      // Must be read before apply_result. Together with the test below it limits the death sound
      // and fade to the hit that brought the enemy down.
      const bool was_alive = !battler_is_dead(target, game);
      interpreter::GameStateBridge bridge(game);
      const HookContext hooks{core.interpreter, bridge, core.state};
      action.apply_result(game, &hooks);
      // Asks whether HP was affected, not by how much, so a hit for 0 also gives the blink or the
      // shake. Healing is kept out by the positive flag.
      if (action.result.hp.set && !action.result.positive) {
        if (target.is_enemy()) {
          if (auto enemy = resolve(target, game))
            enemy->as_enemy()->countdowns[runtime::GameEnemy::kDamageBlink] = runtime::GameEnemy::kEffectFrames;
          scenes::play_system_se(game, scenes::kEnemyDamagedSe);
        } else {
          game.screen.shake(3, 5, 16);
          scenes::play_system_se(game, scenes::kActorDamagedSe);
        }
      }
      if (was_alive && battler_is_dead(target, game) && target.is_enemy()) {
        if (auto enemy = resolve(target, game))
          enemy->as_enemy()->countdowns[runtime::GameEnemy::kDeathFade] = runtime::GameEnemy::kEffectFrames;
        scenes::play_system_se(game, scenes::kEnemyDeathSe);
      }
      action_step = step::kHpMessage;
      return;
    }
    case step::kMiss: {
      const auto* skill = action.payload_as<SkillPayload>();
      // A missed attack or other action plays the sound in any case. A skill does so only with the
      // matching failure message, and one without a skill payload stays silent.
      if (action.kind != BattleActionKind::Skill || (skill != nullptr && skill->skill.failure_message == kDodgeMessage))
        scenes::play_system_se(game, scenes::kDodgeSe);
      const std::string text = battle_miss_message(action, game);
      if (!text.empty()) say(text, true);
      action_step = step::kNextHit;
      return;
    }
    case step::kHpMessage: {
      const ValueChange& hp = action.result.hp;
      // Absorption is tested first, because its sign does not matter to the text. After that the
      // sign decides: 30 reads as recovery of 30, -25 as damage of 25, and 0 as no damage. The
      // lowest 32-bit value has no positive counterpart, so it is shown as the highest one.
      if (hp.set) {
        std::string text;
        const bool actor = target_is_actor(action);
        if (hp.absorb)
          text = runtime::format_hp_absorbed_message(terms, user_name(), target_name(), actor, std::abs(hp.change),
                                                     words.health_points);
        else if (hp.change >= 1)
          text = runtime::format_hp_recovery_message(terms, target_name(), hp.change, words.health_points);
        else if (hp.change < 0)
          text = runtime::format_damage_message(terms, target_name(), actor,
                                                hp.change == INT32_MIN ? INT32_MAX : -hp.change);
        else
          text = runtime::format_no_damage_message(terms, target_name(), actor);
        say(text, true);
      }
      action_step = step::kParameterMessages;
      return;
    }
    case step::kParameterMessages: {
      const ValueChange& sp = action.result.sp;
      // An SP change of 0 is passed over in silence, unlike HP, where 0 has a message of its own.
      // The HP formatters are reused with the word for SP.
      if (sp.set && sp.change != 0) {
        if (sp.absorb)
          say(runtime::format_hp_absorbed_message(terms, user_name(), target_name(), target_is_actor(action),
                                                  std::abs(sp.change), words.spirit_points),
              false);
        else if (sp.change < 1)
          say(runtime::format_parameter_change_message(terms, target_name(), sp.change, words.spirit_points), false);
        else
          say(runtime::format_hp_recovery_message(terms, target_name(), sp.change, words.spirit_points), false);
      }
      // The order of the words must match the order of result.parameters, since the same index is
      // used for both: entry 2 is spirit.
      const std::string* parameter_words[] = {&words.attack, &words.defense, &words.spirit, &words.agility};
      for (std::size_t index = 0; index < action.result.parameters.size(); ++index) {
        const ValueChange& change = action.result.parameters[index];
        if (change.set && change.change != 0)
          say(runtime::format_parameter_change_message(terms, target_name(), change.change, *parameter_words[index]),
              false);
      }
      action_step = step::kStateMessages;
      return;
    }
    case step::kStateMessages:
      for (const StateChange& change : action.result.state_changes) {
        const lcf::State* state = state_record(change.state_id, game);
        // An id beyond the state table has no text to show, so the change is passed over.
        if (state == nullptr) continue;
        switch (change.kind) {
          case StateChangeKind::Inflicted:
            say(runtime::format_state_inflicted_message(terms, target_name(), target_is_actor(action), *state), false);
            break;
          case StateChangeKind::AlreadyHeld:
            say(runtime::format_state_already_message(terms, target_name(), *state), false);
            break;
          // A state released by damage reads the same as one removed by an action.
          case StateChangeKind::Removed:
          case StateChangeKind::ReleasedByDamage:
            say(runtime::format_state_recovered_message(terms, target_name(), *state), false);
            break;
        }
      }
      action_step = step::kAttributeMessages;
      return;
    case step::kAttributeMessages:
      for (const AttributeShift& shift : action.result.attribute_shifts) {
        const auto index = static_cast<std::size_t>(shift.attribute_id) - 1;
        // An id of 0 has wrapped to a huge index by now. The test keeps it, and ids past the
        // table, from reaching the lookup below.
        if (shift.attribute_id < 1 || index >= game.database.attributes.size()) continue;
        say(runtime::format_resistance_change_message(terms, target_name(), shift.step,
                                                      game.database.attributes[index]),
            false);
      }
      action_step = step::kDeathMessage;
      return;
    case step::kDeathMessage:
    case step::kDeathMessage + 1:
      // The test for an empty state table matters because state_record would return null there,
      // and its result is dereferenced for the message.
      if (action.has_current() && battler_is_dead(action.current_target(), game) && !game.database.states.empty())
        say(runtime::format_state_inflicted_message(terms, target_name(), target_is_actor(action),
                                                    *state_record(runtime::kDeathState, game)),
            true);
      action_step = step::kNextHit;
      return;
    default: finish_action(action, game); return;
  }
}

// Decides what follows a hit. With two hits and two targets, the first target is hit until
// hits_done reaches 2, the count returns to 0, the second target gets its two hits, and only then
// does the action end.
void Rpg2kBattleScene::finish_action(BattleAction& action, runtime::GameState& game) {
  ++action.hits_done;
  // Hits left over are given up when the target is no longer valid, for example because it fell at
  // the first one.
  if (action.hits_done < action.hit_count && action.has_current() &&
      action.is_valid_target(action.current_target(), game)) {
    action_step = step::kExecute;
    return;
  }
  // Reset before the move to the next target, so that one gets the full number of hits.
  action.hits_done = 0;
  if (action.next_target(game)) {
    action_step = step::kExecute;
    return;
  }
  // Stands after the last target, so the switches are applied once per action and not once per
  // hit.
  action.apply_switches(game);
  if (auto user = resolve(action.source, game)) {
    runtime::BattlerData& data = user->battler_data_mut();
    data.*runtime::kBattleTurns = lcf::saturating_add(data.*runtime::kBattleTurns, 1);
  }
  // Marks the action finished: it is not stored back.
  action_step = step::kNextHit + 1;
  // The front entry is the battler that just acted. The queue and the step are settled before the
  // end check, which may leave this phase or start an event; the turn then resumes with the next
  // battler.
  core.turn_queue.pop_front();
  if (core.status_window) core.status_window->refresh(game);
  core.phase_step = turn_step::kNextBattler;
  check_battle_end(game);
}

// Announces on the first pass and finishes on the next. The step change between them keeps the
// announcement from being made twice.
bool Rpg2kBattleScene::update_victory(runtime::GameState& game) {
  if (core.phase_step == 0) {
    hide_windows();
    announce_victory(core, game);
    core.phase_step = 1;
    return true;
  }
  core.finish(kBattleVictory, game);
  return false;
}

// Runs like update_victory, in two passes, but reports a defeat.
bool Rpg2kBattleScene::update_defeat(runtime::GameState& game) {
  if (core.phase_step == 0) {
    hide_windows();
    announce_defeat(game);
    core.phase_step = 1;
    return true;
  }
  core.finish(kBattleDefeat, game);
  return false;
}

bool Rpg2kBattleScene::update_escape(runtime::GameState& game) {
  switch (core.phase_step) {
    case 0: {
      show_log_only();
      // Either of these makes the escape certain, and no random number is drawn.
      const bool sure = core.request.first_strike || core.interpreter.forced_flee;
      // The draw runs from 0 to 99 and fails at or above the chance: with 60, the numbers 0 to 59
      // succeed. A chance of 100 cannot fail.
      if (!sure && battle_range(game.rng, 0, 99) >= core.escape_chance) {
        // Each failure makes the next attempt easier, so 60 becomes 70.
        core.escape_chance = lcf::saturating_add(core.escape_chance, 10);
        push_term(game.database.terms.escape_failure, game);
        set_wait(40, 10);
        core.phase_step = 2;
        return true;
      }
      scenes::play_system_se(game, scenes::kEscapeSe);
      push_term(game.database.terms.escape_success, game);
      set_wait(40, 10);
      core.phase_step = 1;
      return true;
    }
    case 1: core.finish(kBattleEscape, game); return false;
    default:
      // A failed escape costs the party its turn: the queue is emptied and filled with the
      // enemies' actions alone, then ordered as usual.
      core.turn_queue.clear();
      choose_enemy_actions(game);
      order_turn_queue(game);
      change_phase(Rpg2kPhase::TurnExecution);
      return true;
  }
}

}  // namespace corvalen::battle
