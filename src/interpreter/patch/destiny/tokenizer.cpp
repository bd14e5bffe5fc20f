#include "interpreter/patch/destiny/tokenizer.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

#include "lcf/text/ascii_case.hpp"

namespace corvalen::interpreter {
namespace {

using P = DestinyPunct;

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

DestinyWord word_of(std::string_view identifier) {
  using W = DestinyWord;
  if (identifier.empty()) return W::Other;
  const auto is = [identifier](std::string_view word) { return lcf::equals_ascii_lowered(identifier, word); };
  // Only the words that share the first letter are compared; one-letter
  // slot names, most of a script's identifiers, compare none.
  switch (lcf::ascii_lowered(identifier.front())) {
    case 'd': return identifier.size() == 1 || is("dword") ? W::Dword : W::Other;
    case 'e':
      if (is("else")) return W::Else;
      if (is("elseif")) return W::Elseif;
      if (is("endif")) return W::Endif;
      return is("exit") ? W::Exit : W::Other;
    case 'f':
      if (identifier.size() == 1 || is("float")) return W::Float;
      return is("false") ? W::False : W::Other;
    case 'i': return is("if") ? W::If : W::Other;
    case 'o':
      if (is("on")) return W::True;
      return is("off") ? W::False : W::Other;
    case 's':
      if (identifier.size() == 1 || is("switch")) return W::Switch;
      return is("str") || is("string") ? W::String : W::Other;
    case 't': return is("true") ? W::True : W::Other;
    case 'v': return identifier.size() == 1 || is("var") || is("variable") ? W::Variable : W::Other;
    default: return W::Other;
  }
}

// The digit of a base at `c`, or -1 when `c` is none.
int digit_value(char c, int base) {
  const int digit = lcf::is_ascii_digit(c) ? c - '0' : is_letter(c) ? lcf::ascii_lowered(c) - 'a' + 10 : -1;
  return digit < base ? digit : -1;
}

// Every token takes one byte at least, so a script of up to this many
// bytes never regrows its token list (about 900 KiB reserved at most);
// regrowth moves every token and was most of the cutting time.
constexpr std::size_t kReservedTokens = 16384;

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) { tokens_.reserve(std::min(text.size(), kReservedTokens)); }

  std::vector<DestinyToken> run() {
    while (at_ < text_.size()) {
      if (is_space(text_[at_])) {
        ++at_;
        continue;
      }
      // Tokens are built in place, and in this one place, so that making
      // one inlines here; the rare step that gives none (a comment, a
      // skipped byte) drops it again.
      if (!step(tokens_.emplace_back())) tokens_.pop_back();
    }
    return std::move(tokens_);
  }

 private:
  static bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\r'; }

  char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

  // A template so that the test is inlined into the loop.
  template <typename Accept>
  std::size_t run_of(std::size_t from, Accept accept) const {
    std::size_t end = from;
    while (end < text_.size() && accept(text_[end])) ++end;
    return end;
  }

  bool punct(DestinyToken& token, DestinyPunct kind, std::size_t length) {
    token.kind = DestinyTokenKind::Punct;
    token.punct = kind;
    at_ += length;
    return true;
  }

  // One character, or two when the next one is `second`.
  bool punct_or(DestinyToken& token, DestinyPunct one, char second, DestinyPunct two) {
    if (peek(1) == second) return punct(token, two, 2);
    return punct(token, one, 1);
  }

  // Reads the token at the current byte into `token`; false when the byte
  // starts none. One switch over the byte: most bytes are punctuation,
  // and a jump table reaches them without a chain of tests.
  bool step(DestinyToken& token) {
    const char c = text_[at_];
    switch (c) {
      case '"': return string_literal(token);
      case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9':
        return number(token);
      case '/':
        if (peek(1) == '/') return line_comment();
        if (peek(1) == '*') return block_comment();
        return punct_or(token, P::Slash, '=', P::SlashAssign);
      case '+': return peek(1) == '+' ? punct(token, P::PlusPlus, 2) : punct_or(token, P::Plus, '=', P::PlusAssign);
      case '-': return peek(1) == '-' ? punct(token, P::MinusMinus, 2) : punct_or(token, P::Minus, '=', P::MinusAssign);
      case '*': return punct_or(token, P::Star, '=', P::StarAssign);
      case '%': return punct_or(token, P::Percent, '=', P::PercentAssign);
      case '=': return punct_or(token, P::Assign, '=', P::Equal);
      case '!': return punct_or(token, P::Not, '=', P::NotEqual);
      case '<':
        if (peek(1) == '<') return punct(token, P::ShiftLeft, 2);
        if (peek(1) == '>') return punct(token, P::NotEqual, 2);
        return punct_or(token, P::Less, '=', P::LessEqual);
      case '>':
        return peek(1) == '>' ? punct(token, P::ShiftRight, 2) : punct_or(token, P::Greater, '=', P::GreaterEqual);
      case '&': return punct_or(token, P::Amp, '&', P::AndAnd);
      case '|': return punct_or(token, P::Bar, '|', P::OrOr);
      case '$': return punct(token, P::Dollar, 1);
      case '[': return punct(token, P::LeftBracket, 1);
      case ']': return punct(token, P::RightBracket, 1);
      case '(': return punct(token, P::LeftParen, 1);
      case ')': return punct(token, P::RightParen, 1);
      case '.': return punct(token, P::Dot, 1);
      case ',': return punct(token, P::Comma, 1);
      case ';': return punct(token, P::Semicolon, 1);
      case '^': return punct(token, P::Caret, 1);
      case '~': return punct(token, P::Tilde, 1);
      case '#': return punct(token, P::Hash, 1);
      default:
        if (is_letter(c) || c == '_') return identifier(token);
        ++at_;
        return false;
    }
  }

