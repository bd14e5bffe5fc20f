/*
 * Handles the commands that write switches and control timers. The switch command turns its target
 * mode into a first and last id, then sets or toggles one switch or a range. The timer command
 * picks a timer and sets, starts or stops it. Both always return true, so neither makes the event
 * wait.
 */
#include <cstdint>
#include <utility>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/values/value_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

bool cmd_control_switches(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge&) {
  auto first = 0;
  auto last = 0;
  switch (parameter_at(command, 0)) {
    case 0: first = last = parameter_at(command, 1); break;
    case 1:
      first = parameter_at(command, 1);
      last = parameter_at(command, 2);
      break;
    case 2: first = last = bridge.variable(parameter_at(command, 1)); break;
    // Modes 3 and 4 end the command before any switch is touched, whereas an unknown mode goes on
    // with id 0.
    case 3:
    case 4: return true;
    default: break;
  }
  // Only Maniac turns a reversed range round: 9 to 4 becomes 4 to 9.
  if (last < first && interpreter.feature_enabled(bridge, PatchFeature::Maniac)) std::swap(first, last);
  const auto operation = parameter_at(command, 3);
  if (first == last) {
    // Operation 0 switches on and 1 switches off, hence the comparison as the new value. An
    // operation other than 0 to 2 writes nothing, but the notification below is still sent.
    if (operation == 0 || operation == 1) bridge.set_switch(first, operation == 0);
    if (operation == 2) bridge.toggle_switch(first);
    bridge.notify_switch_changed(static_cast<std::uint32_t>(first));
    return true;
  }
  interpreter.charge_range_work(ids_in_range(first, last, limits::kMaxSwitchId));
  if (operation == 0 || operation == 1) bridge.set_switch_range(first, last, operation == 0);
  if (operation == 2) bridge.toggle_switch_range(first, last);
  // A range raises the refresh flag once instead of sending a notification for each switch.
  bridge.set_map_refresh_needed(true);
  return true;
}

bool cmd_timer_operation(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                         BattleBridge&) {
  // The sixth parameter names the timer only when the feature is on; otherwise the command works
  // on timer 0.
  const auto second_allowed =
      command.parameters.size() >= 6 && interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands);
  const auto timer = second_allowed ? parameter_at(command, 5) : 0;
  switch (parameter_at(command, 0)) {
    case 0:
      bridge.set_timer(timer, interpreter.read_operand(bridge, parameter_at(command, 1), parameter_at(command, 2)));
      break;
    case 1: bridge.start_timer(timer, parameter_at(command, 3) != 0, parameter_at(command, 4) != 0); break;
    case 2: bridge.stop_timer(timer); break;
    // Any other operation changes no timer and lets the event go on.
    default: break;
  }
  return true;
}

}  // namespace corvalen::interpreter
