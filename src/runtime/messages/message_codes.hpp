// The message codes that refer to the game's state, expanded when a
// message starts or event code asks for an expanded text: escape + N[n]
// (an actor's name), V[n] (a variable's value) and, with string codes on,
// T[n] (a string variable's text, itself expanded once more). Every other
// code stays in the text for the message window. Nothing here fails.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::runtime {

class GameStrings;
class GameVariables;

// An actor's current name, or none when no actor has the id.
using ActorNameSource = std::function<std::optional<std::string>(std::int32_t actor_id)>;

struct MessageContext {
  // The first party member's actor id, when the party has members; only the
  // name code reads it.
  std::optional<std::int32_t> default_actor;
  const GameVariables& variables;
  const GameStrings& strings;
  ActorNameSource name_source;
  char32_t escape = U'\\';
  bool string_codes = false;
  bool hex_variables = false;
};

// The text with its codes expanded; the replacements are never scanned
// again. With `expand_nested` false (the text of a string variable) a T
// code's text gets only its name and variable codes expanded, so no deeper
// reference is followed.
std::string expand_message_codes(std::string_view text, const MessageContext& context, bool expand_nested);

struct CodeArgument {
  std::vector<std::int32_t> values;
  // Just after the closing "]", or the end of the text when none closed it.
  std::size_t position = 0;
  std::int32_t value = 0;
};

// Reads the bracketed argument of a code at `position`: the escape and the
// letter first unless `letter_consumed`. At depth 0 or less only digits
// count; at depth 1 or more a nested variable code joins its value to the
// digits, and with `lists` commas separate values. Numbers wrap at 32 bits.
// Any other character ends the argument and skips the text through the next
// "]". With a default actor (the name code), a first value read as 0 becomes
// that actor's id.
CodeArgument parse_code_argument(std::string_view text, std::size_t position, char upper, char lower,
                                 char32_t escape, bool letter_consumed, std::int32_t depth, bool lists,
                                 const GameVariables& variables, std::optional<std::int32_t> default_actor);

// The replacement of a name or variable code whose letter lies just before
// `position`, which moves past the argument; none for any other letter.
std::optional<std::string> expand_simple_code(char letter, std::size_t& position, std::string_view text,
                                              const MessageContext& context);

}  // namespace corvalen::runtime
