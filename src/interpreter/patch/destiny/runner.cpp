/*
 * Runs a tokenized script in a single walk, without building a syntax tree: parsing an expression
 * also computes its value. All methods share the cursor position_, so each one must leave it where
 * the next expects it. Control goes from run_block to single statements or if chains, and values
 * go from slots and literals through the operators to write_slot, which stores them in the game or
 * in DestinyState. Since parsing is what moves the cursor, operands and conditions are evaluated
 * even where their result is not used. Malformed input gives empty values or skipped tokens
 * instead of errors.
 */
#include "interpreter/patch/destiny/runner.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/format.h>

#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {
namespace {

using P = DestinyPunct;
using W = DestinyWord;

// Two floats closer than this compare equal.
constexpr double kEqualityTolerance = 2.220446049250313e-16;

bool is_punct(const DestinyToken& token, P punct) { return token.kind == DestinyTokenKind::Punct && token.punct == punct; }

// `if` is left out because it opens a chain of its own instead of ending the block around it.
bool is_block_word(W word) { return word == W::Elseif || word == W::Else || word == W::Endif || word == W::Exit; }

// A match only means that the token may start a slot; parse_slot also wants a "[" after it. String
// slots have two spellings, the dollar sign and the word.
std::optional<DestinySlotKind> slot_kind(const DestinyToken& token) {
  if (token.kind == DestinyTokenKind::Punct) {
    if (token.punct == P::Dollar) return DestinySlotKind::String;
    return std::nullopt;
  }
  if (token.kind != DestinyTokenKind::Identifier) return std::nullopt;
  switch (token.word) {
    case W::Variable: return DestinySlotKind::Variable;
    case W::Switch: return DestinySlotKind::Switch;
    case W::Dword: return DestinySlotKind::Dword;
    case W::Float: return DestinySlotKind::Float;
    case W::String: return DestinySlotKind::String;
    default: return std::nullopt;
  }
}

// The index of a script's own slot, none for one that is never stored.
std::optional<std::size_t> own_index(std::int32_t index) {
  // The limit is inclusive: index kMaxDestinySlots is still stored, so a list can grow to one
  // element more than that number.
  if (index < 0 || index > limits::kMaxDestinySlots) return std::nullopt;
  return static_cast<std::size_t>(index);
}

template <typename T>
T list_value(const std::vector<T>& list, std::int32_t index) {
  // Reading past the end gives a zero value and does not grow the list; only writes do that.
  const auto at = own_index(index);
  return at && *at < list.size() ? list[*at] : T{};
}

template <typename T>
void set_list_value(std::vector<T>& list, std::int32_t index, T value) {
  const auto at = own_index(index);
  if (!at) return;
  // Grows just far enough, with zeros in the gap: writing index 5 of an empty list makes six
  // elements.
  if (*at >= list.size()) list.resize(*at + 1);
  list[*at] = value;
}

// The truncated quotient; the lowest value divided by -1 wraps to itself.
// `b` is not 0.
std::int32_t quotient(std::int32_t a, std::int32_t b) { return b == -1 ? lcf::wrapping_sub(0, a) : a / b; }

// A divisor of -1 is handled apart because the lowest value % -1 overflows, which is undefined in
// C++; the true remainder is 0 anyway. Otherwise the sign follows `a`: -7 % 3 is -1.
std::int32_t remainder(std::int32_t a, std::int32_t b) { return b == 0 || b == -1 ? 0 : a % b; }

// The operand types choose the comparison: as numbers if either side is a float, as text if both
// are strings, and as integers for the rest, including a string against an integer.
bool compare(P op, const DestinyValue& left, const DestinyValue& right) {
  if (left.is_float() || right.is_float()) {
    const double a = left.to_number();
    const double b = right.to_number();
    // NaN makes all six operators false, "not equal" included.
    if (std::isnan(a) || std::isnan(b)) return false;
    switch (op) {
      // The doubles 0.1 + 0.2 and 0.3 differ by about 5.6e-17 and so count as equal here. The four
      // ordering operators below use no tolerance.
      case P::Equal: return std::abs(a - b) < kEqualityTolerance;
      case P::NotEqual: return std::abs(a - b) >= kEqualityTolerance;
      case P::Less: return a < b;
      case P::LessEqual: return a <= b;
      case P::Greater: return a > b;
      default: return a >= b;
    }
  }
  int order = 0;
  if (left.is_string() && right.is_string()) {
    // Text is ordered character by character, so "10" comes before "9". The result is reduced to
    // -1, 0 or 1 to share the switch below with the integers.
    const int c = left.string().compare(right.string());
    order = c < 0 ? -1 : c > 0 ? 1 : 0;
  } else {
    const std::int32_t a = left.to_int();
    const std::int32_t b = right.to_int();
    order = a < b ? -1 : a > b ? 1 : 0;
  }
  switch (op) {
    case P::Equal: return order == 0;
    case P::NotEqual: return order != 0;
    case P::Less: return order < 0;
    case P::LessEqual: return order <= 0;
    case P::Greater: return order > 0;
    default: return order >= 0;
  }
}

// Binding levels of the binary operators, loosest first.
constexpr int kLoosestLevel = 1;

// The binding level of a binary operator token; 0 for any other token.
int binary_level(const DestinyToken& token) {
  if (token.kind != DestinyTokenKind::Punct) return 0;
  // Bitwise operators bind looser than comparisons, so a & b == c groups as a & (b == c). "#"
  // shares a level with "+" and "-", so 1 + 2 # 3 groups as (1 + 2) # 3.
  switch (token.punct) {
    case P::OrOr: return kLoosestLevel;
    case P::AndAnd: return 2;
    case P::Bar: return 3;
    case P::Caret: return 4;
    case P::Amp: return 5;
    case P::Equal:
    case P::NotEqual:
    case P::Less:
    case P::LessEqual:
    case P::Greater:
    case P::GreaterEqual: return 6;
    case P::ShiftLeft:
    case P::ShiftRight: return 7;
    case P::Plus:
    case P::Minus:
    case P::Hash: return 8;
    case P::Star:
    case P::Slash:
    case P::Percent: return 9;
    default: return 0;
  }
}

}  // namespace

