// The per-frame update: waits first, then commands until something stops
// the loop, with a budget of 10,000 commands per update, of which range
// work takes its share.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/core/interpreter.hpp"

namespace corvalen::interpreter {

namespace {

// The DECISION button.
inline constexpr std::uint8_t kDecisionKind = 4;

}  // namespace

void Interpreter::update(RuntimeBridge& bridge, BattleBridge& battle, bool new_frame) {
  // Without new_frame the counters carry on, so several updates in one frame share a single
  // command budget.
  if (new_frame) {
    commands_this_update = 0;
    range_work_this_update = 0;
    warned_codes_.clear();
  }
  // The previous request is discarded here, so the owner has to read it before calling update()
  // again.
  request = requests::None{};
  if (stack.empty()) return;

  if (is_battle && bridge.is_rpg2k3()) {
    const auto* state = bridge.runtime_state();
    const bool defeated = state ? battle.all_enemies_defeated(*state) : battle.all_enemies_defeated_without_state();
    if (defeated) {
      clear();
      return;
    }
  }

  if (bridge.abort_event_key_state() && bridge.test_play_flag() && !battle.battle_flag()) {
    if (bridge.is_message_active()) bridge.clear_message();
    bridge.cancel_player_move_route();
    // Ends only the top frame: the next update finds it at its end and pops it, and a calling
    // frame below then carries on.
    stack.back().current_command = stack.back().size();
    return;
  }

  if (commands_this_update < kCommandsPerUpdate) run_loop(bridge, battle);
  if (commands_this_update >= kCommandsPerUpdate) {
    log_with_recent(bridge, fmt::format("Event {} on map {} exceeded execution limit ({})", top_event_id(),
                                        bridge.current_map_id(), kCommandsPerUpdate));
  }
  bridge.refresh_map_events();
}

// Returns true while something holds the interpreter back. It runs before each command, and the
// order matters: a message wait returns before the timers below are touched, so wait_time does not
// count down meanwhile.
bool Interpreter::waits_stop(RuntimeBridge& bridge) {
  if (is_main &&
      (bridge.is_player_locked() || bridge.is_vehicle_ascending_or_descending() || bridge.has_pending_message())) {
    return true;
  }
  if ((show_message || message_result_wait || inn_wait) && bridge.is_message_active()) return true;

  if ((message_result_wait || inn_wait) && !bridge.is_message_active() && !bridge.has_pending_message()) {
    if (const auto result = bridge.take_message_result()) {
      const auto indent = message_result_wait ? *message_result_wait : inn_wait->indent;
      message_result_wait.reset();
      set_branch_state(bridge, indent, *result);
      // Storing the branch may have posted a request, which the owner must serve before more
      // commands run.
      if (!std::holds_alternative<requests::None>(request)) return true;
    } else {
      message_result_wait.reset();
      inn_wait.reset();
    }
  }
  show_message = false;
  abort_on_escape = false;

  // Stops this update even when the count reaches 0, so a wait_time of 3 holds back three updates.
  if (wait_time > 0) {
    --wait_time;
    return true;
  }
  if (wait_key_enter) {
    if (bridge.is_message_active() || !bridge.button_state(kDecisionKind, 0)) return true;
    wait_key_enter = false;
  }
  if (wait_movement) {
    if (bridge.is_move_route_running()) return true;
    wait_movement = false;
  }
  return key_input_wait.wait && key_input_stops(bridge);
}

bool Interpreter::key_input_stops(RuntimeBridge& bridge) {
  if (bridge.is_message_active()) return true;
  auto& wait = key_input_wait;
  const auto code = poll_key_input(wait.key_mask, bridge);
  // Written on every poll, so the variable is 0 while no accepted key is down.
  bridge.set_variable(wait.variable, code);
  bridge.notify_variable_changed(static_cast<std::uint32_t>(wait.variable));
  bridge.notify_variable_written(wait.variable);
  if (bridge.variable(wait.variable) == 0) {
    if (wait.frame_counter < std::numeric_limits<std::int32_t>::max()) ++wait.frame_counter;
    return true;
  }
  if (wait.timed) {
    // Turns counted polls into tenths of a second at 60 per second: 90 * 10 / 60 = 15. The 64-bit
    // product cannot overflow.
    bridge.set_variable(wait.time_variable, static_cast<std::int32_t>(std::int64_t{wait.frame_counter} * 10 / 60));
    bridge.notify_variable_changed(static_cast<std::uint32_t>(wait.time_variable));
    bridge.notify_variable_written(wait.time_variable);
  }
  wait.wait = false;
  return false;
}

// Pops the finished frame and returns whether the loop may go on. The last frame's event is
// released before the pop, while its id can still be read.
bool Interpreter::end_top_frame(RuntimeBridge& bridge, BattleBridge& battle) {
  if (is_main && stack.size() == 1) {
    if (!battle.battle_flag()) bridge.clear_face_graphic();
    if (stack.back().event_id > 0) bridge.release_event(stack.back().event_id);
  }
  stack.pop_back();
  if (stack.empty()) {
    runtime_flags.set(FeatureOverrides::Flag::conf_override_active, false);
    return false;
  }
  // A pop costs one command, so ending frames also uses up the budget.
  return count_command();
}

bool Interpreter::count_command() {
  if (commands_this_update < kCommandsPerUpdate) ++commands_this_update;
  return commands_this_update < kCommandsPerUpdate;
}

void Interpreter::charge_range_work(std::int64_t ids) {
  if (ids <= kIdsPerCommand) return;
  const auto room = std::int64_t{kCommandsPerUpdate} - commands_this_update;
  // The command itself is counted by count_command(), so the first kIdsPerCommand ids are free and
  // twice that many charge 1. The clamp keeps the total within the budget.
  const auto charge = static_cast<std::int32_t>(std::clamp<std::int64_t>((ids - 1) / kIdsPerCommand, 0, room));
  commands_this_update += charge;
  range_work_this_update += charge;
}

bool Interpreter::run_loop(RuntimeBridge& bridge, BattleBridge& battle) {
  for (;;) {
    // A pending scene request does not block the first command of a frame, only those after it.
    if (commands_this_update > 0 && bridge.has_scene_request()) return false;
    if (!std::holds_alternative<requests::None>(request)) {
      if (std::holds_alternative<requests::YieldRepeat>(request) && !stack.empty() &&
          stack.back().current_command > 0) {
        // The index was already moved past the posting command, say from 5 to 6; stepping back to
        // 5 makes it run again.
        --stack.back().current_command;
      }
      return false;
    }
    if (waits_stop(bridge)) return false;
    if (stack.empty()) return false;
    bridge.refresh_map_events();
    if (stack.empty()) return false;

    if (stack.back().at_end()) {
      if (!end_top_frame(bridge, battle)) return false;
      continue;
    }
    const auto position = stack.size() - 1;
    const auto index = stack.back().current_command;
    // The list stays alive while its command runs, whatever the handler
    // does to the stack.
    const CommandList list = stack.back().commands;
    // A handler returning false ends the update without advancing the index, so unless it moved
    // the index itself, the same command runs again next time.
    if (!execute_command((*list)[static_cast<std::size_t>(index)], bridge, battle)) return false;
    // Advances only if the frame still exists and the handler left its index alone, so jumps are
    // kept. A frame pushed by a call lies above this position; its caller advances now and later
    // resumes after the call.
    if (stack.size() > position && stack[position].current_command == index) stack[position].current_command = index + 1;
    if (!count_command()) return false;
  }
}

}  // namespace corvalen::interpreter
