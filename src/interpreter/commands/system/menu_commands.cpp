// The menu and system calls: the save, load, main-menu and settings
// screens with the Maniac system functions and the DirectMenu patch, the
// debug screen, the return to the title and the end of the game.
#include <utility>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/scene_calls.hpp"
#include "interpreter/commands/system/direct_menu.hpp"
#include "interpreter/commands/system/system_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

namespace scenes = runtime::scene_requests;

// OpenSaveMenu's Maniac system functions.
constexpr std::int32_t kFirstDirectMenuFunction = 200;
constexpr std::int32_t kLastDirectMenuFunction = 209;
// p0 and the two operands of the DirectMenu functions.
constexpr std::size_t kSystemFunctionParameters = 5;

// A screen opened directly: the interpreter resumes behind the command.
bool direct_menu(Interpreter& interpreter, RuntimeBridge& bridge, std::int32_t kind, std::int32_t value,
                 bool actor_form) {
  // When nothing opens the command still counts as done, so the event goes on instead of trying
  // again.
  if (!open_direct_menu(bridge, kind, value, actor_form)) return true;
  return stop_after_command(interpreter);
}

// The settings screen opens once no other scene is waiting to.
bool open_settings(Interpreter& interpreter, RuntimeBridge& bridge) {
  // False keeps the command pending, so it is tried again until the earlier scene request is gone.
  if (bridge.has_scene_request()) return false;
  return call_scene(interpreter, bridge, scenes::Settings{});
}

// Functions 1, 3 and 4 do nothing without the 2003 release's extended commands, and unknown
// numbers do nothing either. Both return true, so the event continues.
bool maniac_system_function(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge) {
  // Padding lets the code below index up to p4 even when the command holds only the function
  // number.
  const auto padded = pad_parameters(command, kSystemFunctionParameters);
  const auto& p = padded.parameters;
  const std::int32_t function = p[0];
  const bool extended = bridge.has_rpg2k3e_commands();
  switch (function) {
    case 1: return extended ? call_scene(interpreter, bridge, scenes::Load{}) : true;
    // Kind -1 lets the DirectMenu variable choose the screen; if none is set, the main menu opens.
    case 2: return direct_menu(interpreter, bridge, -1, 0, false);
    case 3:
      if (extended) bridge.toggle_fullscreen();
      return true;
    case 4: return extended ? open_settings(interpreter, bridge) : true;
    case 5: return call_scene(interpreter, bridge, scenes::Debug{});
    case 7: interpreter.request = requests::ToTitle{}; return true;
    default: break;
  }
  // The functions 200 to 209 also need the bridge's cext switch; without it they are skipped like
  // unknown ones.
  if (function < kFirstDirectMenuFunction || function > kLastDirectMenuFunction || !bridge.is_cext_enabled()) {
    return true;
  }
  const std::int32_t value = interpreter.read_operand(bridge, p[1], p[2]);
  const bool actor_form = interpreter.read_operand(bridge, p[3], p[4]) != 0;
  // The offset becomes the kind: 203 gives kind 3, the equipment screen, and 200 gives kind 0,
  // which falls to the main menu. The kind is never -1 here, so the DirectMenu variable is not
  // consulted.
  return direct_menu(interpreter, bridge, function - kFirstDirectMenuFunction, value, actor_form);
}

}  // namespace

// The check for the extended commands comes before the message check, so where they are absent the
// command is skipped at once and does not wait for a message.
bool cmd_open_load_menu(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.has_rpg2k3e_commands()) return true;
  if (bridge.is_message_active()) return false;
  return call_scene(interpreter, bridge, scenes::Load{});
}

bool cmd_open_save_menu(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                        BattleBridge&) {
  if (bridge.is_message_active()) return false;
  const auto& p = command.parameters;
  // The empty test must come first, as p[0] is read right after it. No parameter, a function of 0
  // or less, or Maniac switched off all lead to the ordinary save screen.
  if (p.empty() || p[0] <= 0 || !interpreter.feature_enabled(bridge, PatchFeature::Maniac)) {
    return call_scene(interpreter, bridge, scenes::Save{});
  }
  return maniac_system_function(interpreter, command, bridge);
}

// Shares its path with Maniac function 2, so the DirectMenu variable can replace the main menu
// here as well.
bool cmd_open_main_menu(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  if (bridge.is_message_active()) return false;
  return direct_menu(interpreter, bridge, -1, 0, false);
}

bool cmd_open_video_options(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.has_rpg2k3e_commands()) return true;
  if (bridge.is_message_active()) return false;
  // There are two reasons to wait: an open message above, and a scene request still pending, which
  // open_settings checks.
  return open_settings(interpreter, bridge);
}

bool cmd_exit_game(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.has_rpg2k3e_commands()) return true;
  if (bridge.is_message_active()) return false;
  // The handler only leaves a request on the interpreter and does not end the game itself.
  interpreter.request = requests::ExitGame{};
  return true;
}

bool cmd_return_to_title_screen(Interpreter& interpreter, const lcf::EventCommandView&, RuntimeBridge& bridge,
                                BattleBridge&) {
  // Only an open message delays the return to the title; the extended commands are not required.
  if (bridge.is_message_active()) return false;
  interpreter.request = requests::ToTitle{};
  return true;
}

}  // namespace corvalen::interpreter