bool DestinyState::set_string(std::int32_t index, std::string text) {
  const auto at = own_index(index);
  // An index that is never stored counts as success, so write_slot gives no warning about full
  // storage for it.
  if (!at) return true;
  const std::size_t old_size = *at < strings.size() ? strings[*at].size() : 0;
  // string_bytes is the total size of all stored strings, and the text being replaced does not
  // count against the new one. With a cap of 100, a total of 90 and an old text of 30, the others
  // hold 60 and up to 40 bytes fit.
  const std::size_t others = string_bytes - old_size;
  // Refusing comes before any change, so the old text and the total stay as they were. Comparing
  // with the room left avoids a sum that could overflow; it relies on the total never exceeding
  // the cap.
  if (text.size() > limits::kMaxStoredTextBytes - others) return false;
  if (*at >= strings.size()) strings.resize(*at + 1);
  string_bytes = others + text.size();
  strings[*at] = std::move(text);
  return true;
}

// --- Statements -------------------------------------------------------------

void DestinyRunner::run_block() {
  // No too_deep() check is needed: giving up has already moved the cursor to the end, so the loop
  // does not start.
  const Nesting nesting(*this);
  while (const auto* token = current()) {
    if (is_punct(*token, P::Semicolon)) {
      ++position_;
      continue;
    }
    if (token->kind == DestinyTokenKind::Identifier) {
      if (token->word == W::If) {
        run_if_chain();
        continue;
      }
      // The word is left in place because run_if_chain must see which one ended the block.
      if (is_block_word(token->word)) return;
    }
    run_statement();
    // Drops whatever the statement did not use, so that the next one starts cleanly after its
    // semicolon.
    skip_statement_rest();
  }
}

