// Bridge operations: switches, variables, string variables and text files.
// Placeholder bodies until this family is written.
#include "interpreter/state_bridge/game_state_bridge.hpp"

#include "lcf/map/event_command.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter {

bool GameStateBridge::switch_value(std::int32_t) { return {}; }
void GameStateBridge::set_switch(std::int32_t, bool) {}
bool GameStateBridge::toggle_switch(std::int32_t) { return {}; }
void GameStateBridge::set_switch_range(std::int32_t, std::int32_t, bool) {}
void GameStateBridge::toggle_switch_range(std::int32_t, std::int32_t) {}
std::int32_t GameStateBridge::variable(std::int32_t) { return {}; }
std::int32_t GameStateBridge::variable_indirect(std::int32_t) { return {}; }
void GameStateBridge::set_variable(std::int32_t, std::int32_t) {}
void GameStateBridge::apply_variable_op(std::int32_t, runtime::VariableOp, std::int32_t) {}
void GameStateBridge::apply_variable_range_op(std::int32_t, std::int32_t, runtime::VariableOp, std::int32_t) {}
void GameStateBridge::apply_variable_range_op_var(std::int32_t, std::int32_t, runtime::VariableOp, std::int32_t) {}
void GameStateBridge::apply_variable_range_op_indirect(std::int32_t, std::int32_t, runtime::VariableOp, std::int32_t) {}
void GameStateBridge::apply_variable_range_op_random(std::int32_t, std::int32_t, runtime::VariableOp, std::int32_t, std::int32_t) {}
void GameStateBridge::apply_variable_array_op(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::notify_variable_written(std::int32_t) {}
void GameStateBridge::notify_variable_range_written(std::int32_t, std::int32_t) {}
void GameStateBridge::store_actor_party_index(std::int32_t) {}
std::string GameStateBridge::string_var(std::int32_t) { return {}; }
void GameStateBridge::set_string_var(std::int32_t, std::string) {}
std::string GameStateBridge::resolve_string_operand(std::string_view, std::int32_t, std::int32_t) { return {}; }
std::string GameStateBridge::read_string_operand(std::string_view, std::int32_t, std::int32_t, std::size_t&) { return {}; }
std::string GameStateBridge::format_message_text(std::string_view, bool) { return {}; }
std::optional<std::string> GameStateBridge::read_text_file(std::string_view, std::int32_t) { return {}; }
void GameStateBridge::write_text_file(std::int32_t, std::string_view, std::int32_t) {}

}  // namespace corvalen::interpreter
