/*
 * Implements the frame stack and the operations that work on its top frame. push_frame adds a
 * command list, and set_branch_state stores a result for an indent level in that frame.
 * enter_branch_case later compares a case with the stored result and either uses it up or moves on
 * through skip_to_command, which asks fetch_command what a Maniac_CallCommand stands for. The
 * remaining methods read operands by mode and keep the record of recent and unsupported commands
 * that the log messages draw on.
 */
#include "interpreter/core/interpreter.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter {

namespace {
constexpr auto kCallCommandCode = static_cast<std::int32_t>(CommandKind::Maniac_CallCommand);
}  // namespace

Interpreter::Interpreter(bool main) : is_main(main) {}

Interpreter Interpreter::new_for_battle(std::vector<lcf::TroopPage> pages) {
  Interpreter interpreter(true);
  interpreter.is_battle = true;
  // Sized before the move below, which takes the contents of `pages` away.
  interpreter.troop_page_done.assign(pages.size(), false);
  interpreter.troop_pages = std::move(pages);
  for (std::int32_t kind = 0; kind <= 4; ++kind) interpreter.maniac_battle_hooks[kind] = {0, 0};
  interpreter.target_index = -1;
  return interpreter;
}

std::int32_t Interpreter::top_event_id() const {
  const auto* top = top_frame();
  return top ? top->event_id : 0;
}

// The update's command counters are left alone, so clearing in the middle of an update does not
// renew its budget.
void Interpreter::clear() {
  stack.clear();
  cext_string.clear();
  cext_parameters.clear();
  runtime_flags = {};
  wait_time = 0;
  show_message = abort_on_escape = wait_movement = false;
  wait_key_enter = cext_active = false;
  key_input_wait = {};
  request = requests::None{};
  shop_wait.reset();
  message_result_wait.reset();
  battle_wait.reset();
  inn_wait.reset();
}

std::expected<void, FrameLimitError> Interpreter::push_frame(RuntimeBridge& bridge, std::int32_t trigger,
                                                              FrameKind kind, CommandList commands,
                                                              std::int32_t source_id, std::int32_t page_id) {
  // Tested before the frame limit, so an empty list succeeds even on a full stack.
  if (!commands || commands->empty()) return {};
  if (stack.size() >= kMaxFrames) return std::unexpected(FrameLimitError{});
  // Only the first frame of a main interpreter outside battle resets these. The step follows both
  // checks, so a refused push leaves the game untouched.
  if (stack.empty() && is_main && !is_battle) {
    bridge.clear_face_graphic();
    bridge.clear_player_start_flags();
  }
  ExecutionFrame frame;
  frame.commands = std::move(commands);
  frame.depth = static_cast<std::int32_t>(stack.size()) + 1;
  // Common events and troop pages get 0, which resolve_this_event takes as a sign to look further
  // down the stack.
  frame.event_id = kind == FrameKind::MapEvent ? source_id : 0;
  // The trigger must stay below 16 to leave the kind readable. A map event with trigger 3 is
  // stored as 19, a common event with trigger 11 as 32.
  const std::int32_t stored_trigger = trigger >= 0 && trigger < 8 ? trigger : 0;
  frame.maniac_event_info = static_cast<std::int32_t>(kind) * 16 + stored_trigger;
  frame.maniac_event_id = source_id;
  frame.maniac_event_page_id = page_id;
  // Compares the trigger as passed, not as stored: 11 is stored as 0 but is no decision key.
  frame.triggered_by_decision_key = trigger == triggers::kDecisionKey;
  stack.push_back(std::move(frame));
  return {};
}

std::expected<void, FrameLimitError> Interpreter::push_frame(RuntimeBridge& bridge, std::int32_t trigger,
                                                              FrameKind kind, lcf::EventCommandList commands,
                                                              std::int32_t source_id, std::int32_t page_id) {
  if (commands.empty()) return {};
  return push_frame(bridge, trigger, kind, std::make_shared<const lcf::EventCommandList>(std::move(commands)),
                    source_id, page_id);
}

std::optional<std::int32_t> Interpreter::resolve_this_event(RuntimeBridge& bridge, std::int32_t id) const {
  if (id != kThisEventId) return id;
  if (stack.empty()) return std::nullopt;
  if (stack.back().event_id != 0) return stack.back().event_id;
  if (!bridge.is_rpg2k3_english() && !feature_enabled(bridge, PatchFeature::CommonThisEvent)) return std::nullopt;
  // Starts one below the top, which was just found to have no event. The nearest map event wins: a
  // common event called from map event 7 resolves to 7.
  for (auto frame = stack.rbegin() + 1; frame != stack.rend(); ++frame) {
    if (frame->event_id != 0) return frame->event_id;
  }
  return std::nullopt;
}

// The reference points into the frame's vector, so it must not be kept across a call with a higher
// indent, which may reallocate it, or across a push or pop of frames.
std::uint8_t& Interpreter::branch_state(std::int32_t indent) {
  auto& path = stack.back().subcommand_path;
  const auto position = static_cast<std::size_t>(std::clamp(indent, 0, limits::kMaxCommandIndent));
  if (path.size() <= position) path.resize(position + 1, ExecutionFrame::kUnsetBranch);
  return path[position];
}

