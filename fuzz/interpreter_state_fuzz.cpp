// Runs random command lists, or a random saved interpreter restored as a
// loaded game would restore it, over the game state of the small game built
// in code, a new game per input (on the record of reused_game_state.hpp),
// for 30 updates (each with the budget of command_list_input.hpp), and
// checks the interpreter's invariants after every update (see
// command_list_input.hpp).
// Every command reaches the real game state through its bridge, so
// crashes, leaks, hangs and broken invariants anywhere behind it are
// findings. A saved interpreter must also come back unchanged from a save
// and a restore, before and after it ran.
//
// Input: engine flags, Maniac setting, flags byte (test play, 2003
// commands, the engine's own extensions, PowerMode2003, a parallel
// interpreter instead of the main one, a saved state instead of a list);
// then the commands, or the saved state (read_saved_state below).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "command_list_input.hpp"
#include "reused_game_state.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

using namespace corvalen;
using namespace corvalen::interpreter;

namespace {

std::uint16_t u16(fuzzing::Input& input) {
  const auto high = input.byte();
  return static_cast<std::uint16_t>(high << 8 | input.byte());
}

// The frame's scalars, its loop data and branch states (each a 16-bit count
// and the values), and up to 255 commands, each followed by its full 32-bit
// indent. A frame past the end of the input is a default one, so a hostile
// frame count costs no input.
lcf::SaveEventExecFrame read_saved_frame(fuzzing::Input& input) {
  lcf::SaveEventExecFrame frame;
  if (input.empty()) return frame;
  frame.id = input.i32();
  frame.current_command = input.i32();
  frame.event_id = input.i32();
  frame.maniac_event_info = input.byte();
  frame.triggered_by_decision_key = (frame.maniac_event_info & 1) != 0;
  frame.maniac_loop_info_size = input.i32();
  for (auto count = u16(input); count > 0 && !input.empty(); --count) frame.maniac_loop_info.push_back(input.i32());
  for (auto count = u16(input); count > 0 && !input.empty(); --count) frame.subcommand_path.push_back(input.byte());
  frame.corvalen_runtime_flags[0] = (input.byte() & 1) != 0;
  for (auto count = input.byte(); count > 0 && !input.empty(); --count) {
    auto command = fuzzing::read_command(input);
    command.indent = input.i32();
    frame.commands.push_back(command);
  }
  return frame;
}

// A 16-bit frame count, the waits, the key-input fields, then the frames.
lcf::SaveEventExecState read_saved_state(fuzzing::Input& input) {
  lcf::SaveEventExecState state;
  const auto frames = u16(input);
  state.wait_time = input.i32();
  const auto waits = input.byte();
  state.show_message = (waits & 1) != 0;
  state.abort_on_escape = (waits & 2) != 0;
  state.wait_movement = (waits & 4) != 0;
  state.wait_key_enter = (waits & 8) != 0;
  state.cext_active = (waits & 16) != 0;
  state.keyinput_wait = (waits & 32) != 0;
  state.keyinput_all_directions = (waits & 64) != 0;
  state.keyinput_timed = (waits & 128) != 0;
  state.keyinput_variable = input.byte();
  for (auto* field : {&state.keyinput_decision, &state.keyinput_cancel, &state.keyinput_2kshift_2k3numbers,
                      &state.keyinput_2kdown_2k3operators, &state.keyinput_2kleft_2k3shift, &state.keyinput_2kright,
                      &state.keyinput_2kup, &state.keyinput_2k3down, &state.keyinput_2k3left, &state.keyinput_2k3right,
                      &state.keyinput_2k3up}) {
    *field = static_cast<std::int8_t>(input.byte());
  }
  state.keyinput_time_variable = input.i32();
  state.stack.reserve(frames);
  for (std::size_t i = 0; i < frames; ++i) state.stack.push_back(read_saved_frame(input));
  return state;
}

// Saving a restored copy gives the same saved state.
void check_round_trip(const Interpreter& interpreter, bool is_2003, bool maniac) {
  auto saved = interpreter.to_save_state(is_2003, maniac);
  Interpreter copy(interpreter.is_main);
  copy.restore_save_state(saved, is_2003, maniac);
  fuzzing::check_invariants(copy);
  fuzzing::require(copy.to_save_state(is_2003, maniac) == saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzing::Input input(std::string_view(reinterpret_cast<const char*>(data), size));
  runtime::GameState& state = fuzz::reused_game_state();
  fuzzing::require(test::start_state_game(state).has_value());
  state.engine_flags = input.byte() & 31u;
  state.game_config.maniac.value = input.byte() & 1;
  const auto flags = input.byte();
  state.test_play = (flags & 1) != 0;
  state.game_config.rpg2k3_commands.value = (flags & 2) != 0;
  state.game_config.extended.value = (flags & 4) != 0;
  state.game_config.power_mode_2003.value = (flags & 8) != 0;
  const bool is_2003 = (state.engine_flags & 2) != 0;
  const bool maniac = state.game_config.maniac.value > 0;

  GameStateBridge bridge(state);
  Interpreter interpreter((flags & 16) == 0);
  if ((flags & 32) != 0) {
    interpreter.restore_save_state(read_saved_state(input), is_2003, maniac);
    fuzzing::check_invariants(interpreter);
    check_round_trip(interpreter, is_2003, maniac);
  } else {
    (void)interpreter.push_frame(bridge, triggers::kAutorun, FrameKind::MapEvent, fuzzing::read_commands(input), 1,
                                 1);
  }
  for (int update = 0; update < 30; ++update) {
    fuzzing::update_frame(interpreter, bridge);
    fuzzing::check_invariants(interpreter);
  }
  check_round_trip(interpreter, is_2003, maniac);
  return 0;
}