void DestinyRunner::run_if_chain() {
  ++position_;
  // `taken` records whether a branch of this chain has already run; from then on the remaining
  // branches are skipped.
  bool taken = parse_expression().truth();
  accept(P::Semicolon);
  if (taken) {
    run_block();
  } else {
    skip_block({W::Elseif, W::Else, W::Endif});
  }
  while (const auto* token = current()) {
    if (token->kind != DestinyTokenKind::Identifier) return;
    if (token->word == W::Else) {
      ++position_;
      accept(P::Semicolon);
      if (taken) {
        skip_block({W::Endif});
      } else {
        run_block();
      }
      // Set even though the else branch may have been skipped, so that any further elseif or else
      // after it does not run.
      taken = true;
    } else if (token->word == W::Elseif) {
      ++position_;
      // Evaluated even when a branch has already run, because parsing is the way past the
      // condition's tokens.
      const bool condition = parse_expression().truth();
      accept(P::Semicolon);
      if (!taken && condition) {
        run_block();
        taken = true;
      } else {
        skip_block({W::Elseif, W::Else, W::Endif});
      }
    } else {
      // Only "endif" is consumed. An "exit" stays at the cursor, so the enclosing run_block meets
      // it and returns too, and this repeats outward until the outermost block has ended.
      if (token->word == W::Endif) ++position_;
      return;
    }
  }
}

// An "exit" inside skipped code has no effect, since the callers here do not list it as a stop
// word.
void DestinyRunner::skip_block(std::initializer_list<DestinyWord> stops) {
  std::size_t depth = 0;
  for (; position_ < tokens_.size(); ++position_) {
    const DestinyToken& token = tokens_[position_];
    if (token.kind != DestinyTokenKind::Identifier) continue;
    if (token.word == W::If) {
      ++depth;
    } else if (token.word == W::Endif) {
      // An "endif" at depth 0 belongs to the chain being skipped and stops the search whether or
      // not it is listed. A deeper one only closes an "if" met on the way.
      if (depth == 0) return;
      --depth;
    } else if (depth == 0 && std::find(stops.begin(), stops.end(), token.word) != stops.end()) {
      return;
    }
  }
}

void DestinyRunner::run_statement() {
  const std::size_t start = position_;
  const auto slot = parse_slot();
  if (!slot) {
    parse_expression();
    // Ensures that a statement uses up at least one token, so the loop in run_block cannot stand
    // still.
    if (position_ == start) ++position_;
    return;
  }
  const auto* token = current();
  const P op = token != nullptr && token->kind == DestinyTokenKind::Punct ? token->punct : P::None;
  switch (op) {
    case P::Assign:
      ++position_;
      write_slot(*slot, parse_expression());
      return;
    case P::PlusAssign:
    case P::MinusAssign:
    case P::StarAssign:
    case P::SlashAssign:
    case P::PercentAssign: {
      ++position_;
      // parse_slot has evaluated the index once, and the same slot serves both this read and the
      // write below.
      const DestinyValue value = read_slot(*slot);
      const DestinyValue rhs = parse_expression();
      write_slot(*slot, compound(op, value, rhs));
      return;
    }
    case P::PlusPlus:
    case P::MinusMinus:
      ++position_;
      // The increment forms have no right side; compound ignores the empty value passed for it.
      write_slot(*slot, compound(op, read_slot(*slot), DestinyValue()));
      return;
    default:
      // The slot only begins a bare expression, such as a slot followed by "+ 2". Going back lets
      // the expression parser read it whole, which evaluates the index a second time.
      position_ = start;
      parse_expression();
      return;
  }
}

void DestinyRunner::skip_statement_rest() {
  for (; position_ < tokens_.size(); ++position_) {
    const DestinyToken& token = tokens_[position_];
    if (is_punct(token, P::Semicolon)) {
      ++position_;
      return;
    }
    // Stops in front of these words without consuming them, so an "endif" still closes its chain
    // when the semicolon before it is missing.
    if (token.kind == DestinyTokenKind::Identifier && (token.word == W::If || is_block_word(token.word))) return;
  }
}

