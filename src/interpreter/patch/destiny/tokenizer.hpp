// Cuts "$" script text into tokens. Comments and white space vanish, and
// every byte that starts no token is skipped silently; nothing fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::interpreter {

enum class DestinyTokenKind : std::uint8_t { Identifier, Integer, Float, String, Punct };

enum class DestinyPunct : std::uint8_t {
  None,
  Dollar, LeftBracket, RightBracket, LeftParen, RightParen, Dot, Comma, Semicolon,
  Plus, Minus, Star, Slash, Percent, Assign,
  PlusAssign, MinusAssign, StarAssign, SlashAssign, PercentAssign,
  Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,
  AndAnd, OrOr, Not, Amp, Bar, Caret, Tilde, ShiftLeft, ShiftRight, Hash, PlusPlus, MinusMinus,
};

// What an identifier means to the runner, decided once while tokenizing
// (letter case ignored).
enum class DestinyWord : std::uint8_t {
  Other, If, Elseif, Else, Endif, Exit, True, False,
  Variable, Switch, Dword, Float, String,
};

struct DestinyToken {
  DestinyTokenKind kind = DestinyTokenKind::Punct;
  DestinyPunct punct = DestinyPunct::None;
  DestinyWord word = DestinyWord::Other;
  std::int32_t integer = 0;
  double number = 0.0;
  // An identifier as written, or a string literal's text.
  std::string text;

  static DestinyToken make_punct(DestinyPunct punct);
  static DestinyToken make_integer(std::int32_t value);
  static DestinyToken make_float(double value);
  static DestinyToken make_string(std::string text);
  // With its word decided.
  static DestinyToken make_identifier(std::string text);

  friend bool operator==(const DestinyToken&, const DestinyToken&) = default;
};

std::vector<DestinyToken> tokenize_destiny_script(std::string_view text);

}  // namespace corvalen::interpreter
