/*
 * Converts interpreters to and from the states a save keeps. Restoring and storing both take the
 * SaveFlags that save_flags derives from the engine flags and the Maniac setting, so callers build
 * them once and pass them along for every interpreter.
 */
#include "scenes/map_scene/interpreter_states.hpp"

#include "runtime/base/engine_rules.hpp"
#include "runtime/config.hpp"

namespace corvalen::scenes {

SaveFlags save_flags(const runtime::GameParts& game) {
  return {.is_2003 = runtime::has_engine_flags(game.engine_flags, runtime::engine_flags::kRpg2003),
          .maniac = game.game_config.maniac.value > 0};
}

bool runs_commands(const lcf::SaveEventExecState& state) {
  // Only the first frame counts: a stack whose first frame is empty is refused even when later
  // frames have commands.
  return !state.stack.empty() && !state.stack.front().commands.empty();
}

interpreter::Interpreter restored_interpreter(const lcf::SaveEventExecState& state, SaveFlags flags) {
  interpreter::Interpreter restored(false);
  restored.restore_save_state(state, flags.is_2003, flags.maniac);
  return restored;
}

std::optional<lcf::SaveEventExecState> saved_state_of(const std::map<std::int32_t, interpreter::Interpreter>& table,
                                                      std::int32_t id, SaveFlags flags) {
  const auto found = table.find(id);
  if (found == table.end()) return std::nullopt;
  return found->second.to_save_state(flags.is_2003, flags.maniac);
}

}  // namespace corvalen::scenes