DestinyValue DestinyRunner::compound(DestinyPunct op, const DestinyValue& current, const DestinyValue& rhs) {
  // The slot's current type decides the arithmetic, not the right side: an integer slot stays with
  // integers even when a float is added to it.
  if (current.is_float()) {
    const double value = current.to_number();
    const double operand = rhs.to_number();
    switch (op) {
      case P::PlusAssign: return value + operand;
      case P::MinusAssign: return value - operand;
      case P::StarAssign: return value * operand;
      // Dividing by zero keeps the old value here and in the integer case below, unlike the binary
      // "/", which gives 0.
      case P::SlashAssign: return operand == 0.0 ? value : value / operand;
      // "%", "++" and "--" on a float go on to the integer code below.
      default: break;
    }
  } else if (current.is_string() && op == P::PlusAssign) {
    return joined_text(current, rhs);
  }
  const std::int32_t value = current.to_int();
  const std::int32_t operand = rhs.to_int();
  switch (op) {
    // Addition, subtraction and multiplication stop at the ends of the range: 2147483647 plus 1
    // stays 2147483647.
    case P::PlusAssign: return lcf::saturating_add(value, operand);
    case P::MinusAssign: return lcf::saturating_sub(value, operand);
    case P::StarAssign: return lcf::saturating_mul(value, operand);
    case P::SlashAssign: return operand == 0 ? value : quotient(value, operand);
    case P::PercentAssign: return remainder(value, operand);
    case P::PlusPlus: return lcf::saturating_add(value, 1);
    default: return lcf::saturating_sub(value, 1);
  }
}

// --- Slots ------------------------------------------------------------------

std::optional<DestinySlot> DestinyRunner::parse_slot() {
  const auto* token = current();
  if (token == nullptr) return std::nullopt;
  const auto kind = slot_kind(*token);
  // Both checks look ahead before the cursor moves, so a caller that gets no slot can read the
  // same token as something else.
  if (!kind || position_ + 1 >= tokens_.size()) return std::nullopt;
  const DestinyToken& next = tokens_[position_ + 1];
  if (next.kind != DestinyTokenKind::Punct || next.punct != P::LeftBracket) return std::nullopt;
  position_ += 2;
  // Most indices are a lone number: read at once, as the expression parse
  // reads it when the nesting is not too deep.
  if (position_ + 1 < tokens_.size() && tokens_[position_].kind == DestinyTokenKind::Integer &&
      is_punct(tokens_[position_ + 1], P::RightBracket) && depth_ < limits::kMaxScriptDepth) {
    // The cursor is now past the number and the bracket, so the number is two tokens back. When
    // depth_ already equals the limit, this shortcut is not taken, and parse_expression below
    // gives up as it would for any other index.
    position_ += 2;
    return DestinySlot{*kind, tokens_[position_ - 2].integer};
  }
  const std::int32_t index = parse_expression().to_int();
  // A missing "]" is tolerated; the slot is used all the same.
  accept(P::RightBracket);
  return DestinySlot{*kind, index};
}

DestinyValue DestinyRunner::read_slot(DestinySlot slot) {
  switch (slot.kind) {
    case DestinySlotKind::Variable: return host_.variable(slot.index);
    case DestinySlotKind::Switch: return host_.switch_value(slot.index);
    case DestinySlotKind::Dword: return list_value(state_.dwords, slot.index);
    case DestinySlotKind::Float: return list_value(state_.floats, slot.index);
    case DestinySlotKind::String: break;
  }
  const auto at = own_index(slot.index);
  // A slot that was never written reads as an empty string and costs no text work.
  if (!at || *at >= state_.strings.size()) return std::string();
  const std::string& text = state_.strings[*at];
  // The value returned is a new copy, so its size is charged before the copy is made.
  if (!charge_text(text.size())) return {};
  return text;
}

