/*
 * Splits an "@" comment into a function name and arguments with a state machine that looks at one
 * character at a time. Unquoted arguments pass through the token resolver, which may ask the host
 * for variables, names or strings; quoted ones are taken as written. Malformed comments give a
 * call with an empty function name. The number readers at the end share one digit scanner and
 * differ in how they treat missing digits and overflow.
 */
#include "interpreter/patch/dynrpg/call_parser.hpp"

#include <limits>

#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/arith.hpp"
#include "lcf/text/ascii_case.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {
namespace {

// The leading decimal digits of a text.
struct Digits {
  std::uint64_t value = 0;  // saturated at the u64 maximum
  std::size_t count = 0;
  bool overflow = false;
};

Digits leading_digits(std::string_view text) {
  Digits digits;
  for (; digits.count < text.size() && lcf::is_ascii_digit(text[digits.count]); ++digits.count) {
    const std::uint64_t digit = static_cast<std::uint64_t>(text[digits.count] - '0');
    // Tested before multiplying, so the product cannot wrap. 18446744073709551615 still fits; with
    // a last digit of 6 the value sticks at the maximum while `count` goes on.
    if (digits.value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      digits.overflow = true;
      digits.value = std::numeric_limits<std::uint64_t>::max();
    } else if (!digits.overflow) {
      digits.value = digits.value * 10 + digit;
    }
  }
  return digits;
}

// A sign and the magnitude clamped to the 32-bit range.
std::int32_t signed_value(bool negative, std::uint64_t magnitude) {
  constexpr std::uint64_t kMaxMagnitude = std::uint64_t{1} << 31;
  // The lowest value is returned directly, since its magnitude of 2147483648 does not fit a
  // positive 32-bit integer to negate.
  if (negative) return magnitude >= kMaxMagnitude ? std::numeric_limits<std::int32_t>::min()
                                                  : -static_cast<std::int32_t>(magnitude);
  return lcf::saturating_cast<std::int32_t>(magnitude);
}

// The optional sign at the front, taken off the text.
bool take_sign(std::string_view& text) {
  const bool negative = text.starts_with('-');
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  return negative;
}

enum class State { Expect, Token, TokenSpace, Quoted, AfterQuote };

}  // namespace

std::string resolve_dynrpg_token(std::string_view token, DynRpgHost& host) {
  if (token.empty() || lcf::is_ascii_digit(token.front())) return std::string(token);
  const char head = token.front();
  const bool chain_start = head == 'N' || head == 'V' || (head == 'T' && host.is_maniac_enabled());
  std::size_t first_digit = 1;
  while (first_digit < token.size() && token[first_digit] == 'V') ++first_digit;
  // Only the character after the "V"s is tested: "V5abc" reads as "V5", and a bare "V" refers to
  // number 0.
  if (!chain_start || (first_digit < token.size() && !lcf::is_ascii_digit(token[first_digit]))) return lcf::ascii_lower(token);
  std::int32_t number = lcf::saturating_cast<std::int32_t>(leading_digits(token.substr(first_digit)).value);
  // One lookup for each "V" after the head: "NV5" reads variable 5 and uses its value as the actor
  // number. "V5" skips the loop and does its only lookup in the switch.
  for (std::size_t letter = first_digit; letter-- > 1;) number = host.variable(number);
  switch (head) {
    case 'N': return host.actor_name(number).value_or("");
    case 'T': return host.string_var(number);
    default: return std::to_string(host.variable(number));
  }
}

DynRpgCall parse_dynrpg_comment(std::string_view text, DynRpgHost& host) {
  if (!text.starts_with('@')) return {};
  const auto name_end = std::min(text.find_first_of(" ,", 1), text.size());
  if (name_end == 1) return {};
  DynRpgCall call{lcf::ascii_lower(text.substr(1, name_end - 1)), {}};
  if (name_end == text.size()) return call;
  // A comma right after the name counts as ending an empty first argument: "@f,a" gives "" and
  // "a".
  if (text[name_end] == ',') call.args.emplace_back();

  State state = State::Expect;
  std::string collected;
  const auto push_token = [&] {
    call.args.push_back(resolve_dynrpg_token(collected, host));
    collected.clear();
  };
  // Runs one step past the last character, so that the argument still open at the end is closed by
  // the same states.
  for (std::size_t at = name_end + 1; at <= text.size(); ++at) {
    const bool end = at == text.size();
    const char c = end ? '\0' : text[at];
    switch (state) {
      case State::Expect:
        if (end) {
          // A comma at the end opens one more empty argument: "@f a," gives "a" and "", while "@f
          // " gives none.
          if (!call.args.empty()) call.args.emplace_back();
        } else if (c == ',') {
          call.args.emplace_back();
        } else if (c == '"') {
          state = State::Quoted;
        } else if (c != ' ') {
          collected += c;
          state = State::Token;
        }
        break;
      case State::Token:
      case State::TokenSpace:
        if (end || c == ',') {
          push_token();
          state = State::Expect;
        } else if (c == ' ') {
          // The space is not collected, so spaces inside an unquoted argument vanish: "V 5"
          // resolves as "V5".
          state = State::TokenSpace;
        } else {
          collected += c;
          state = State::Token;
        }
        break;
      case State::Quoted:
        if (end) {
          call.args.push_back(std::move(collected));
        } else if (c != '"') {
          collected += c;
        } else if (at + 1 < text.size() && text[at + 1] == '"') {
          // A doubled quote stands for one quote character; the second is skipped so that it does
          // not close the argument.
          collected += '"';
          ++at;
        } else {
          call.args.push_back(std::move(collected));
          collected.clear();
          state = State::AfterQuote;
        }
        break;
      case State::AfterQuote:
        if (end || c == ' ') break;
        // Other text after a closing quote voids the whole call, including arguments already read.
        if (c != ',') return {};
        state = State::Expect;
        break;
    }
  }
  return call;
}

std::optional<std::int32_t> parse_dynrpg_int(std::string_view text) {
  const bool negative = take_sign(text);
  const Digits digits = leading_digits(text);
  // What fits a signed 64-bit integer reads; the lowest value has the
  // larger magnitude.
  const std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int64_t>::max()} + (negative ? 1 : 0);
  if (digits.count == 0 || digits.overflow || digits.value > limit) return std::nullopt;
  return signed_value(negative, digits.value);
}

// "99999999999999999999" gives 2147483647 here, where the strict reader gives none.
std::int32_t read_dynrpg_int_leniently(std::string_view text) {
  const bool negative = take_sign(text);
  return signed_value(negative, leading_digits(text).value);
}

}  // namespace corvalen::interpreter
