/*
 * Runs the commands that decide what an event list does next: branches, loops, labels, calls,
 * erasing, waits and key input. A handler reads its parameters, often through read_operand when
 * Maniac is on, and then moves current_command in the top frame, pushes a new frame, or sets a
 * wait on the interpreter. Extended loops keep a counter and a limit per indent in the frame's
 * maniac_loop_info, which cmd_loop fills and cmd_end_loop advances and drops. Where a handler
 * returns false to pause, it either steps past itself first or stays put so that the same command
 * is met again.
 */
#include "interpreter/commands/flow/flow_commands.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/durations.hpp"
#include "interpreter/commands/values/value_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::interpreter {

namespace {

constexpr auto kElseBranch = static_cast<std::int32_t>(CommandKind::ElseBranch);
constexpr auto kEndBranch = static_cast<std::int32_t>(CommandKind::EndBranch);
constexpr auto kLoop = static_cast<std::int32_t>(CommandKind::Loop);
constexpr auto kEndLoop = static_cast<std::int32_t>(CommandKind::EndLoop);
constexpr auto kLabel = static_cast<std::int32_t>(CommandKind::Label);
constexpr auto kCallCommand = static_cast<std::int32_t>(CommandKind::Maniac_CallCommand);
constexpr std::array kElseOrEnd = {kElseBranch, kEndBranch};
constexpr std::array kEndLoopOnly = {kEndLoop};
constexpr std::size_t kSearchedParameters = 1;

bool maniac_on(const Interpreter& interpreter, RuntimeBridge& bridge) {
  return interpreter.feature_enabled(bridge, PatchFeature::Maniac);
}

// A command of the list as the label and loop searches see it: a
// Maniac_CallCommand counts as the command it builds, of which a search
// reads the code, the indent and the first parameter (so only that one is
// built). Only such a command is copied.
class SearchedCommand {
 public:
  SearchedCommand(Interpreter& interpreter, RuntimeBridge& bridge, lcf::EventCommandView command)
      : command_(command) {
    // The view is pointed at the command stored in built_, so it stays valid exactly as long as
    // this object. built_ is declared before command_ and therefore already exists when the body
    // fills it.
    if (command.code == kCallCommand) {
      command_ = built_.emplace(interpreter.fetch_command(bridge, command, kSearchedParameters));
    }
  }
  // A copy would carry a view that still points into the built_ of the object it was copied from,
  // and would dangle once that one is gone.
  SearchedCommand(const SearchedCommand&) = delete;
  SearchedCommand& operator=(const SearchedCommand&) = delete;

  const lcf::EventCommandView* operator->() const { return &command_; }