void Interpreter::set_branch_state(RuntimeBridge& bridge, std::int32_t indent, std::int32_t value) {
  if (stack.empty()) return;
  // The first result to arrive ends the inn wait whatever its indent. If the indents differ, the
  // value is stored below as an ordinary branch state.
  if (inn_wait) {
    const auto inn = *inn_wait;
    inn_wait.reset();
    if (inn.indent == indent) {
      resolve_inn_choice(bridge, indent, value, inn.price);
      return;
    }
  }
  branch_state(indent) = static_cast<std::uint8_t>(value);
}

void Interpreter::resolve_inn_choice(RuntimeBridge& bridge, std::int32_t indent, std::int32_t result,
                                     std::int32_t price) {
  if (stack.empty()) return;
  if (result != 0) {
    branch_state(indent) = 1;
    return;
  }
  branch_state(indent) = 0;
  // Subtracting from 0 with saturation avoids the overflow that negating the lowest int32 would
  // cause.
  bridge.change_gold(lcf::saturating_sub(std::int32_t{0}, price));
  request = requests::CallInn{};
}

void Interpreter::record_recent_command(std::int32_t map_id, std::int32_t code, std::string_view name) {
  if (commands_executed != std::numeric_limits<std::uint64_t>::max()) ++commands_executed;
  const auto* top = top_frame();
  recent_commands.push(RecentCommand{
      .name = name,
      .event_id = top ? top->event_id : 0,
      .map_id = map_id,
      .index = top ? std::max(top->current_command, 0) : 0,
      .code = code,
      .depth = static_cast<std::uint16_t>(std::min<std::size_t>(stack.size(), 65535)),
      .is_battle = is_battle,
  });
}

std::string Interpreter::format_recent_commands(std::size_t count) const { return recent_commands.format(count); }

void Interpreter::log_with_recent(RuntimeBridge& bridge, std::string_view text) const {
  bridge.log_warn(fmt::format("[interp] {}; recent({}): {}", text, kRecentShown, format_recent_commands(kRecentShown)));
}

// note_unsupported and note_ignored share this list, so a code reported through one stays silent
// through the other for the rest of the update, while its count still rises.
bool Interpreter::count_unsupported(std::int32_t code) {
  auto& count = unsupported_command_counts[code];
  if (count != std::numeric_limits<std::uint64_t>::max()) ++count;
  if (std::find(warned_codes_.begin(), warned_codes_.end(), code) != warned_codes_.end()) return false;
  warned_codes_.push_back(code);
  return true;
}

void Interpreter::note_unsupported(RuntimeBridge& bridge, std::int32_t code, std::string_view warning) {
  if (count_unsupported(code)) log_with_recent(bridge, warning);
}

void Interpreter::note_ignored(RuntimeBridge& bridge, std::int32_t code, std::string_view text) {
  if (count_unsupported(code)) bridge.log_debug(text);
}

std::int32_t Interpreter::read_operand(RuntimeBridge& bridge, std::int32_t mode, std::int32_t value) const {
  if (mode == 0) return value;
  if (mode == 1) return bridge.variable(value);
  // Modes 2 to 4 also give -1 while Maniac is off. A caller cannot tell this from an operand whose
  // value is -1.
  if (mode < 2 || mode > 4 || !feature_enabled(bridge, PatchFeature::Maniac)) return -1;
  if (mode == 2) return bridge.variable(bridge.variable(value));
  if (mode == 3) return bridge.switch_value(value) ? 1 : 0;
  return bridge.switch_value(bridge.variable(value)) ? 1 : 0;
}

std::int32_t Interpreter::packed_mode(std::int32_t mode_word, std::int32_t field) {
  // Unsigned arithmetic keeps the shift free of sign bits for a negative word. For 0x0321, field 1
  // shifts by 4 and gives 2.
  const auto shift = (static_cast<std::uint32_t>(field) * 4u) % 32u;
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(mode_word) >> shift) & 15u);
}

std::int32_t Interpreter::read_packed_operand(RuntimeBridge& bridge, std::int32_t mode_word, std::int32_t field,
                                              std::int32_t value) const {
  return read_operand(bridge, packed_mode(mode_word, field), value);
}

// Searches forward only and leaves the frame where it is when it has already ended.
void Interpreter::skip_to_command(RuntimeBridge& bridge, std::int32_t indent, std::span<const std::int32_t> codes) {
  auto* top = top_frame();
  if (!top || top->at_end()) return;
  const auto end = top->size();
  for (auto i = top->current_command + 1; i < end; ++i) {
    const auto& command = top->command(i);
    // Deeper commands belong to nested blocks, whose own end codes must not stop the search.
    if (command.indent > indent) continue;
    // Building reads the code alone (no parameter) and touches no frame.
    const auto code = command.code == kCallCommandCode ? fetch_command(bridge, command, 0).code : command.code;
    if (std::find(codes.begin(), codes.end(), code) != codes.end()) {
      top->current_command = i;
      return;
    }
  }
  // An index equal to the size makes at_end true, so without a match the rest of the list is
  // passed over.
  top->current_command = end;
}

void Interpreter::enter_branch_case(RuntimeBridge& bridge, std::int32_t indent, std::int32_t value,
                                    std::span<const std::int32_t> end_codes) {
  if (stack.empty()) return;
  auto& state = branch_state(indent);
  // Only the low byte is compared, as only that was stored. With state 1, case 0 skips ahead and
  // case 1 enters and unsets the state, so a following case 2 is skipped too.
  if (state == static_cast<std::uint8_t>(value)) {
    state = ExecutionFrame::kUnsetBranch;
    return;
  }
  skip_to_command(bridge, indent, end_codes);
}

}  // namespace corvalen::interpreter
