// Moving the map scene's interpreters to and from the states a save keeps.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "interpreter/core/interpreter.hpp"
#include "lcf/save/save_event_exec.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::scenes {

// How the key-input fields of a saved state read for this game.
struct SaveFlags {
  bool is_2003 = false;
  bool maniac = false;
};

SaveFlags save_flags(const runtime::GameParts& game);

// A saved parallel state worth restoring: its first frame has commands.
bool runs_commands(const lcf::SaveEventExecState& state);

// A new parallel (not main) interpreter running the saved state.
interpreter::Interpreter restored_interpreter(const lcf::SaveEventExecState& state, SaveFlags flags);

// The saved state of the table's interpreter for the id; none without one.
std::optional<lcf::SaveEventExecState> saved_state_of(const std::map<std::int32_t, interpreter::Interpreter>& table,
                                                      std::int32_t id, SaveFlags flags);

}  // namespace corvalen::scenes