 private:
  // The built command the view shows, when there is one.
  std::optional<lcf::EventCommand> built_;
  lcf::EventCommandView command_;
};

// Moves the top frame one past its current command, never past the end.
void step_past(Interpreter& interpreter) {
  auto* top = interpreter.top_frame();
  if (top && !top->at_end()) ++top->current_command;
}

void set_and_notify(RuntimeBridge& bridge, std::int32_t id, std::int32_t value) {
  bridge.set_variable(id, value);
  bridge.notify_variable_changed(id);
}

// Timer 1 and 2: p2 0 at least, 1 at most, anything else false.
bool timer_condition(RuntimeBridge& bridge, std::int32_t which, std::int32_t seconds, std::int32_t mode) {
  const auto now = bridge.timer_seconds(which);
  if (mode == 0) return now >= seconds;
  if (mode == 1) return now <= seconds;
  return false;
}

bool actor_condition(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     bool maniac) {
  const auto p = [&](std::size_t i) { return parameter_at(command, i); };
  // With Maniac, p(4) says how p(1) is to be read, so the actor can come from a variable; without
  // it p(1) is the actor's number itself.
  const auto actor = maniac ? interpreter.read_operand(bridge, p(4), p(1)) : p(1);
  if (!bridge.is_valid_actor(actor)) return false;
  const auto value = p(3);
  switch (p(2)) {
    case 0: {
      const auto in_party = bridge.is_in_party(actor);
      // The party index is stored whether or not the actor is in the party, so this test has a
      // side effect even when it is false.
      bridge.store_actor_party_index(actor);
      return in_party;
    }
    case 1: return bridge.actor_name(actor).value_or(std::string{}) == command.string;
    case 2: return bridge.actor_attribute(0, actor) >= value;
    case 3: return bridge.actor_attribute(2, actor) >= value;
    case 4: return bridge.knows_skill(actor, value);
    case 5: {
      const auto equipment = bridge.actor_equipment(actor);
      // The 16-bit id is widened for the comparison, so a value outside that range, such as 70000,
      // matches nothing instead of being cut down to some other item's number.
      return std::ranges::any_of(equipment, [&](std::int16_t id) { return id == value; });
    }
    case 6: return bridge.has_actor_state(actor, value);
    default: return false;
  }
}

bool event_condition(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, bool maniac) {
  const auto raw = maniac ? interpreter.read_operand(bridge, parameter_at(command, 3), parameter_at(command, 1))
                          : parameter_at(command, 1);
  const auto event = interpreter.resolve_this_event(bridge, raw);
  if (!event) return false;
  const auto id = static_cast<std::uint32_t>(*event);
  // With Maniac, a fourth parameter of 1 asks just whether the character exists, and its direction
  // is not looked at. Otherwise the direction must equal parameter 2, and a character without one
  // makes the condition false.
  if (maniac && parameter_at(command, 4) == 1) return bridge.character_exists(id);
  const auto direction = bridge.character_direction(id);
  return direction && *direction == parameter_at(command, 2);
}

bool other_condition(RuntimeBridge& bridge, std::int32_t which) {
  switch (which) {
    case 0: return bridge.any_save_exists();
    case 1: return bridge.test_play_flag();
    case 2: return bridge.atb_mode() == 1;
    case 3: return bridge.is_fullscreen();
    default: return false;
  }
}

bool maniac_other_condition(RuntimeBridge& bridge, std::int32_t which) {
  switch (which) {
    case 0: return bridge.was_just_loaded();
    case 1:
    case 2: return true;
    case 3: return bridge.filesystem().save_view().has_value();
    default: return false;
  }
}

bool condition_holds(Interpreter& interpreter, const lcf::EventCommandView& command,
                                    RuntimeBridge& bridge) {
  const auto maniac = maniac_on(interpreter, bridge);
  const auto p = [&](std::size_t i) { return parameter_at(command, i); };
  switch (p(0)) {
    // p(2) 0 asks for ON and any other number for OFF. A switch that is ON gives true != false,
    // which holds, for p(2) 0, and true != true, which fails, for p(2) 1.
    case 0: return bridge.switch_value(p(1)) != (p(2) != 0);
    case 1: return compare(bridge.variable(p(1)), interpreter.read_operand(bridge, p(2), p(3)), p(4));
    case 2: return timer_condition(bridge, 0, p(1), p(2));
    case 3: return p(2) == 0 ? bridge.gold() >= p(1) : bridge.gold() <= p(1);
    case 4: {
      const auto item = maniac ? interpreter.read_operand(bridge, p(3), p(1)) : p(1);
      // Equipped copies count as held: none in the bag and one worn gives 1, so "has the item" is
      // true. The sum saturates, since a wrapped negative total would make both tests fail.
      const auto held = lcf::saturating_add(bridge.item_count(item), bridge.item_equipped_count(item));
      return p(2) == 0 ? held > 0 : held == 0;
    }
    case 5: return actor_condition(interpreter, command, bridge, maniac);
    case 6: return event_condition(interpreter, command, bridge, maniac);
    case 7:
      // A number that names no vehicle is false like any other unknown value.
      if (p(1) < 0 || p(1) >= 3) return false;
      // The parameter counts vehicles from 0 and the bridge from 1, so 0 to 2 become 1 to 3. The
      // range check above has to come first because the result is cast to unsigned.
      return bridge.is_riding_vehicle(static_cast<std::uint32_t>(p(1) + 1));
    case 8: return interpreter.top_frame() && interpreter.top_frame()->triggered_by_decision_key;
    case 9: return bridge.bgm_played_once();
    case 10:
      return interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands) &&
             timer_condition(bridge, 1, p(1), p(2));
    case 11: return bridge.has_rpg2k3e_commands() && other_condition(bridge, p(1));
    case 12: return maniac && maniac_other_condition(bridge, p(1));
    // p(1) names a variable that holds the switch's number, one step more than case 0; the ON and
    // OFF sense of p(2) is the same.
    case 13: return maniac && bridge.switch_value(bridge.variable(p(1))) != (p(2) != 0);
    case 14:
      return maniac && compare(bridge.variable_indirect(p(1)), interpreter.read_operand(bridge, p(2), p(3)), p(4));
    case 15: {
      if (!maniac) return false;
      // p(1) packs two modes: bits 0 to 3 for the left text, raised by one, and bits 4 to 7 for
      // the right, taken as they are. With p(1) 33 (0x21) the left mode is 1 + 1 = 2 and the right
      // mode is 2.
      const auto left = bridge.resolve_string_operand(command.string, (p(1) & 15) + 1, p(2));
      const auto right = bridge.resolve_string_operand(command.string, (p(1) >> 4) & 15, p(3));
      // Bits 0 and 1 of p(4) choose the comparison and bit 8 ignores case: 258 (0x102) asks
      // whether the left text contains the right one, with both lowercased.
      return compare_strings(left, right, p(4) & 3, ((p(4) >> 8) & 1) != 0);
    }
    case 16: {
      const std::span<const std::int32_t> all = command.parameters;
      // The expression begins at parameter 6. The start is capped at the size because a subspan
      // that starts past the end is undefined; a shorter command yields an empty expression.
      return evaluate_operand_expression(interpreter, bridge, all.subspan(std::min<std::size_t>(6, all.size()))) != 0;
    }
    default: return false;
  }
}

