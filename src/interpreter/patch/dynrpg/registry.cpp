/*
 * Turns the text of an event comment into a call and offers it to the plug-ins in the order they
 * were registered, until one takes it. Both entry points register the plug-ins first, so no
 * separate set-up call is needed. The result is false only when the plug-in that took the call
 * asks to run again.
 */
#include "interpreter/patch/dynrpg/registry.hpp"

#include <memory>

#include <fmt/format.h>

#include "interpreter/patch/dynrpg/call_parser.hpp"
#include "interpreter/patch/dynrpg/cext_plugin.hpp"
#include "interpreter/patch/dynrpg/dyntext_plugin.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"

namespace corvalen::interpreter {

void register_dynrpg_plugins(DynRpgRegistry& registry, DynRpgHost& host) {
  if (registry.registered) return;
  const bool dynrpg = host.is_dynrpg_enabled();
  if (dynrpg || host.is_cext_enabled()) registry.plugins.push_back(std::make_unique<CExtPlugin>());
  if (dynrpg) registry.plugins.push_back(std::make_unique<DynTextPlugin>());
  // Set even when no plug-in was allowed, so the settings are not asked again.
  registry.registered = true;
}

bool dispatch_dynrpg_call(DynRpgRegistry& registry, std::string_view function, std::span<const std::string> args,
                          DynRpgHost& host) {
  register_dynrpg_plugins(registry, host);
  // Unwrapped once only: a second "call" in the first argument goes to the plug-ins as an ordinary
  // name.
  if (function == "call") {
    if (args.empty() || args.front().empty()) {
      host.log_warn("call: Empty RPGSS function name");
      return true;
    }
    function = args.front();
    args = args.subspan(1);
  }
  bool repeat = false;
  for (const auto& plugin : registry.plugins) {
    if (plugin->invoke(function, args, repeat, host)) return !repeat;
  }
  host.log_warn(fmt::format("Unsupported DynRPG function: {}", function));
  return true;
}

bool run_dynrpg_comment(DynRpgRegistry& registry, std::string_view text, DynRpgHost& host) {
  register_dynrpg_plugins(registry, host);
  const DynRpgCall call = parse_dynrpg_comment(text, host);
  if (call.function.empty()) return true;
  return dispatch_dynrpg_call(registry, call.function, call.args, host);
}

}  // namespace corvalen::interpreter
