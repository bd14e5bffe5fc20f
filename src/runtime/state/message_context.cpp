/*
 * Gathers from the running game what message text and database terms are expanded with. Both
 * contexts treat the Maniac patch as on when its setting is above 0.
 */
#include "runtime/state/message_context.hpp"

#include <string>

#include "runtime/battler_records/find_record.hpp"
#include "runtime/state/game_parts.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::runtime {

MessageContext message_context(const GameParts& state, bool hex_variables) {
  std::optional<std::int32_t> default_actor;
  // An empty party leaves no default actor, as front() on an empty list is undefined.
  if (!state.party.party.empty()) default_actor = state.party.party.front();
  return MessageContext{
      .default_actor = default_actor,
      .variables = state.variables,
      .strings = state.strings,
      .name_source = [&actors = state.actors, &database = state.database](std::int32_t actor_id) -> std::optional<std::string> {
        // The lookup runs when a name is asked for, on the record's own actors, so the record must
        // outlive the context; an unknown id gives no name.
        const GameActor* actor = find_record(actors, actor_id);
        if (actor == nullptr) return std::nullopt;
        return std::string(actor->name(database));
      },
      .escape = static_cast<char32_t>(state.escape_char),
      .string_codes = state.game_config.maniac.value > 0,
      .hex_variables = hex_variables,
  };
}

TermContext term_context(const GameState& state) {
  return {state.database, state.engine_flags, uses_japanese_word_order(state.encoding),
          state.game_config.maniac.value > 0};
}

}  // namespace corvalen::runtime
