// Runs one Maniac_ControlStrings command on the fake bridge: its eight
// parameters come first (four bytes each, big-endian), then a byte that
// splits the rest into the command text and the texts of string variables
// 1 to 3. Variables 1 to 4 hold the parameters' low bytes, so the modes
// that read through variables find small ids. Crashes, leaks, hangs and
// texts beyond the cap are findings. One command may rightly build texts of
// the cap and copy them to many variables until the store is full: at a
// game's limits (16 MiB texts, 256 MiB in all) one input copied hundreds
// of megabytes. The bridge gives a cap as long as the longest input and a
// store of a few such texts, so every cap and a full store are still met
// while an input stays cheap. Each input passes texts of many sizes through
// the allocator, so the harness runs with a smaller quarantine
// (maniac_strings.asan_options): with the usual one its memory climbed past
// the limit over ten minutes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "input_bytes.hpp"
#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/interpreter/fake_bridge.hpp"

using namespace corvalen;
using namespace corvalen::interpreter;

namespace {

// The longest input (scripts/fuzz's -max_len).
constexpr std::size_t kTextLimit = 65536;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::int32_t> parameters;
  for (int i = 0; i < 8; ++i) parameters.push_back(fuzz::read_i32(input));
  const std::size_t split = input.empty() ? 0 : static_cast<std::uint8_t>(input.front());
  if (!input.empty()) input.remove_prefix(1);
  const std::string_view text = input.substr(0, std::min(split, input.size()));
  input.remove_prefix(text.size());

  testing::FakeBridge bridge;
  bridge.record_calls = false;
  bridge.settings.maniac = 1;
  bridge.text_limit = kTextLimit;
  bridge.string_budget = 4 * kTextLimit;
  const std::size_t third = input.size() / 3;
  for (std::int32_t id = 1; id <= 3; ++id) {
    bridge.set_string_var(id, std::string(input.substr(static_cast<std::size_t>(id - 1) * third, third)));
    bridge.variables.set(id, parameters[static_cast<std::size_t>(id)] & 0xFF);
  }
  bridge.variables.set(4, parameters[4] & 0xFF);

  Interpreter interpreter(true);
  auto commands = testing::EventScript().Maniac_ControlStrings(parameters, std::string(text)).build();
  (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, std::move(commands), 1, 1);
  interpreter.update(bridge, null_battle_bridge(), true);
  for (const auto& [id, value] : bridge.string_vars) {
    if (value.size() > kTextLimit) std::abort();
  }
  return 0;
}
