// Runs random command lists on the fake bridge for 30 updates (each with
// the budget of command_list_input.hpp) with random
// engine flags, patch settings, message-window answers and buttons, and
// checks the interpreter's invariants after every update (see
// command_list_input.hpp). Crashes, leaks, hangs and broken invariants are
// findings.
//
// Input: engine flags, Maniac setting, flags byte (test play, abort key,
// common-this-event, 2003 commands, a parallel interpreter, DynRPG,
// Destiny, the key patch), window delay and answer, a button kind; then
// the commands.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "command_list_input.hpp"
#include "support/interpreter/fake_bridge.hpp"

using namespace corvalen;
using namespace corvalen::interpreter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(std::string_view(reinterpret_cast<const char*>(data), size));
  testing::FakeBridge bridge;
  bridge.record_calls = false;
  bridge.engine_flags = input.byte() & 31u;
  bridge.settings.maniac = input.byte() & 1;
  const auto flags = input.byte();
  bridge.test_play = (flags & 1) != 0;
  bridge.abort_key = (flags & 2) != 0;
  bridge.settings.common_this_event = (flags & 4) != 0;
  bridge.settings.rpg2k3_commands = (flags & 8) != 0;
  bridge.settings.dynrpg = (flags & 32) != 0;
  bridge.settings.destiny = (flags & 64) != 0;
  bridge.settings.key_patch = (flags & 128) != 0;
  const auto delay = input.byte() % 8;
  bridge.window.script(delay, static_cast<std::int8_t>(input.byte()));
  bridge.buttons.press(input.byte() % 16);

  Interpreter interpreter((flags & 16) == 0);
  (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, fuzzing::read_commands(input), 1, 1);
  for (int update = 0; update < 30; ++update) {
    fuzzing::update_frame(interpreter, bridge);
    bridge.update_window();
    fuzzing::check_invariants(interpreter);
  }
  return 0;
}