// A parameter the command lacks is clear; with `by_bit` only bit 0 counts.
bool flag_at(const lcf::EventCommandView& command, std::size_t i, bool by_bit) {
  if (i >= command.parameters.size()) return false;
  const auto value = command.parameters[i];
  return by_bit ? (value & 1) != 0 : value != 0;
}

// The counter's first value and the limit of an extended loop.
struct LoopBounds {
  std::int32_t start = 0;
  std::int32_t limit = 0;
};

// Parameter 1 packs three things: the first operand's mode in bits 0 to 3, the second's in bits 4
// to 7, and the comparison from bit 8 up. 784 (0x310) means modes 0 and 1 and comparison 3, left
// greater than right.
std::int32_t loop_comparison(const lcf::EventCommandView& command) { return parameter_at(command, 1) >> 8; }

std::pair<std::int32_t, std::int32_t> loop_operands(Interpreter& interpreter, const lcf::EventCommandView& command,
                                                    RuntimeBridge& bridge) {
  const auto modes = parameter_at(command, 1);
  return {interpreter.read_operand(bridge, modes & 15, parameter_at(command, 2)),
          interpreter.read_operand(bridge, (modes >> 4) & 15, parameter_at(command, 3))};
}

// The pair of a loop at `indent` (a negative one counts as 0).
std::size_t loop_slot(std::int32_t indent) {
  return static_cast<std::size_t>(std::clamp(indent, 0, limits::kMaxCommandIndent));
}

// The loop data made exactly long enough for the pair at `indent`.
std::size_t fit_loop_pair(ExecutionFrame& frame, std::int32_t indent) {
  const auto i = loop_slot(indent);
  // Resizing works both ways: missing pairs are added as zeros, and pairs of deeper loops left
  // behind by a jump are cut off, while the outer loops keep theirs. Indent 2 gives six numbers,
  // its own pair at 4 and 5, and a size of 3, as that field counts pairs.
  frame.maniac_loop_info.resize(2 * i + 2, 0);
  frame.maniac_loop_info_size = static_cast<std::int32_t>(i + 1);
  return i;
}

bool extended_loop(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge) {
  // A Loop that fails one of these tests is the plain endless one, left by a break or a jump. Loop
  // and EndLoop both ask this of their own parameters, so the two must carry the same ones.
  return maniac_on(interpreter, bridge) && command.parameters.size() >= 5 && parameter_at(command, 0) != 0;
}

// Walks back from the EndLoop to the Loop of its indent; true when found.
bool jump_back_to_loop(Interpreter& interpreter, RuntimeBridge& bridge, ExecutionFrame& frame, std::int32_t indent) {
  for (auto i = frame.current_command - 1; i >= 0; --i) {
    const SearchedCommand command(interpreter, bridge, frame.command(i));
    if (command->indent > indent) continue;
    // Deeper commands belong to nested blocks and are passed over, but a shallower one means the
    // block around this EndLoop has been left, so a Loop further up is not its own.
    if (command->indent < indent) return false;
    if (command->code == kLoop) {
      // Goes to the command after the Loop, not to the Loop itself: running cmd_loop again would
      // set the counter back to its start and the loop would not end.
      frame.current_command = i + 1;
      return true;
    }
  }
  return false;
}

