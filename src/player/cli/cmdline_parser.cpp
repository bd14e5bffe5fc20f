/*
 * Walks an argument list with a single position and reads values out of what it matched. The
 * constructor copies the arguments, parse_option matches at the position and moves past the option
 * and its values, and the caller steps over what it does not know. A match is a view into the
 * parser's own list with the option itself at index 0, so it must not outlive the parser. The
 * option_value functions build on each other, from text to a 64-bit and then a 32-bit number.
 */
#include "player/cli/cmdline_parser.hpp"

#include <algorithm>
#include <limits>

#include "lcf/text/unicode.hpp"

namespace corvalen::player {
namespace {

bool equals_ascii_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && lcf::ascii_lower(a) == lcf::ascii_lower(b);
}

bool takes_as_value(const std::string& argument) { return argument.empty() || argument.front() != '-'; }

}  // namespace

CmdlineParser::CmdlineParser(std::span<const std::string> args) {
  if (args.size() >= 2) args_.assign(args.begin() + 1, args.end());
}

std::optional<OptionMatch> CmdlineParser::parse_option(std::size_t max_values,
                                                        std::initializer_list<std::string_view> names,
                                                        std::optional<char> short_name) {
  if (at_end()) return std::nullopt;
  const std::string& argument = args_[position_];
  const bool long_match = std::ranges::any_of(
      names, [&](std::string_view name) { return equals_ascii_ignoring_case(argument, name); });
  const bool short_match = short_name && argument.size() == 2 && argument[0] == '-' && argument[1] == *short_name;
  if (!long_match && !short_match) return std::nullopt;
  const std::size_t start = position_++;
  // Stops early at an argument that begins with "-": with two values allowed, "--start-position 5
  // --seed" takes just the 5.
  for (std::size_t taken = 0; taken < max_values && !at_end() && takes_as_value(args_[position_]); ++taken)
    ++position_;
  return OptionMatch(args_).subspan(start, position_ - start);
}

void CmdlineParser::skip_next() {
  if (!at_end()) ++position_;
}

// The count is cut to the position, which is unsigned and would wrap if taken below zero.
void CmdlineParser::step_back(std::size_t count) { position_ -= std::min(count, position_); }

std::optional<std::string> option_value(OptionMatch match, std::size_t index) {
  // Index 0 of the match is the option, so value 0 sits at 1, and a match of size 1 has no values.
  if (index + 1 >= match.size()) return std::nullopt;
  return match[index + 1];
}

std::optional<std::int64_t> option_value_int(OptionMatch match, std::size_t index) {
  const auto value = option_value(match, index);
  if (!value) return std::nullopt;
  std::string_view rest = lcf::trim_white_space_start(*value);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty() || rest.front() < '0' || rest.front() > '9') return std::nullopt;
  constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
  std::int64_t number = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9') break;
    const int digit = c - '0';
    // Accumulated toward the sign so that the smallest value is reachable.
    if (negative) {
      // The bound is tested before multiplying, so the step cannot overflow: at
      // -922337203685477580 a digit 8 still gives exactly the smallest value, while a 9 saturates,
      // and further digits leave it there.
      number = number < (kMin + digit) / 10 ? kMin : number * 10 - digit;
    } else {
      number = number > (kMax - digit) / 10 ? kMax : number * 10 + digit;
    }
  }
  return number;
}

std::optional<std::int32_t> option_value_i32(OptionMatch match, std::size_t index) {
  const auto number = option_value_int(match, index);
  if (!number) return std::nullopt;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(*number, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

bool is_negated_option(OptionMatch match) {
  return !match.empty() && match.front().size() >= 5 && lcf::ascii_lower(match.front().substr(0, 5)) == "--no-";
}

}  // namespace corvalen::player
