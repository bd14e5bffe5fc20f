/*
 * Scans a text once from left to right, copying ordinary characters and putting values in place of
 * the codes for actor names, variables and string variables. For each code the letter is read
 * first; then parse_code_argument reads the bracketed number and reports where the scan goes on.
 * The text of a string variable is expanded by a recursive call with a lower mode. A code without
 * a replacement is copied as it stands, escape included.
 */
#include "runtime/messages/message_codes.hpp"

#include <limits>

#include <fmt/format.h>

#include "lcf/arith.hpp"
#include "lcf/text/ascii_case.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/values/game_strings.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {

namespace {

// The byte length of `escape` at `position`, or 0 when it is not there.
std::size_t escape_at(std::string_view text, std::size_t position, char32_t escape) {
  // Tested first because substr throws for a position beyond the end.
  if (position >= text.size()) return 0;
  std::size_t length = 0;
  return lcf::next_code_point(text.substr(position), length) == escape ? length : 0;
}

// The position after the next "]" from `position`, or the end.
std::size_t skip_past_bracket(std::string_view text, std::size_t position) {
  const auto close = text.find(']', position);
  return close == std::string_view::npos ? text.size() : close + 1;
}

// Wraps instead of overflowing, which would be undefined for signed numbers: 2147483647 followed
// by the digit 0 gives -10.
std::int32_t append_digit(std::int32_t value, char digit) {
  return lcf::wrapping_add(lcf::wrapping_mul(value, 10), static_cast<std::int32_t>(digit - '0'));
}

// value joined with the decimal digits of `o`: value * m + o, m the
// smallest power of ten above o (10 for o below 10, the largest i32 once
// the power would pass it); wrapping.
std::int32_t join_digits(std::int32_t value, std::int32_t o) {
  // 64 bits let m pass the 32-bit range before it is cut back. Joining 12 to 3 takes m = 100 and
  // gives 312; a negative o leaves m at 10, so joining -5 to 3 gives 25.
  std::int64_t m = 10;
  while (m <= o) m *= 10;
  const auto factor = m > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                     : static_cast<std::int32_t>(m);
  return lcf::wrapping_add(lcf::wrapping_mul(value, factor), o);
}

// The unsigned cast makes a negative value print as its 32-bit pattern, so -1 becomes ffffffff in
// hexadecimal.
std::string format_variable(std::int32_t value, bool hex) {
  return hex ? fmt::format("{:x}", static_cast<std::uint32_t>(value)) : fmt::format("{}", value);
}

// The mode steps down with every string variable that is followed. Without that bound, two string
// variables naming each other would expand without end.
enum class Mode {
  Top,         // T codes expand their text as Nested
  Nested,      // T codes expand their text as SimpleOnly
  SimpleOnly,  // only name and variable codes
};

// With variable 3 holding 42 and a backslash as escape, "HP \V[3]!" is copied up to the escape,
// gains "42", and goes on at the "!" after the bracket.
std::string expand(std::string_view text, const MessageContext& context, Mode mode) {
  std::string out;
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t length = 0;
    const char32_t cp = lcf::next_code_point(text.substr(position), length);
    if (cp != context.escape) {
      out.append(text, position, length);
      position += length;
      continue;
    }
    const std::size_t letter_at = position + length;
    // An escape that ends the text has no letter to read, so it is kept as an ordinary character.
    if (letter_at >= text.size()) {
      out.append(text, position, length);
      break;
    }
    std::size_t letter_length = 0;
    const char32_t letter_cp = lcf::next_code_point(text.substr(letter_at), letter_length);
    // Code points above 127 must not reach the cast: U+0156 cut to one byte would look like "V".
    const char letter = letter_cp <= 127 ? static_cast<char>(letter_cp) : '\0';
    std::size_t after = letter_at + letter_length;
    std::optional<std::string> replacement;
    // When T codes are off or the mode is SimpleOnly, a T falls through to expand_simple_code and
    // gets no replacement. Just the escape and letter are then copied, and the bracket is scanned
    // as ordinary text, where a variable code is still expanded.
    if ((letter == 'T' || letter == 't') && context.string_codes && mode != Mode::SimpleOnly) {
      const CodeArgument argument = parse_code_argument(text, after, 'T', 't', context.escape, true, 1, false,
                                                        context.variables, std::nullopt);
      after = argument.position;
      replacement = expand(context.strings.get(argument.value), context,
                           mode == Mode::Top ? Mode::Nested : Mode::SimpleOnly);
    } else if (letter != '\0') {
      replacement = expand_simple_code(letter, after, text, context);
    }
    if (replacement) {
      out += *replacement;
    } else {
      out.append(text, position, after - position);
    }
    position = after;
  }
  return out;
}

}  // namespace

