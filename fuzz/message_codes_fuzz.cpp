// Expands any text's message codes in a context built from the input's
// first bytes: the flags, the escape character, the default actor and the
// values of a few variables and string variables (whose texts are pieces of
// the input, so codes nest). Crashes, leaks and hangs are findings.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/messages/message_codes.hpp"
#include "runtime/values/game_strings.hpp"
#include "runtime/values/game_variables.hpp"
#include "input_bytes.hpp"

using corvalen::fuzz::read_i32;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen::runtime;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::uint8_t flags = input.empty() ? 0 : static_cast<std::uint8_t>(input.front());
  if (!input.empty()) input.remove_prefix(1);

  GameVariables variables;
  variables.reset({-2147483647 - 1, 2147483647});
  for (std::int32_t id = 1; id <= 4; ++id) variables.set(id, read_i32(input));
  GameStrings strings;
  // String variables 1..3 hold the text's thirds.
  const std::size_t third = input.size() / 3;
  for (std::int32_t id = 1; id <= 3; ++id) {
    strings.set(id, std::string(input.substr(static_cast<std::size_t>(id - 1) * third, third)));
  }
  const MessageContext context{
      .default_actor = flags & 1 ? std::optional<std::int32_t>(variables.get(1)) : std::nullopt,
      .variables = variables,
      .strings = strings,
      .name_source = [](std::int32_t id) -> std::optional<std::string> {
        if (id < 1 || id > 8) return std::nullopt;
        return std::string(static_cast<std::size_t>(id), 'n');
      },
      .escape = flags & 2 ? U'\\' : U'\u00A5',
      .string_codes = (flags & 4) != 0,
      .hex_variables = (flags & 8) != 0,
  };
  (void)expand_message_codes(input, context, (flags & 16) == 0);
  return 0;
}
