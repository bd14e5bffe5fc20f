#include "runtime/state/message_context.hpp"

#include "runtime/state/game_state.hpp"

namespace corvalen::runtime {

MessageContext game_message_context(const GameState& state, bool hex_variables) {
  std::optional<std::int32_t> default_actor;
  if (!state.party.party.empty()) default_actor = state.party.party.front();
  ActorNameSource names = [&state](std::int32_t actor_id) -> std::optional<std::string> {
    if (actor_id < 1 || static_cast<std::size_t>(actor_id) > state.actors.size()) return std::nullopt;
    return std::string(state.actors[static_cast<std::size_t>(actor_id - 1)].name(state.database));
  };
  return MessageContext{
      .default_actor = default_actor,
      .variables = state.variables,
      .strings = state.strings,
      .name_source = std::move(names),
      .escape = static_cast<char32_t>(state.escape_char),
      .string_codes = state.game_config.maniac.value > 0,
      .hex_variables = hex_variables,
  };
}

}  // namespace corvalen::runtime
