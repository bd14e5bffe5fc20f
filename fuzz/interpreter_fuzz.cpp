// Runs random command lists on the fake bridge for 30 updates with random
// engine flags, patch settings, message-window answers and buttons, and
// checks the interpreter's invariants after every update: at most 1,000
// frames, indices within their lists, the budget kept, branch and loop
// data within the indent cap. Crashes, leaks, hangs and broken invariants
// are findings.
//
// Input: engine flags, Maniac setting, flags byte (test play, abort key,
// common-this-event), window delay and answer, a button kind; then
// commands, each a row selector (below 165 a table row, else the raw code
// that follows), an indent byte, a parameter count byte with 4-byte
// parameters, and a text length byte with the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/limits.hpp"
#include "support/interpreter/fake_bridge.hpp"

namespace {

using namespace corvalen;
using namespace corvalen::interpreter;

class Input {
 public:
  explicit Input(std::string_view bytes) : bytes_(bytes) {}
  bool empty() const { return bytes_.empty(); }
  std::uint8_t byte() {
    if (bytes_.empty()) return 0;
    const auto value = static_cast<std::uint8_t>(bytes_.front());
    bytes_.remove_prefix(1);
    return value;
  }
  std::int32_t i32() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | byte();
    return static_cast<std::int32_t>(value);
  }
  std::string text(std::size_t length) {
    length = std::min(length, bytes_.size());
    std::string result(bytes_.substr(0, length));
    bytes_.remove_prefix(length);
    return result;
  }

 private:
  std::string_view bytes_;
};

void require(bool condition) {
  if (!condition) std::abort();
}

void check(const Interpreter& interpreter) {
  require(interpreter.stack.size() <= kMaxFrames);
  require(interpreter.commands_this_update <= kCommandsPerUpdate);
  for (const auto& frame : interpreter.stack) {
    require(frame.current_command >= 0 && frame.current_command <= frame.size());
    require(frame.subcommand_path.size() <= static_cast<std::size_t>(limits::kMaxCommandIndent) + 1);
    require(frame.maniac_loop_info.size() <= 2 * static_cast<std::size_t>(limits::kMaxCommandIndent) + 2);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Input input(std::string_view(reinterpret_cast<const char*>(data), size));
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  bridge.engine_flags = input.byte() & 31u;
  bridge.settings.maniac = input.byte() & 1;
  const auto flags = input.byte();
  bridge.test_play = (flags & 1) != 0;
  bridge.abort_key = (flags & 2) != 0;
  bridge.settings.common_this_event = (flags & 4) != 0;
  bridge.settings.rpg2k3_commands = (flags & 8) != 0;
  const auto delay = input.byte() % 8;
  bridge.window.script(delay, static_cast<std::int8_t>(input.byte()));
  bridge.buttons.press(input.byte() % 16);

  const auto table = command_table();
  std::vector<lcf::EventCommand> commands;
  while (!input.empty() && commands.size() < 256) {
    lcf::EventCommand command;
    const auto selector = input.byte();
    command.code = selector < table.size() ? static_cast<std::int32_t>(table[selector].kind) : input.i32();
    command.indent = static_cast<std::int8_t>(input.byte());
    const std::size_t count = input.byte() % 40u;
    for (std::size_t i = 0; i < count; ++i) command.parameters.push_back(input.i32());
    command.string = input.text(input.byte() % 32);
    commands.push_back(std::move(command));
  }

  Interpreter interpreter((flags & 16) == 0);
  (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, std::move(commands), 1, 1);
  for (int update = 0; update < 30; ++update) {
    interpreter.update(bridge, null_battle_bridge(), true);
    bridge.update_window();
    check(interpreter);
  }
  return 0;
}