void push_common_event(Interpreter& interpreter, RuntimeBridge& bridge, std::int32_t id) {
  auto commands = bridge.common_event_commands(id);
  if (!commands) return;
  // A push refused on a full stack is dropped.
  (void)interpreter.push_frame(bridge, 5, FrameKind::CommonEvent, std::move(*commands), id, 0);
}

// Sets the frame wait of a time in tenths of a second (0 waits one frame).
void wait_tenths(Interpreter& interpreter, std::int32_t tenths) {
  interpreter.wait_time = wait_frames_of_tenths(tenths);
}

// False while a message is open; then waits for the decision key.
bool wait_for_key(Interpreter& interpreter, RuntimeBridge& bridge) {
  // Returns without moving, so the position is still on the waiting command and the key wait has
  // not begun.
  if (bridge.is_message_active()) return false;
  interpreter.wait_key_enter = true;
  // The step comes before the pause, so the position is already on the next command when the list
  // goes on; otherwise the same wait would start over.
  step_past(interpreter);
  return false;
}

}  // namespace

bool compare(std::int32_t left, std::int32_t right, std::int32_t comparison) {
  switch (comparison) {
    case 0: return left == right;
    case 1: return left >= right;
    case 2: return left <= right;
    case 3: return left > right;
    case 4: return left < right;
    case 5: return left != right;
    default: return false;
  }
}

void resolve_branch(Interpreter& interpreter, RuntimeBridge& bridge, std::int32_t indent, bool holds,
                    std::span<const std::int32_t> else_or_end) {
  if (interpreter.idle()) return;
  // When the condition holds the position is left alone and the branch's own body follows.
  // Otherwise the list is moved to the first of the given commands at this indent, and 1 is
  // recorded for that indent as the mark of a failed condition.
  if (holds) {
    interpreter.branch_state(indent) = ExecutionFrame::kUnsetBranch;
    return;
  }
  interpreter.skip_to_command(bridge, indent, else_or_end);
  interpreter.branch_state(indent) = 1;
}

bool compare_strings(std::string_view left, std::string_view right, std::int32_t operation, bool fold) {
  // Declared outside the if because left and right become views of these strings and are still
  // read in the switch below.
  std::string folded_left;
  std::string folded_right;
  if (fold) {
    folded_left = lcf::full_lower(left);
    folded_right = lcf::full_lower(right);
    left = folded_left;
    right = folded_right;
  }
  switch (operation) {
    case 0: return left == right;
    case 1: return left != right;
    // An empty right text is found at position 0 of any left text, so "contains" is true for it
    // and "does not contain" false.
    case 2: return left.find(right) != std::string_view::npos;
    case 3: return left.find(right) == std::string_view::npos;
    default: return false;
  }
}