void DestinyRunner::write_slot(DestinySlot slot, DestinyValue value) {
  // The value is converted to the type of the slot, not the other way round: a switch takes its
  // truth, a variable or dword its integer.
  switch (slot.kind) {
    case DestinySlotKind::Variable: host_.set_variable(slot.index, value.to_int()); return;
    case DestinySlotKind::Switch: host_.set_switch(slot.index, value.truth()); return;
    case DestinySlotKind::Dword: set_list_value(state_.dwords, slot.index, value.to_int()); return;
    case DestinySlotKind::Float: set_list_value(state_.floats, slot.index, value.to_number()); return;
    case DestinySlotKind::String: break;
  }
  std::string text = value.is_string() ? std::move(value).take_string() : value.to_text();
  // set_string fails only when the storage is full. The flag lives in the script state instead of
  // this runner, so later runs on the same state do not repeat the warning.
  if (state_.set_string(slot.index, std::move(text)) || state_.store_full_warned) return;
  state_.store_full_warned = true;
  host_.log_warn(fmt::format("Destiny: string slots hold {} bytes at most; write ignored", limits::kMaxStoredTextBytes));
}

// --- Expressions --------------------------------------------------------------

DestinyValue DestinyRunner::parse_expression() {
  // Parentheses and computed slot indices come back through here, so this count bounds how deeply
  // they can nest.
  const Nesting nesting(*this);
  if (nesting.too_deep()) return {};
  return parse_binary(kLoosestLevel);
}

DestinyValue DestinyRunner::parse_binary(int lowest) {
  DestinyValue left = parse_unary();
  while (const auto* token = current()) {
    const int level = binary_level(*token);
    // Tokens that are no binary operator have level 0, below any `lowest`, so they end the loop
    // too.
    if (level < lowest) break;
    const P op = token->punct;
    ++position_;
    // Asking for a tighter level makes equal operators group from the left: 10 - 4 - 3 is (10 - 4)
    // - 3 = 3. In 2 + 3 * 4 - 1 this call reads 3 * 4 and stops at "-", giving 14 and then 13.
    // Levels end at 9, so this recursion needs no nesting count.
    const DestinyValue right = parse_binary(level + 1);
    left = apply_binary(op, left, right);
  }
  return left;
}

DestinyValue DestinyRunner::apply_binary(DestinyPunct op, const DestinyValue& left, const DestinyValue& right) {
  switch (op) {
    // Both sides were evaluated before this call, so "||" and "&&" do not skip the right side.
    case P::OrOr: return left.truth() || right.truth();
    case P::AndAnd: return left.truth() && right.truth();
    case P::Bar: return left.to_int() | right.to_int();
    case P::Caret: return left.to_int() ^ right.to_int();
    case P::Amp: return left.to_int() & right.to_int();
    // Only the low five bits of the count are used, so shifting by 33 shifts by 1.
    case P::ShiftLeft: return lcf::wrapping_shl(left.to_int(), static_cast<unsigned>(right.to_int()) & 31u);
    case P::ShiftRight: {
      const auto shift = static_cast<unsigned>(right.to_int()) & 31u;
      // The unsigned cast fills with zeros instead of the sign: -1 shifted right by 28 is 15.
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(left.to_int()) >> shift);
    }
    case P::Plus:
      // Text is tested first, so a string plus a float joins them. "#" joins whatever the types
      // are, even two integers.
      if (left.is_string() || right.is_string()) return joined_text(left, right);
      if (left.is_float() || right.is_float()) return left.to_number() + right.to_number();
      return lcf::saturating_add(left.to_int(), right.to_int());
    case P::Minus:
      if (left.is_float() || right.is_float()) return left.to_number() - right.to_number();
      return lcf::saturating_sub(left.to_int(), right.to_int());
    case P::Hash: return joined_text(left, right);
    case P::Percent: return remainder(left.to_int(), right.to_int());
    case P::Star:
      if (left.is_float() || right.is_float()) return left.to_number() * right.to_number();
      return lcf::saturating_mul(left.to_int(), right.to_int());
    case P::Slash:
      if (left.is_float() || right.is_float()) {
        const double divisor = right.to_number();
        return divisor == 0.0 ? 0.0 : left.to_number() / divisor;
      }
      {
        const std::int32_t divisor = right.to_int();
        return divisor == 0 ? 0 : quotient(left.to_int(), divisor);
      }
    // Only the six comparison operators are left at this point.
    default: return compare(op, left, right);
  }
}

