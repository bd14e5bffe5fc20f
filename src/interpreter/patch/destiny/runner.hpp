// Runs the statements of one "$" script over its tokens: assignments to
// slots (game variables and switches through the host, the script state's
// dwords, floats and strings), compound assignments, increments, bare
// expressions, and if / elseif / else / endif chains with "exit".
//
// A run never fails and never waits. Hostile scripts are bounded: every
// nested evaluation counts toward kMaxScriptDepth, slot indices above
// kMaxDestinySlots are ignored, one text value holds at most
// kMaxTextValueBytes, and a run that has built kMaxScriptTextWork bytes of
// text ends. Giving up moves the position to the end of the tokens, which
// ends every level at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

#include "interpreter/patch/destiny/tokenizer.hpp"
#include "interpreter/patch/destiny/value.hpp"
#include "interpreter/patch/patch_states.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter {

class DestinyHost;

enum class DestinySlotKind : std::uint8_t { Variable, Switch, Dword, Float, String };

struct DestinySlot {
  DestinySlotKind kind = DestinySlotKind::Variable;
  std::int32_t index = 0;
};

class DestinyRunner {
 public:
  DestinyRunner(std::span<const DestinyToken> tokens, DestinyState& state, DestinyHost& host)
      : tokens_(tokens), state_(state), host_(host) {}

  // Statements until the end or a block keyword at statement start (not
  // consumed).
  void run_block();
  // Moves to the first stop word at nesting depth 0 (not consumed) or to
  // the end; "if" ... "endif" pairs nest.
  void skip_block(std::initializer_list<DestinyWord> stops);

  // A slot form at the current token with its index evaluated; none (and
  // the position unchanged) when there is none.
  std::optional<DestinySlot> parse_slot();
  DestinyValue read_slot(DestinySlot slot);
  void write_slot(DestinySlot slot, DestinyValue value);
  DestinyValue parse_expression();

  std::size_t position() const { return position_; }

 private:
  // Counts one nesting level for its lifetime; past kMaxScriptDepth the
  // runner gives up.
  class Nesting {
   public:
    explicit Nesting(DestinyRunner& runner)
        : runner_(runner), too_deep_(++runner.depth_ > limits::kMaxScriptDepth) {
      if (too_deep_) runner_.give_up();
    }
    ~Nesting() { --runner_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;
    bool too_deep() const { return too_deep_; }

   private:
    DestinyRunner& runner_;
    bool too_deep_;
  };

  // The token helpers are defined here so that they inline: the engine is
  // built as position-independent code, where an out-of-line member in its
  // own file is not inlined.
  const DestinyToken* current() const { return position_ < tokens_.size() ? &tokens_[position_] : nullptr; }
  bool at_punct(DestinyPunct punct) const {
    const auto* token = current();
    return token != nullptr && token->kind == DestinyTokenKind::Punct && token->punct == punct;
  }
  bool accept(DestinyPunct punct) {
    if (!at_punct(punct)) return false;
    ++position_;
    return true;
  }
  void give_up() { position_ = tokens_.size(); }

  void run_if_chain();
  void run_statement();
  void skip_statement_rest();
  DestinyValue compound(DestinyPunct op, const DestinyValue& current, const DestinyValue& rhs);

  // Operands joined by the binary operators of binding level `lowest` and
  // tighter; the operators of one level group from the left. One loop over
  // a table of levels instead of a function a level: an operand then
  // passes one call, not nine.
  DestinyValue parse_binary(int lowest);
  DestinyValue apply_binary(DestinyPunct op, const DestinyValue& left, const DestinyValue& right);
  // The prefix operators and the primaries.
  DestinyValue parse_unary();
  // A unary expression at `token` that is no number literal.
  DestinyValue parse_other_operand(const DestinyToken& token);
  // The "-", "!" or "~" at the current token applied to the unary
  // expression after it.
  DestinyValue parse_prefixed(DestinyPunct op);

  // `left` followed by `right` as one text, cut to kMaxTextValueBytes and
  // counted toward the run's text work.
  DestinyValue joined_text(const DestinyValue& left, const DestinyValue& right);
  // Counts `bytes` of new text; false (and the run ends) past the cap.
  bool charge_text(std::size_t bytes);

  std::span<const DestinyToken> tokens_;
  std::size_t position_ = 0;
  std::int32_t depth_ = 0;
  std::size_t text_work_ = 0;
  DestinyState& state_;
  DestinyHost& host_;
};

}  // namespace corvalen::interpreter
