#include "interpreter/patch/patch_entry_points.hpp"

#include <fmt/format.h>

#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/execution_frame.hpp"
#include "interpreter/patch/patch_hosts.hpp"

namespace corvalen::interpreter {

// Until the patch extensions are built: neutral answers only.

void KeyPatch::update(KeyPatchHost&) {}

// The script is not run, but its lines are passed over all the same, so
// none of them runs as a comment of its own.
void run_destiny_script(DestinyState&, ExecutionFrame& frame, DestinyHost&) {
  if (frame.at_end()) return;
  auto next = frame.current_command + 1;
  while (next < frame.size() && frame.command(next).code == static_cast<std::int32_t>(CommandKind::Comment_2)) ++next;
  frame.current_command = next;
}

bool run_dynrpg_comment(DynRpgRegistry&, std::string_view text, DynRpgHost& host) {
  host.log_debug(fmt::format("DynRPG call not available yet: {}", text));
  return true;
}

bool handle_key_patch_sound(KeyPatch&, const lcf::Sound&, KeyPatchHost&) { return false; }

}  // namespace corvalen::interpreter
