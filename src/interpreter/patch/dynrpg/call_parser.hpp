// Reading a DynRPG "@" comment: the function name and its arguments,
// with unquoted arguments resolved (variable, actor-name and string-
// variable references; other words lower-cased), and the two ways
// plug-ins read numbers from arguments.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::interpreter {

class DynRpgHost;

struct DynRpgCall {
  // ASCII letters lower-cased; empty when the comment is not a valid call.
  std::string function;
  std::vector<std::string> args;
  friend bool operator==(const DynRpgCall&, const DynRpgCall&) = default;
};

DynRpgCall parse_dynrpg_comment(std::string_view text, DynRpgHost& host);

// One unquoted argument: a token starting with a digit as written; "N",
// "V" or (with Maniac) "T" then "V"s and a number as a reference chain;
// anything else with ASCII letters lower-cased.
std::string resolve_dynrpg_token(std::string_view token, DynRpgHost& host);

// Strict: an optional sign and at least one digit (the rest ignored),
// within 64 bits, clamped to the 32-bit range; none otherwise.
std::optional<std::int32_t> parse_dynrpg_int(std::string_view text);

// Lenient: an optional sign and the leading digits, saturating, clamped
// to the 32-bit range; 0 without digits.
std::int32_t read_dynrpg_int_leniently(std::string_view text);

}  // namespace corvalen::interpreter
