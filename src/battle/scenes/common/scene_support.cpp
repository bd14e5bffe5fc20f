/*
 * Holds the checks and small actions shared by the battle scenes. The central one is the gate
 * asked before each phase step: it refuses while something else occupies the frame, and it also
 * counts down the pacing wait, so calling it has effects. The other functions tick the party
 * timers, announce the outcome, test who can still fight and move the status cursor. Actors are
 * reached through party_actor, which turns an id into a pointer or null.
 */
#include "battle/scenes/common/scene_support.hpp"

#include <algorithm>

#include "battle/rules/record_kinds.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

using runtime::InputButton;

constexpr std::int32_t kTimerEnd = 60;

// The frame on which the count equals the duration still counts as moving: a slide of 8 blocks at
// counts 0 to 8. A duration of 0 means that no slide is set.
bool moving(const scenes::Window* window) {
  return window != nullptr && window->move_duration > 0 && window->move_count <= window->move_duration;
}

// Turns an optional window into a pointer, null when there is none; the window's visible flag is
// not consulted.
template <typename W>
const scenes::Window* shown(const std::optional<W>& window) {
  return window ? &*window : nullptr;
}

// The Maniac patch as the battle interpreter sees it.
bool maniac_on(const interpreter::Interpreter& interpreter, const runtime::GameState& game) {
  using Flag = interpreter::FeatureOverrides::Flag;
  const auto& flags = interpreter.runtime_flags;
  // The override counts only if it is active and names a side; if both flags are set, on wins. An
  // active override with neither flag falls back to the game's configuration.
  if (flags.get(Flag::conf_override_active) && (flags.get(Flag::patch_maniac_on) || flags.get(Flag::patch_maniac_off)))
    return flags.get(Flag::patch_maniac_on);
  return game.game_config.maniac.value > 0;
}

// One party timer's frame in battle; true when it just ran out.
bool tick_timer(std::int32_t& frames, bool& running, bool& visible, bool in_battle) {
  if (!running || !in_battle || frames <= 0) return false;
  const std::int32_t before = frames--;
  // The timer stops on the step that leaves 60, not at zero: 61 becomes 60 and runs on, then 60
  // becomes 59, switches it off and reports true. One started at 30 is switched off at its first
  // tick but reports false, as it never crossed the mark.
  if (before <= kTimerEnd) {
    running = false;
    visible = false;
  }
  return before >= kTimerEnd && frames < kTimerEnd;
}

// The saved record's music when it names one, else the database's.
void play_battle_music(const lcf::Music& saved, const lcf::Music& database, runtime::GameState& game) {
  runtime::play_bgm(game.system, saved.name.empty() ? database : saved, game.sound_context());
}

// A visible message with the lines in the mailbox.
void show_message(std::vector<std::string> lines, runtime::GameState& game) {
  runtime::MessageContent content;
  content.lines = std::move(lines);
  game.message.set_lines(std::move(content), false);
}

}  // namespace

bool slot_playing(const std::optional<AnimationSlot>& slot) { return slot && !slot->done(); }

bool may_run_phase_step(BattleCore& core, std::int32_t& wait, std::int32_t& minimum, runtime::GameState& game) {
  if (core.ended) return false;
  if (moving(shown(core.party_command_window)) || moving(shown(core.status_window)) ||
      moving(shown(core.actor_command_window)))
    return false;
  if (game.message.is_pending() || (core.message_window && core.message_window->visible)) return false;
  if (core.event_running()) return false;
  // A busy hook interpreter takes the frame in place of a phase step. The victory and defeat
  // phases are exempt, so hooks cannot hold up the end of the battle.
  if (core.phase != kVictoryPhase && core.phase != kDefeatPhase && maniac_on(core.interpreter, game) &&
      core.interpreter.hook_interpreter && !core.interpreter.hook_interpreter->idle()) {
    interpreter::GameStateBridge bridge(game);
    core.interpreter.hook_interpreter->update(bridge, core.state, true);
    return false;
  }
  if (slot_playing(core.state.slot_a) || slot_playing(core.state.slot_b)) return false;
  // This comes after the other checks, so the wait stands still while a message, event or
  // animation holds the loop. With wait 10, minimum 4 and DECISION held, three calls return false;
  // the fourth brings the minimum to 0, clears the wait and lets the step run.
  if (wait > 0) {
    --wait;
    if (minimum > 0) --minimum;
    if (minimum == 0) {
      game.input.input_polled = true;
      if (game.input.held[runtime::InputState::index(InputButton::DECISION)] > 0 ||
          game.input.held[runtime::InputState::index(InputButton::SHIFT)] > 0)
        wait = 0;
    }
    if (wait > 0) return false;
  }
  return true;
}

