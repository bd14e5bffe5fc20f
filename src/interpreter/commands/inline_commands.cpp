/*
 * Runs the commands that need little more than one call on the bridge, on the battle bridge or on
 * the interpreter itself. A handler that returns true lets the list go on. One that returns false
 * ends the run with the top frame's index as the handler left it, so it either leaves the index in
 * place to be tried again or moves it on first. The result cases share a single handler, which
 * looks its command up in a constant table and passes the row to the interpreter.
 */
#include "interpreter/commands/inline_commands.hpp"

#include <fmt/format.h>

#include <array>
#include <span>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/core/interpreter.hpp"

namespace corvalen::interpreter::inline_commands {

namespace {

// Reads a parameter without a bounds check, so a command must arrive with every parameter its
// handler asks for; the highest index used here is 2, in tile_substitution.
std::int32_t p(const lcf::EventCommandView& command, std::size_t i) { return command.parameters[i]; }

// One row of the result table: the command code, the branch state the case runs for, and the codes
// at which the skip over a case that does not apply may stop. The span only points at its codes,
// so they must live as long as the table; the constants below do.
struct BranchCase {
  CommandKind kind;
  std::int32_t value;
  std::span<const std::int32_t> end_codes;
};

// The lists shrink from the front as the cases advance: three codes after victory, two after
// escape, one after defeat. The last code, 20713, is in all three, so a skip has a place to stop
// even when no later case is present.
constexpr std::array<std::int32_t, 3> kAfterVictory = {20711, 20712, 20713};
constexpr std::array<std::int32_t, 2> kAfterEscape = {20712, 20713};
constexpr std::array<std::int32_t, 1> kAfterDefeat = {20713};
constexpr std::array<std::int32_t, 2> kAfterTransaction = {20721, 20722};
constexpr std::array<std::int32_t, 1> kAfterNoTransaction = {20722};
constexpr std::array<std::int32_t, 2> kAfterStay = {20731, 20732};
constexpr std::array<std::int32_t, 1> kAfterNoStay = {20732};
constexpr std::array<std::int32_t, 1> kAfterElse = {22011};
constexpr std::array<std::int32_t, 1> kAfterElseB = {23311};

// The value numbers the outcomes of one command: 0, 1 and 2 for the battle results, 0 and 1 for
// the two pairs. Both else rows use 1 because a condition that fails leaves 1 as the state of its
// indent.
constexpr std::array<BranchCase, 9> kBranchCases = {{
    {CommandKind::VictoryHandler, 0, kAfterVictory},
    {CommandKind::EscapeHandler, 1, kAfterEscape},
    {CommandKind::DefeatHandler, 2, kAfterDefeat},
    {CommandKind::Transaction, 0, kAfterTransaction},
    {CommandKind::NoTransaction, 1, kAfterNoTransaction},
    {CommandKind::Stay, 0, kAfterStay},
    {CommandKind::NoStay, 1, kAfterNoStay},
    {CommandKind::ElseBranch, 1, kAfterElse},
    {CommandKind::ElseBranch_B, 1, kAfterElseB},
}};

}  // namespace

bool nothing(Interpreter&, const lcf::EventCommandView&, RuntimeBridge&, BattleBridge&) { return true; }

// Where the bridge lacks these commands the line is passed over silently and the list goes on;
// toggle_fullscreen does the same.
bool toggle_atb_mode(Interpreter&, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  if (bridge.has_rpg2k3e_commands()) bridge.toggle_atb_mode();
  return true;
}

bool toggle_fullscreen(Interpreter&, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  if (bridge.has_rpg2k3e_commands()) bridge.toggle_fullscreen();
  return true;
}

bool enter_exit_vehicle(Interpreter&, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  bridge.enter_exit_vehicle();
  return true;
}

// The sense is inverted: parameter 0 sets the flag, any other value clears it.
bool player_visibility(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.set_player_state_flag(p(command, 0) == 0);
  return true;
}

// Only raises a flag on the interpreter and never asks the bridge whether anything is moving;
// holding the list back is left to whoever reads the flag.
bool proceed_with_movement(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge&, BattleBridge&) {
  interpreter.wait_movement = true;
  return true;
}

bool halt_all_movement(Interpreter&, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  bridge.halt_all_movement();
  return true;
}

bool fade_out_bgm(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.fade_out_bgm(p(command, 0));
  return true;
}

bool memorize_bgm(Interpreter&, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  bridge.memorize_bgm();
  return true;
}

bool play_memorized_bgm(Interpreter&, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  bridge.play_memorized_bgm();
  return true;
}

bool change_encounter_steps(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.set_encounter_steps(p(command, 0));
  return true;
}

// The casts keep the low 8 bits of both tile numbers, so 256 arrives as 0 and -1 as 255.
bool tile_substitution(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.substitute_tiles(p(command, 0) != 0, static_cast<std::uint8_t>(p(command, 1)),
                          static_cast<std::uint8_t>(p(command, 2)));
  return true;
}

// Zero forbids and any other value allows; the escape, save and menu handlers below read their
// parameter the same way.
bool change_teleport_access(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.set_teleport_allowed(p(command, 0) != 0);
  return true;
}

bool change_escape_access(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.set_escape_allowed(p(command, 0) != 0);
  return true;
}

bool change_save_access(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.set_save_allowed(p(command, 0) != 0);
  return true;
}

bool change_main_menu_access(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.set_menu_allowed(p(command, 0) != 0);
  return true;
}

// Puts the index one past the last command, which ends the top frame only; frames beneath it are
// not touched. With no frame there is nothing to end.
bool end_event_processing(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge&, BattleBridge&) {
  if (auto* top = interpreter.top_frame()) top->current_command = top->size();
  return true;
}

bool game_over(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  // An open message holds the command: the index has not moved, so it is tried again later.
  if (bridge.is_message_active()) return false;
  bridge.request_scene(runtime::scene_requests::GameOver{});
  // Since false is returned, the handler steps past the command itself; otherwise a resumed list
  // would ask for the game over scene again.
  if (auto* top = interpreter.top_frame()) ++top->current_command;
  return false;
}

bool show_hidden_monster(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  bridge.set_enemy_hidden(p(command, 0), false);
  return true;
}

bool change_battle_bg(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge& battle) {
  if (auto* state = bridge.runtime_state_mut()) {
    battle.set_battle_background(*state, command.string);
  } else {
    battle.set_battle_background_without_state(command.string);
  }
  return true;
}

bool terminate_battle(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge& bridge,
                      BattleBridge& battle) {
  // Read before the end is requested, so that the request cannot influence the decision about the
  // index below.
  const bool in_battle = battle.battle_flag();
  if (auto* state = bridge.runtime_state_mut()) {
    battle.request_battle_end(*state);
  } else {
    battle.request_battle_end_without_state();
  }
  // Set in and out of battle alike. In battle the index stays on this command, because the end of
  // the battle is what clears the interpreter.
  interpreter.request = requests::TerminateBattle{3};
  // Outside a battle nothing ends and clears the interpreter: move on, or
  // the command would run again every frame and hold the event forever.
  if (auto* top = interpreter.top_frame(); top != nullptr && !in_battle) ++top->current_command;
  return false;
}

bool set_mouse_position(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                        BattleBridge&) {
  // Without the Maniac patch the command is ignored without a note; with it the gap is reported
  // and the list goes on all the same.
  if (!interpreter.feature_enabled(bridge, PatchFeature::Maniac)) return true;
  interpreter.note_unsupported(bridge, command.code,
                               fmt::format("Maniac Patch: Command SetMousePosition not supported (map={} event={})",
                                           bridge.current_map_id(), interpreter.top_event_id()));
  return true;
}

// Searches the table for the command's code and stops at the first match. EscapeHandler, for
// example, enters its case with value 1 and the stop codes 20712 and 20713. A code that is not in
// the table does nothing.
bool branch_case(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  for (const auto& branch : kBranchCases) {
    if (static_cast<std::int32_t>(branch.kind) == command.code) {
      interpreter.enter_branch_case(bridge, command.indent, branch.value, branch.end_codes);
      break;
    }
  }
  return true;
}

}  // namespace corvalen::interpreter::inline_commands
