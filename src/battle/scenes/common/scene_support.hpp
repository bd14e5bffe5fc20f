// What both battle scenes check and do alike: whether the frame's phase
// loop may take a step (window moves, messages, events, the Maniac hooks,
// animations and the message pacing), the party timers in battle, who may
// be commanded, whether a side has fallen, the status cursor and the item
// and skill list phases.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/battle_core.hpp"
#include "battle/model/animation_slot.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {

// The actor command kinds of the database's battle commands.
namespace command_kind {
inline constexpr std::int32_t kAttack = 0;
inline constexpr std::int32_t kSkill = 1;
inline constexpr std::int32_t kSkillSubset = 2;
inline constexpr std::int32_t kDefend = 3;
inline constexpr std::int32_t kItem = 4;
inline constexpr std::int32_t kEscape = 5;
inline constexpr std::int32_t kSpecial = 6;
}  // namespace command_kind

// The phases both scenes number alike.
inline constexpr std::uint8_t kActorCommandPhase = 4;
inline constexpr std::uint8_t kVictoryPhase = 10;
inline constexpr std::uint8_t kDefeatPhase = 11;

// The colour of a command that cannot be chosen now.
inline constexpr std::int32_t kDisabledColour = 3;

bool slot_playing(const std::optional<AnimationSlot>& slot);

// The loop's checks before a phase step, with the pacing of the phase
// machine (`wait` frames left, `minimum` before a held DECISION or SHIFT
// may cut them); false ends the frame's loop.
bool may_run_phase_step(BattleCore& core, std::int32_t& wait, std::int32_t& minimum, runtime::GameState& game);

// One frame of the party timers that run in battle; true when one ran out
// (the battle then ends with result 3).
bool party_timer_ran_out(runtime::GameState& game);

// The victory's music and its reward lines in the message box.
void announce_victory(BattleCore& core, runtime::GameState& game);
// The game-over music and the defeat line in the message box.
void announce_defeat(runtime::GameState& game);

// The database actor of a party entry, or none.
runtime::GameActor* party_actor(std::int32_t id, runtime::GameState& game);
// One of the actor's equipped weapons strikes first.
bool has_preemptive_weapon(const runtime::GameActor& actor, const runtime::GameState& game);
// A party member that may be given a command now.
bool commandable(std::int32_t id, runtime::GameState& game);
// Every troop member is hidden, without HP or dead.
bool troop_fallen(runtime::GameState& game);
// No party member is visible and able to act some day.
bool party_fallen(runtime::GameState& game);

// The status window's cursor on the actor's party row, or none.
void point_status_at(std::optional<BattleStatusWindow>& window, std::int32_t actor_id, const runtime::GameState& game);
void remove_status_cursor(std::optional<BattleStatusWindow>& window);

// The item and skill phases up to a choice: the list opened at step 0
// (`hide_all`: every other window hidden, else the actor command window
// only made inactive), the highlighted entry's help every frame, CANCEL
// back to the actor command, a refused entry buzzing. Busy: the loop may
// go on; Idle: it waits for the next press (a CANCEL taken counts, so the
// actor command does not read the same press); Chosen: `chosen` is the entry.
enum class ListStep : std::uint8_t { Busy, Idle, Chosen };
void close_list(BattleCore& core, scenes::Window& window);
template <typename List, typename Entry>
ListStep list_step(BattleCore& core, bool hide_all, List& window,
                   const Entry* (List::*selected)(const runtime::GameParts&) const, runtime::GameState& game,
                   const Entry*& chosen) {
  if (core.phase_step == 0) {
    if (hide_all) core.hide_windows();
    core.actor_command_window->active = false;
    window.visible = true;
    window.active = true;
    core.help_window->visible = true;
    window.update_help(game, *core.help_window);
    core.phase_step = 1;
    return ListStep::Busy;
  }
  window.update_help(game, *core.help_window);
  if (game.input.is_triggered(runtime::InputButton::CANCEL)) {
    scenes::play_system_se(game, scenes::kCancelSe);
    close_list(core, window);
    core.change_phase(kActorCommandPhase);
    return ListStep::Idle;
  }
  if (!game.input.is_triggered(runtime::InputButton::DECISION) || !core.commanding) return ListStep::Idle;
  const Entry* entry = (window.*selected)(game);
  if (entry == nullptr || !window.is_enabled(game, entry->id)) {
    scenes::play_system_se(game, scenes::kBuzzerSe);
    return ListStep::Idle;
  }
  scenes::play_system_se(game, scenes::kDecisionSe);
  chosen = entry;
  return ListStep::Chosen;
}

}  // namespace corvalen::battle