bool party_timer_ran_out(runtime::GameState& game) {
  runtime::GameParty& party = game.party;
  // Both timers are ticked before the results are joined; calling them inside the || would skip
  // the second timer's frame whenever the first ran out.
  const bool first = tick_timer(party.timer1_frames, party.timer1_active, party.timer1_visible, party.timer1_battle);
  const bool second = tick_timer(party.timer2_frames, party.timer2_active, party.timer2_visible, party.timer2_battle);
  return first || second;
}

void announce_victory(BattleCore& core, runtime::GameState& game) {
  play_battle_music(game.system.battle_end_music, game.database.system.battle_end_music, game);
  show_message(core.grant_victory_rewards(game), game);
}

void announce_defeat(runtime::GameState& game) {
  play_battle_music(game.system.gameover_music, game.database.system.gameover_music, game);
  std::vector<std::string> lines;
  runtime::push_message_line(lines, game.database.terms.defeat, nullptr);
  show_message(std::move(lines), game);
}

runtime::GameActor* party_actor(std::int32_t id, runtime::GameState& game) {
  // Ids start at 1, so id 1 is the first actor. Zero, negative and too large ids give null, which
  // callers must check.
  if (id < 1 || static_cast<std::size_t>(id) > game.actors.size()) return nullptr;
  return &game.actors[static_cast<std::size_t>(id) - 1];
}

bool has_preemptive_weapon(const runtime::GameActor& actor, const runtime::GameState& game) {
  return std::ranges::any_of(actor.saved.equipped, [&](std::int16_t item_id) {
    const auto index = static_cast<std::size_t>(item_id) - 1;
    // For an item id of 0 the subtraction above wraps to a huge index; the test on the id refuses
    // it before the table is read.
    if (item_id < 1 || index >= game.database.items.size()) return false;
    const lcf::Item& item = game.database.items[index];
    return item.type == item_kind::kWeapon && item.preemptive;
  });
}

bool commandable(std::int32_t id, runtime::GameState& game) {
  runtime::GameActor* actor = party_actor(id, game);
  if (actor == nullptr) return false;
  const runtime::Battler battler(*actor);
  return !battler.is_hidden() && battler.hp() >= 1 && !battler.has_state(runtime::kDeathState) &&
         actor->can_take_commands(game.database);
}

bool troop_fallen(runtime::GameState& game) {
  // An empty troop counts as fallen, since none_of is true for an empty range.
  return std::ranges::none_of(game.troop.enemies, [](runtime::GameEnemy& enemy) {
    const runtime::Battler battler(enemy);
    return !battler.is_hidden() && battler.hp() > 0 && !battler.has_state(runtime::kDeathState);
  });
}

bool party_fallen(runtime::GameState& game) {
  return std::ranges::none_of(game.party.party, [&](std::int16_t id) {
    runtime::GameActor* actor = party_actor(id, game);
    // An id without an actor cannot keep the party standing, and an empty party counts as fallen.
    if (actor == nullptr) return false;
    const runtime::Battler battler(*actor);
    return !battler.is_hidden() && battler.can_act_eventually(game.database);
  });
}

void point_status_at(std::optional<BattleStatusWindow>& window, std::int32_t actor_id, const runtime::GameState& game) {
  if (!window) return;
  const auto& party = game.party.party;
  const auto found = std::ranges::find(party, actor_id);
  // The cursor index is the row in the party, not the actor id: with party 4, 7, 2, actor 7 gives
  // 1. An actor outside the party gives -1.
  window->index = found == party.end() ? -1 : static_cast<std::int32_t>(found - party.begin());
  window->update_cursor_rect();
}

void remove_status_cursor(std::optional<BattleStatusWindow>& window) {
  if (!window) return;
  window->index = -1;
  window->set_cursor_rect({});
}

void close_list(BattleCore& core, scenes::Window& window) {
  // Only visibility changes here; the list's active flag stays set. The help window must exist.
  window.visible = false;
  core.help_window->visible = false;
}

}  // namespace corvalen::battle
