/*
 * Runs a "$" comment script: its lines are gathered into the state's buffer, cut into tokens and
 * handed to a runner as one block. Tokens of a short script stay in the state beside the text they
 * came from, so running the same text again skips the tokenizer. The frame's index has already
 * passed the comment when the runner starts.
 */
#include "interpreter/patch/destiny/script.hpp"

#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/execution_frame.hpp"
#include "interpreter/patch/destiny/runner.hpp"
#include "interpreter/patch/destiny/tokenizer.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {

std::string_view gather_destiny_text(DestinyState& state, ExecutionFrame& frame) {
  state.script_text.clear();
  if (frame.at_end()) return state.script_text;
  state.script_text = frame.command(frame.current_command).string;
  auto next = frame.current_command + 1;
  for (; next < frame.size() && frame.command(next).code == static_cast<std::int32_t>(CommandKind::Comment_2); ++next) {
    state.script_text += '\n';
    state.script_text += frame.command(next).string;
  }
  frame.current_command = next;
  return state.script_text;
}

namespace {

// The longest script whose tokens are kept for its next run; its tokens
// take at most about 224 KiB.
constexpr std::size_t kKeptScriptBytes = 4096;

}  // namespace

void run_destiny_script(DestinyState& state, ExecutionFrame& frame, DestinyHost& host) {
  std::string_view text = lcf::trim_white_space_start(gather_destiny_text(state, frame));
  // Only one "$" goes; a second one stays and becomes a Dollar token.
  if (text.starts_with('$')) text.remove_prefix(1);
  // A longer script leaves the kept tokens of an earlier one untouched.
  const bool kept = text.size() <= kKeptScriptBytes;
  std::vector<DestinyToken> unkept;
  if (!kept) {
    unkept = tokenize_destiny_script(text);
  } else if (text != state.tokens_text) {
    state.tokens = tokenize_destiny_script(text);
    state.tokens_text = text;
  }
  DestinyRunner(kept ? state.tokens : unkept, state, host).run_block();
  // Emptied only now, because `text` is a view into this buffer.
  state.script_text.clear();
}

}  // namespace corvalen::interpreter