std::string expand_message_codes(std::string_view text, const MessageContext& context, bool expand_nested) {
  return expand(text, context, expand_nested ? Mode::Top : Mode::Nested);
}

CodeArgument parse_code_argument(std::string_view text, std::size_t position, char upper, char lower,
                                 char32_t escape, bool letter_consumed, std::int32_t depth, bool lists,
                                 const GameVariables& variables, std::optional<std::int32_t> default_actor) {
  CodeArgument result;
  result.position = position;
  if (!letter_consumed) {
    const std::size_t length = escape_at(text, position, escape);
    if (length == 0 || position + length >= text.size()) return result;
    const char letter = text[position + length];
    if (letter != upper && letter != lower) return result;
    position += length + 1;
    result.position = position;
  }
  // A code without "[" yields value 0 and an empty list, with the position just after the letter.
  // The default actor is not applied on this path.
  if (position >= text.size() || text[position] != '[') return result;
  ++position;
  std::int32_t current = 0;
  bool read_number = false;
  while (position < text.size()) {
    const char c = text[position];
    if (c == ']') {
      ++position;
      break;
    }
    if (lcf::is_ascii_digit(c)) {
      current = append_digit(current, c);
      read_number = true;
      ++position;
      continue;
    }
    if (depth >= 1) {
      if (lists && c == ',') {
        result.values.push_back(current);
        current = 0;
        ++position;
        continue;
      }
      // The letter is checked before the recursive call, so that call is sure to get past the
      // escape and letter and the loop moves on.
      if (const std::size_t length = escape_at(text, position, escape);
          length != 0 && position + length < text.size() &&
          (text[position + length] == 'V' || text[position + length] == 'v')) {
        // The depth drops by one, so from depth 1 the inner argument takes digits only. In
        // "[1\V[2]]" with variable 2 holding 34, the 1 already read and the 34 join to 134.
        const CodeArgument nested =
            parse_code_argument(text, position, 'V', 'v', escape, false, depth - 1, false, variables, std::nullopt);
        current = join_digits(current, variables.get(nested.value));
        read_number = true;
        position = nested.position;
        continue;
      }
    }
    // Anything else ends the argument.
    position = skip_past_bracket(text, position);
    break;
  }
  // The last number has no comma after it and is stored here. Empty brackets therefore give one 0,
  // which keeps front() valid, and "[5,7]" read with lists gives 5 and 7 with value 5.
  result.values.push_back(current);
  result.value = result.values.front();
  // read_number tells "[0]" from "[]": the first becomes the default actor, the second stays 0.
  if (default_actor && read_number && result.value == 0) {
    result.value = *default_actor;
    result.values.front() = *default_actor;
  }
  result.position = position;
  return result;
}

std::optional<std::string> expand_simple_code(char letter, std::size_t& position, std::string_view text,
                                              const MessageContext& context) {
  if (letter == 'N' || letter == 'n') {
    const CodeArgument argument = parse_code_argument(text, position, 'N', 'n', context.escape, true, 1, false,
                                                      context.variables, context.default_actor);
    position = argument.position;
    // Calling an empty std::function throws, hence the test. An unknown actor gives an empty
    // string rather than none, so the code vanishes from the text instead of being copied.
    std::optional<std::string> name = context.name_source ? context.name_source(argument.value) : std::nullopt;
    return name ? std::move(*name) : std::string();
  }
  if (letter == 'V' || letter == 'v') {
    // Depth 0 means that a variable code inside this bracket is not followed.
    const CodeArgument argument = parse_code_argument(text, position, 'V', 'v', context.escape, true, 0, false,
                                                      context.variables, std::nullopt);
    position = argument.position;
    return format_variable(context.variables.get(argument.value), context.hex_variables);
  }
  return std::nullopt;
}

}  // namespace corvalen::runtime