  bool line_comment() {
    const auto end = text_.find('\n', at_);
    at_ = end == std::string_view::npos ? text_.size() : end + 1;
    return false;
  }

  bool block_comment() {
    const auto end = text_.find("*/", at_ + 2);
    at_ = end == std::string_view::npos ? text_.size() : end + 2;
    return false;
  }

  bool identifier(DestinyToken& token) {
    const auto end = run_of(at_, [](char x) { return is_letter(x) || lcf::is_ascii_digit(x) || x == '_'; });
    const std::string_view identifier = text_.substr(at_, end - at_);
    token.kind = DestinyTokenKind::Identifier;
    token.word = word_of(identifier);
    token.text = identifier;
    at_ = end;
    return true;
  }

  bool string_literal(DestinyToken& token) {
    token.kind = DestinyTokenKind::String;
    ++at_;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\\' && at_ < text_.size()) {
        const char next = text_[at_++];
        c = next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
      }
      token.text += c;
    }
    if (at_ < text_.size()) ++at_;
    return true;
  }

  bool number(DestinyToken& token) {
    token.kind = DestinyTokenKind::Integer;
    if (text_[at_] == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
      at_ = integer_literal(at_ + 2, 16, token.integer);
      return true;
    }
    const auto whole_end = integer_literal(at_, 10, token.integer);
    if (whole_end + 1 < text_.size() && text_[whole_end] == '.' && lcf::is_ascii_digit(text_[whole_end + 1])) {
      const auto end = run_of(whole_end + 1, lcf::is_ascii_digit);
      token.kind = DestinyTokenKind::Float;
      token.integer = 0;
      std::from_chars(text_.data() + at_, text_.data() + end, token.number);
      at_ = end;
      return true;
    }
    at_ = whole_end;
    return true;
  }

  // The longest run of digits of a base from `from`, read in the same pass
  // into `value`: 0 when the run is empty or above the 32-bit range.
  // Returns the end of the run.
  std::size_t integer_literal(std::size_t from, int base, std::int32_t& value) const {
    std::int64_t exact = 0;
    std::size_t end = from;
    for (int digit = 0; end < text_.size() && (digit = digit_value(text_[end], base)) >= 0; ++end) {
      // Past the range the value stays too large; the run still goes on.
      if (exact <= std::numeric_limits<std::int32_t>::max()) exact = exact * base + digit;
    }
    value = exact <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(exact) : 0;
    return end;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::vector<DestinyToken> tokens_;
};

}  // namespace

DestinyToken DestinyToken::make_punct(DestinyPunct punct) {
  DestinyToken token;
  token.punct = punct;
  return token;
}

DestinyToken DestinyToken::make_integer(std::int32_t value) {
  DestinyToken token;
  token.kind = DestinyTokenKind::Integer;
  token.integer = value;
  return token;
}

DestinyToken DestinyToken::make_float(double value) {
  DestinyToken token;
  token.kind = DestinyTokenKind::Float;
  token.number = value;
  return token;
}

DestinyToken DestinyToken::make_string(std::string text) {
  DestinyToken token;
  token.kind = DestinyTokenKind::String;
  token.text = std::move(text);
  return token;
}

DestinyToken DestinyToken::make_identifier(std::string text) {
  DestinyToken token;
  token.kind = DestinyTokenKind::Identifier;
  token.word = word_of(text);
  token.text = std::move(text);
  return token;
}

std::vector<DestinyToken> tokenize_destiny_script(std::string_view text) { return Scanner(text).run(); }

}  // namespace corvalen::interpreter
