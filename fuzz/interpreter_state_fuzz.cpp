// Runs random command lists over the game state of the small game built
// in code, a fresh game per input, for 30 updates, and checks the
// interpreter's invariants after every update (see command_list_input.hpp).
// Every command reaches the real game state through its bridge, so
// crashes, leaks, hangs and broken invariants anywhere behind it are
// findings.
//
// Input: engine flags, Maniac setting, flags byte (test play, 2003
// commands, the engine's own extensions, PowerMode2003, a parallel
// interpreter instead of the main one); then the commands.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "command_list_input.hpp"
#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/state_game.hpp"

using namespace corvalen;
using namespace corvalen::interpreter;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(std::string_view(reinterpret_cast<const char*>(data), size));
  auto made = test::started_state_game();
  fuzzing::require(made.state != nullptr);
  auto& state = *made.state;
  state.engine_flags = input.byte() & 31u;
  state.game_config.maniac.value = input.byte() & 1;
  const auto flags = input.byte();
  state.test_play = (flags & 1) != 0;
  state.game_config.rpg2k3_commands.value = (flags & 2) != 0;
  state.game_config.extended.value = (flags & 4) != 0;
  state.game_config.power_mode_2003.value = (flags & 8) != 0;

  GameStateBridge bridge(state);
  Interpreter interpreter((flags & 16) == 0);
  (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, fuzzing::read_commands(input), 1, 1);
  for (int update = 0; update < 30; ++update) {
    interpreter.update(bridge, null_battle_bridge(), true);
    fuzzing::check_invariants(interpreter);
  }
  return 0;
}
