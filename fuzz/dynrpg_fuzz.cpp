// Runs each line of the input as a DynRPG comment with both built-in
// plug-ins (Maniac on for odd lengths), then reads the whole input as
// DynText's saved text and renders every entry it gives.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "interpreter/patch/dynrpg/dyntext_plugin.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "support/interpreter/fake_bridge.hpp"

using namespace corvalen::interpreter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  bridge.engine_flags |= 16;
  BridgeDynRpgHost host(bridge, true, size % 2 == 1);
  DynRpgRegistry registry;
  for (std::string_view rest = text; !rest.empty();) {
    const auto end = rest.find('\n');
    run_dynrpg_comment(registry, rest.substr(0, end), host);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  }

  DynTextPlugin plugin;
  plugin.load_state(std::span(data, size), host);
  for (const auto& [id, entry] : plugin.entries()) {
    DynTextEntry copy = entry;
    render_dyn_text_picture(copy, plugin.entries(), host);
  }
  return 0;
}