// Turns the parameters into a key mask, whose layout depends on the edition and on how many
// parameters there are. Older layouts have one flag, p(2), for the four directions (0x0F); newer
// ones give shift and each direction a parameter of its own, starting at 5 or at 9.
KeyInputConfig build_key_input_config(const lcf::EventCommandView& command, bool is_2000, bool is_2000_legacy,
                                      bool is_2003_legacy, bool is_updated_release, bool maniac) {
  const auto count = command.parameters.size();
  const auto p = [&](std::size_t i) { return parameter_at(command, i); };
  const auto set_flag = [&](std::uint16_t& mask, std::uint16_t bit, bool on) {
    mask = static_cast<std::uint16_t>(on ? (mask | bit) : (mask & ~bit));
  };
  KeyInputConfig config;
  config.variable = p(0);
  config.wait = p(1) != 0;
  std::uint16_t mask = 0;
  // Under Maniac p(3) and p(4) carry two flags each: bit 0 sets the key here and bit 1 a further
  // key near the end. A p(3) of 2 thus gives 0x200 without 0x10, and 3 gives both, 0x210; without
  // Maniac either number gives just 0x10.
  set_flag(mask, 0x10, p(3) != 0 && (!maniac || (p(3) & 1) != 0));
  set_flag(mask, 0x20, p(4) != 0 && (!maniac || (p(4) & 1) != 0));
  const auto set_shift_and_directions = [&](std::size_t first, bool by_bit_shift, bool by_bit_down,
                                            bool by_bit_up) {
    set_flag(mask, 0x40, flag_at(command, first, by_bit_shift));
    set_flag(mask, 0x01, flag_at(command, first + 1, by_bit_down));
    set_flag(mask, 0x02, flag_at(command, first + 2, false));
    set_flag(mask, 0x04, flag_at(command, first + 3, false));
    set_flag(mask, 0x08, flag_at(command, first + 4, by_bit_up));
  };
  if (is_2000 && (is_2000_legacy || count == 5)) {
    if (p(2) != 0) mask |= 0x0F;
  } else if (is_2000 || (count == 10 && !is_2003_legacy)) {
    set_shift_and_directions(5, false, false, false);
  } else {
    // With ten or more parameters p(2) is ignored unless the edition is a legacy one, because the
    // directions then have their own parameters.
    if (p(2) != 0 && (count < 10 || is_2003_legacy)) mask |= 0x0F;
    set_flag(mask, 0x80, flag_at(command, 5, false));
    set_flag(mask, 0x100, flag_at(command, 6, false));
    config.time_variable = p(7);
    config.timed = flag_at(command, 8, false);
    // Shift is read from 9 and the directions from 10 to 13. set_flag also clears, so these
    // override direction bits that p(2) may have set. Under Maniac 9, 10 and 13 count by bit 0,
    // since their bit 1 stands for the extra keys below; 11 and 12 have no second flag.
    if (is_updated_release && count >= 11) set_shift_and_directions(9, maniac, maniac, maniac);
  }
  if (maniac) {
    const auto bit1 = [&](std::size_t i, std::size_t needed) { return count >= needed && (p(i) & 2) != 0; };
    if (bit1(3, 0)) mask |= 0x200;
    if (bit1(4, 0)) mask |= 0x400;
    if (bit1(9, 10)) mask |= 0x800;
    if (bit1(10, 11)) mask |= 0x1000;
    if (bit1(13, 14)) mask |= 0x2000;
  }
  config.key_mask = mask;
  return config;
}

bool cmd_conditional_branch(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                            BattleBridge&) {
  if (interpreter.idle()) return true;
  resolve_branch(interpreter, bridge, command.indent, condition_holds(interpreter, command, bridge), kElseOrEnd);
  return true;
}

bool cmd_loop(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  if (interpreter.idle() || !extended_loop(interpreter, command, bridge)) return true;
  const auto kind = parameter_at(command, 0);
  const auto skip_loop = [&] {
    // The skip stops on the EndLoop, which must be stepped over as well: running it would advance
    // a counter for a loop that was never entered.
    interpreter.skip_to_command(bridge, command.indent, kEndLoopOnly);
    step_past(interpreter);
  };
  if (kind < 1 || kind > 5) {
    skip_loop();
    return true;
  }
  // Both operands are read before the index variable is written below, so a variable that serves
  // as operand and index still gives its old value. Kinds 1 to 3 keep the results as bounds, and
  // later changes to those variables do not alter the number of passes.
  const auto [first, second] = loop_operands(interpreter, command, bridge);
  LoopBounds bounds;
  // Saturating, so that a count of the i32 minimum runs no pass rather
  // than wrapping to the largest limit.
  if (kind == 1) bounds = {0, lcf::saturating_sub(first, std::int32_t{1})};
  // Both ends are included: kind 2 from 3 to 5 runs with 3, 4 and 5, and kind 3 from 5 to 3 runs
  // with 5, 4 and 3. Kinds 4 and 5 keep 0 and 0, and their counter merely numbers the passes.
  if (kind == 2 || kind == 3) bounds = {first, second};
  auto& frame = *interpreter.top_frame();
  const auto i = fit_loop_pair(frame, command.indent);
  frame.maniac_loop_info[2 * i] = bounds.start;
  frame.maniac_loop_info[2 * i + 1] = bounds.limit;
  bool enter = true;
  if (kind == 1 || kind == 2) enter = bounds.start <= bounds.limit;
  if (kind == 3) enter = bounds.start >= bounds.limit;
  if (kind == 4) enter = compare(first, second, loop_comparison(command));
  const auto index_variable = parameter_at(command, 4);
  if (!enter) skip_loop();
  // The index variable receives the start value even when the loop is skipped. An id of 0 or less
  // means that the loop has none.
  if (index_variable > 0) set_and_notify(bridge, index_variable, bounds.start);
  return true;
}

