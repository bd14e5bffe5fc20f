// Evaluates the input as the parameters of a Maniac expression, through
// both entries (one value, and the value list Maniac_CallCommand builds
// from) on the fake bridge, with Maniac on or off by the first byte.
// Crashes, leaks, hangs and memory beyond the caps are findings.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "support/interpreter/fake_bridge.hpp"

using namespace corvalen::interpreter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::uint8_t flags = input.empty() ? 0 : static_cast<std::uint8_t>(input.front());
  if (!input.empty()) input.remove_prefix(1);
  // Four bytes a parameter, lowest first, as commands carry the code.
  std::vector<std::int32_t> parameters((input.size() + 3) / 4, 0);
  for (std::size_t i = 0; i < input.size(); ++i) {
    auto& word = parameters[i / 4];
    word = static_cast<std::int32_t>(static_cast<std::uint32_t>(word) |
                                     (std::uint32_t{static_cast<std::uint8_t>(input[i])} << (8 * (i % 4))));
  }
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  BridgeExpressionHost host(bridge, 1, (flags & 1) != 0, false);
  (void)evaluate_maniac_value(parameters, host);
  (void)evaluate_maniac_value_list(parameters, host);
  return 0;
}
