// The reader under every option pass. Options match on the whole argument,
// ASCII case ignored; a value is any following argument that does not
// begin with "-" (an empty one counts as a value). The command line is
// host input: nothing a pass does with any argument list can fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::player {

// A matched option followed by the values it took.
using OptionMatch = std::span<const std::string>;

class CmdlineParser {
 public:
  // Drops the program name; a list without arguments after it is empty.
  explicit CmdlineParser(std::span<const std::string> args);

  bool at_end() const { return position_ >= args_.size(); }
  void rewind() { position_ = 0; }

  // Tries the argument at the position against the long names (and "-"
  // followed by `short_name`, case kept). On a match takes up to
  // `max_values` values and moves past them all.
  std::optional<OptionMatch> parse_option(std::size_t max_values, std::initializer_list<std::string_view> names,
                                          std::optional<char> short_name = std::nullopt);

  // Steps over one argument; nothing at the end.
  void skip_next();
  // Moves back by `count` arguments, not before the first.
  void step_back(std::size_t count);

 private:
  std::vector<std::string> args_;
  std::size_t position_ = 0;
};

// The i-th value of a match, none when it took fewer.
std::optional<std::string> option_value(OptionMatch match, std::size_t index);
// The same read as an integer: leading white space skipped, an optional
// sign, decimal digits up to the first other character, saturating to the
// 64-bit range; none without a digit.
std::optional<std::int64_t> option_value_int(OptionMatch match, std::size_t index);
// The integer limited to the signed 32-bit range.
std::optional<std::int32_t> option_value_i32(OptionMatch match, std::size_t index);

// The matched option, as typed, begins with "--no-" (ASCII case ignored).
bool is_negated_option(OptionMatch match);

}  // namespace corvalen::player