bool cmd_end_loop(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                  BattleBridge&) {
  auto* frame = interpreter.top_frame();
  if (!frame) return true;
  if (extended_loop(interpreter, command, bridge)) {
    const auto kind = parameter_at(command, 0);
    if (kind < 1 || kind > 5) {
      step_past(interpreter);
      return true;
    }
    const auto i = loop_slot(command.indent);
    // The pair can be absent when a jump entered the body without running the Loop. It is then
    // made as 0 and 0, so a counted loop ends here: kinds 1 and 2 compare 1 <= 0, kind 3 compares
    // -1 >= 0. This must precede the reference below, which a resize could invalidate.
    if (frame->maniac_loop_info.size() < 2 * i + 2) fit_loop_pair(*frame, command.indent);
    auto& counter = frame->maniac_loop_info[2 * i];
    const auto limit = frame->maniac_loop_info[2 * i + 1];
    counter = kind == 3 ? lcf::wrapping_sub(counter, std::int32_t{1}) : lcf::wrapping_add(counter, std::int32_t{1});
    bool repeat = false;
    if (kind == 1 || kind == 2) repeat = counter <= limit;
    if (kind == 3) repeat = counter >= limit;
    // Kind 4 tests before each pass, kind 5 (entered unconditionally) after
    // each: both repeat while the operands, read again now, compare.
    if (kind == 4 || kind == 5) {
      const auto [first, second] = loop_operands(interpreter, command, bridge);
      repeat = compare(first, second, loop_comparison(command));
    }
    if (!repeat) {
      // Drops this loop's pair and anything deeper while the loops around it keep theirs. The
      // counter reference is dead from here on.
      frame->maniac_loop_info.resize(2 * i);
      frame->maniac_loop_info_size = static_cast<std::int32_t>(i);
      step_past(interpreter);
      return true;
    }
    const auto index_variable = parameter_at(command, 4);
    // The variable is written from the stored counter, so a body that changes it does not change
    // the number of passes. As it is written only before another pass, a kind 1 loop of 3 passes
    // shows 0, 1, 2 and leaves it at 2.
    if (index_variable > 0) set_and_notify(bridge, index_variable, counter);
  }
  // An EndLoop with no Loop of its own to return to lets the list go on
  // after it rather than holding the event on it.
  if (!jump_back_to_loop(interpreter, bridge, *frame, command.indent)) step_past(interpreter);
  return true;
}

bool cmd_break_loop(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                    BattleBridge&) {
  auto* frame = interpreter.top_frame();
  if (!frame) return true;
  if (maniac_on(interpreter, bridge)) {
    // With Maniac the target is the EndLoop one indent outside the break. The subtraction wraps so
    // that even the smallest indent is no overflow.
    interpreter.skip_to_command(bridge, lcf::wrapping_sub(command.indent, std::int32_t{1}), kEndLoopOnly);
    step_past(interpreter);
    return true;
  }
  const auto end = frame->size();
  // Without Maniac the first EndLoop further down is taken, whatever its indent, and when none
  // follows the position goes to the end of the list.
  for (auto i = frame->current_command + 1; i < end; ++i) {
    if (SearchedCommand(interpreter, bridge, frame->command(i))->code == kEndLoop) {
      frame->current_command = i + 1;
      return true;
    }
  }
  frame->current_command = end;
  return true;
}

bool cmd_jump_to_label(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                       BattleBridge&) {
  auto* frame = interpreter.top_frame();
  if (!frame) return true;
  const auto label = parameter_at(command, 0);
  // Searches from the top of the list, so labels before and after the jump are both found, indent
  // plays no part, and the first of several equal labels wins. With no match the position stays
  // where it was.
  for (std::int32_t i = 0; i < frame->size(); ++i) {
    const SearchedCommand candidate(interpreter, bridge, frame->command(i));
    if (candidate->code == kLabel && !candidate->parameters.empty() && candidate->parameters[0] == label) {
      frame->current_command = i;
      return true;
    }
  }
  return true;
}

