#include "interpreter/core/interpreter.hpp"

namespace corvalen::interpreter {

lcf::SaveEventExecState Interpreter::to_save_state(bool, bool) const { return {}; }

void Interpreter::restore_save_state(lcf::SaveEventExecState, bool, bool) { clear(); }

void Interpreter::pack_key_input(const KeyInputConfig&, lcf::SaveEventExecState&, bool, bool) {}

KeyInputConfig Interpreter::unpack_key_input(const lcf::SaveEventExecState&, bool, bool) { return {}; }

InterpreterSnapshot Interpreter::debug_snapshot(std::uint64_t parallel_count) const {
  InterpreterSnapshot snapshot;
  snapshot.parallel_count = parallel_count;
  return snapshot;
}

}  // namespace corvalen::interpreter