DestinyValue DestinyRunner::parse_unary() {
  // Leading plus signs change nothing and are skipped in a loop, so a long run of them adds no
  // nesting.
  while (accept(P::Plus)) {
  }
  const auto* token = current();
  if (token == nullptr) return {};
  // The primary is read here rather than in a call of its own: every
  // operand passes this way. Literals, most operands, return at once; the
  // rest is kept out of this step so that it stays small.
  switch (token->kind) {
    case DestinyTokenKind::Integer: ++position_; return token->integer;
    case DestinyTokenKind::Float: ++position_; return token->number;
    default: return parse_other_operand(*token);
  }
}

DestinyValue DestinyRunner::parse_other_operand(const DestinyToken& token) {
  if (token.kind == DestinyTokenKind::Punct &&
      (token.punct == P::Minus || token.punct == P::Not || token.punct == P::Tilde)) {
    return parse_prefixed(token.punct);
  }
  if (slot_kind(token)) {
    // Without a bracket after it the token is no slot; it is then consumed below and gives an
    // empty value.
    if (const auto slot = parse_slot()) return read_slot(*slot);
  }
  // Moves on whatever the token is, so one that starts no value cannot hold up the parser.
  ++position_;
  switch (token.kind) {
    case DestinyTokenKind::Identifier:
      if (token.word == W::True) return true;
      if (token.word == W::False) return false;
      return {};
    case DestinyTokenKind::String:
      if (!charge_text(token.text.size())) return {};
      return token.text;
    case DestinyTokenKind::Punct:
      if (token.punct != P::LeftParen) return {};
      {
        DestinyValue value = parse_expression();
        accept(P::RightParen);
        return value;
      }
    default: return {};
  }
}

// Binds tighter than any binary operator: -2 * 3 is (-2) * 3. Each sign in a row such as - - 5
// recurses through parse_unary, so each one counts as a nesting level.
DestinyValue DestinyRunner::parse_prefixed(DestinyPunct op) {
  ++position_;
  const Nesting nesting(*this);
  if (nesting.too_deep()) return {};
  const DestinyValue operand = parse_unary();
  switch (op) {
    case P::Minus:
      if (operand.is_float()) return -operand.to_number();
      // Negating the lowest integer wraps to itself, whereas the binary 0 - x stops at 2147483647.
      return lcf::wrapping_sub(0, operand.to_int());
    case P::Not: return !operand.truth();
    default: return ~operand.to_int();
  }
}

// --- Text --------------------------------------------------------------------

bool DestinyRunner::charge_text(std::size_t bytes) {
  // text_work_ never exceeds the cap, so the subtraction cannot wrap, and no sum can overflow.
  if (bytes > limits::kMaxScriptTextWork - text_work_) {
    // Filling the count makes each later charge of one byte or more fail as well.
    text_work_ = limits::kMaxScriptTextWork;
    give_up();
    return false;
  }
  text_work_ += bytes;
  return true;
}

DestinyValue DestinyRunner::joined_text(const DestinyValue& left, const DestinyValue& right) {
  std::string text;
  left.append_text(text);
  if (text.size() < limits::kMaxTextValueBytes) right.append_text(text);
  // The size is checked again after both parts, so a left side that is too long by itself is cut
  // too.
  if (text.size() > limits::kMaxTextValueBytes) text.resize(lcf::utf8_prefix(text, limits::kMaxTextValueBytes).size());
  // The whole joined text is charged, not just the part added: three appends of 10 bytes to an
  // empty text cost 10, 20 and 30 here.
  if (!charge_text(text.size())) return {};
  return text;
}

}  // namespace corvalen::interpreter