bool cmd_call_event(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                    BattleBridge&) {
  const auto maniac = maniac_on(interpreter, bridge);
  const auto p1 = parameter_at(command, 1);
  // Parameter 0 says how the target is named: 0 a common event by number, 3 by a variable and 4
  // through a variable that names another (both Maniac), 1 a map event and page by number, 2 both
  // from variables. An unknown kind or a target not found calls nothing, and the list goes on.
  switch (parameter_at(command, 0)) {
    case 0: push_common_event(interpreter, bridge, p1); break;
    case 3:
      if (maniac) push_common_event(interpreter, bridge, bridge.variable(p1));
      break;
    case 4:
      if (maniac) push_common_event(interpreter, bridge, bridge.variable_indirect(p1));
      break;
    case 1:
    case 2: {
      const auto by_variable = parameter_at(command, 0) == 2;
      const auto raw = by_variable ? bridge.variable(p1) : p1;
      const auto page = by_variable ? bridge.variable(parameter_at(command, 2)) : parameter_at(command, 2);
      const auto event = interpreter.resolve_this_event(bridge, raw);
      if (!event) break;
      auto found = bridge.event_page_commands(*event, page);
      if (!found) break;
      (void)interpreter.push_frame(bridge, 5, FrameKind::MapEvent, std::move(found->commands), *event,
                                   found->page_id);
      break;
    }
    default: break;
  }
  return true;
}

bool cmd_call_common_event(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                           BattleBridge&) {
  if (interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands)) {
    push_common_event(interpreter, bridge, parameter_at(command, 0));
  }
  return true;
}

bool cmd_erase_event(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     BattleBridge&) {
  // Without the longer Maniac form the command switches off the event it runs in. That form takes
  // the target's mode from bits 4 to 7 of parameter 0, reads a target of 0 as this event, and
  // switches the event on when parameter 1 is not 0.
  auto target = kThisEventId;
  auto active = false;
  if (maniac_on(interpreter, bridge) && command.parameters.size() > 2) {
    target = interpreter.read_operand(bridge, (parameter_at(command, 0) >> 4) & 15, parameter_at(command, 2));
    if (target == 0) target = kThisEventId;
    active = parameter_at(command, 1) != 0;
  }
  const auto event = interpreter.resolve_this_event(bridge, target);
  if (!event || *event == 0 || !bridge.character_exists(static_cast<std::uint32_t>(*event))) return true;
  bridge.set_event_active(*event, active);
  // The main interpreter carries on with its list. Any other steps past the command and pauses, so
  // that it does not run the same erase again afterwards.
  if (interpreter.is_main) return true;
  step_past(interpreter);
  return false;
}

bool cmd_wait(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto time = parameter_at(command, 0);
  if (command.parameters.size() < 2) {
    wait_tenths(interpreter, time);
    return true;
  }
  const auto mode = parameter_at(command, 1);
  if (maniac_on(interpreter, bridge)) {
    // The key wait is decided before the operand is read, as it needs no time. Otherwise the mode
    // in parameter 2 says how the time is read; mode 256 takes it as frames, with 0 raised to 1,
    // and other modes as tenths of a second.
    if (mode == 1) return wait_for_key(interpreter, bridge);
    const auto value = interpreter.read_operand(bridge, parameter_at(command, 2), time);
    if (mode == 256) {
      interpreter.wait_time = value == 0 ? 1 : value;
    } else {
      wait_tenths(interpreter, value);
    }
    return true;
  }
  // Without the Rpg2k3Commands feature a mode other than 0 is ignored and the command is an
  // ordinary timed wait.
  if (mode != 0 && interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands)) {
    return wait_for_key(interpreter, bridge);
  }
  wait_tenths(interpreter, time);
  return true;
}

bool cmd_key_input_proc(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                        BattleBridge&) {
  const auto variable = parameter_at(command, 0);
  const auto store = [&](std::int32_t code) {
    set_and_notify(bridge, variable, code);
    bridge.notify_variable_written(variable);
  };
  if (parameter_at(command, 1) != 0) {
    // A waiting command sets its variable to 0 before looking at the message, so it already reads
    // 0 while one is open. The return leaves the position and key_input_wait untouched, and the
    // command is tried again.
    store(0);
    if (bridge.is_message_active()) return false;
  }
  interpreter.key_input_wait =
      build_key_input_config(command, bridge.is_rpg2k(), bridge.is_rpg2k_legacy(), bridge.is_rpg2k3_legacy(),
                             bridge.is_major_updated(), maniac_on(interpreter, bridge));
  // With waiting on, no key is polled here: the variable keeps the 0 stored above and the
  // configuration stays in key_input_wait. Without it, the keys are polled once and the result is
  // stored at once.
  if (interpreter.key_input_wait.wait) {
    bridge.clear_key_states();
    return true;
  }
  store(poll_key_input(interpreter.key_input_wait.key_mask, bridge, true));
  return true;
}

}  // namespace corvalen::interpreter
