#include "interpreter/patch/comment_hooks.hpp"

#include <string>
#include <string_view>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

// With DynRPG off, the engine's own plug-in calls still run.
bool is_extension_call(std::string_view text) {
  return text.starts_with("@cext_") || text.starts_with("@loamkin_");
}

// The call text followed by the Comment_2 lines after the frame's current
// command that continue it: not empty and not a call of their own. The
// lines stay in the list and run afterwards as comments of their own.
std::string joined_call(const Interpreter& interpreter, std::string_view text) {
  std::string joined(text);
  const auto* frame = interpreter.top_frame();
  if (frame == nullptr) return joined;
  for (auto index = frame->current_command + 1; index < frame->size(); ++index) {
    const auto& line = frame->command(index);
    if (line.code != static_cast<std::int32_t>(CommandKind::Comment_2) || line.string.empty() ||
        line.string.front() == '@') {
      break;
    }
    joined += line.string;
  }
  return joined;
}

}  // namespace

CORVALEN_COMMAND_HANDLER(run_comment_hooks) {
  (void)battle;
  const std::string_view text = command.string;
  if (text.starts_with('@')) {
    const bool dynrpg = interpreter.feature_enabled(bridge, PatchFeature::DynRpg);
    if (dynrpg || (bridge.is_cext_enabled() && is_extension_call(text))) {
      BridgeDynRpgHost host(bridge, dynrpg, interpreter.feature_enabled(bridge, PatchFeature::Maniac));
      return run_dynrpg_comment(interpreter.dynrpg_plugins, joined_call(interpreter, text), host);
    }
    return true;
  }
  if (text.starts_with('$') && interpreter.feature_enabled(bridge, PatchFeature::Destiny)) {
    auto* frame = interpreter.top_frame();
    if (frame == nullptr) return true;
    BridgeDestinyHost host(bridge);
    run_destiny_script(interpreter.destiny, *frame, host);
  }
  return true;
}

}  // namespace corvalen::interpreter
