// Runs the input as a "$" script on the fake bridge, twice over one
// script state (the second run reads what the first left in the slots).
// Crashes, leaks, hangs and runs that build unbounded text are findings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interpreter/patch/destiny/runner.hpp"
#include "interpreter/patch/destiny/tokenizer.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "support/interpreter/fake_bridge.hpp"

using namespace corvalen::interpreter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  BridgeDestinyHost host(bridge);
  DestinyState state;
  const auto tokens = tokenize_destiny_script(text);
  for (int run = 0; run < 2; ++run) DestinyRunner(tokens, state, host).run_block();
  return 0;
}
