/*
 * Builds message requests from the message, choice and number commands and hands them to the
 * bridge, and sets the window options and the face. Except for the choice cases, a handler first
 * asks whether a message can start and returns false with the index unmoved if not, so the command
 * is tried again. A text pulls its continuation lines, and a number input or choice that fits
 * behind it, into one window. The answer to a choice is kept under its indent, where the option
 * cases later find it.
 */
#include "interpreter/commands/message_commands.hpp"

#include <array>
#include <cstdint>
#include <utility>

#include "interpreter/bridge/bridge_records.hpp"
#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

// The kinds are cast once here so that they compare directly with the integer code of a command.
constexpr auto kShowMessage_2 = static_cast<std::int32_t>(CommandKind::ShowMessage_2);
constexpr auto kInputNumber = static_cast<std::int32_t>(CommandKind::InputNumber);
constexpr auto kShowChoice = static_cast<std::int32_t>(CommandKind::ShowChoice);
constexpr auto kShowChoiceOption = static_cast<std::int32_t>(CommandKind::ShowChoiceOption);
constexpr auto kShowChoiceEnd = static_cast<std::int32_t>(CommandKind::ShowChoiceEnd);
constexpr std::array kChoiceCaseEnds = {kShowChoiceOption, kShowChoiceEnd};

// The lines a message window shows; choices share them with the text.
constexpr std::size_t kWindowLines = 4;
// The highest case value that is a choice (4 is the cancel case).
constexpr std::int32_t kLastChoiceValue = 3;

// For commands read ahead from the list, whose parameters may be fewer than the caller wants; a
// missing one takes the fallback.
std::int32_t parameter_or(const lcf::EventCommandView& command, std::size_t i, std::int32_t fallback) {
  return i < command.parameters.size() ? command.parameters[i] : fallback;
}

// A request with the display bytes every message command passes; the third
// says whether the map's main interpreter started it.
MessageRequest new_request(const Interpreter& interpreter) {
  MessageRequest request;
  request.display = {0, 1, static_cast<std::uint8_t>(interpreter.is_main ? 1 : 0), 1, 0};
  return request;
}

void attach_choices(MessageRequest& request, std::vector<std::string> texts, std::int32_t cancel_kind) {
  for (auto& text : texts) request.choices.push_back({std::move(text), true});
  request.cancel_kind = cancel_kind;
}

// The choice's answer goes into the branch state of its indent, which the
// ShowChoiceOption cases read.
void wait_for_choice(Interpreter& interpreter, std::int32_t indent) {
  interpreter.message_result_wait = indent;
  (void)interpreter.branch_state(indent);
}

void show(Interpreter& interpreter, RuntimeBridge& bridge, MessageRequest request) {
  bridge.start_message(std::move(request));
  interpreter.show_message = true;
}

// Takes the InputNumber or the ShowChoice at the top frame's index into the
// message when it fits, moving the index past it.
void absorb_following(Interpreter& interpreter, RuntimeBridge& bridge, MessageRequest& request) {
  // Expects a top frame; cmd_show_message has already made sure of one and put the index behind
  // the text.
  auto& frame = *interpreter.top_frame();
  if (frame.at_end()) return;
  // Only the InputNumber's digit count and variable are read.
  const auto next = interpreter.fetch_command(bridge, frame.command(frame.current_command), 2);
  const auto lines = request.lines.size();
  // The input takes one line of the window, so it joins a text of up to three lines. After four it
  // stays in the list and opens a message of its own.
  if (next.code == kInputNumber && lines <= kWindowLines - 1) {
    request.number_input = true;
    request.digit_count = parameter_or(next, 0, 1);
    request.number_variable_id = parameter_or(next, 1, 1);
    ++frame.current_command;
    return;
  }
  if (next.code != kShowChoice) return;
  auto choices = gather_choices(interpreter, bridge);
  // The test for more than four lines keeps the unsigned subtraction from wrapping. With two lines
  // of text the room is 2: two choices join the text, three do not, and the index then stays on
  // the ShowChoice.
  const auto room = lines > kWindowLines ? 0 : kWindowLines - lines;
  if (choices.size() > room) return;
  attach_choices(request, std::move(choices), parameter_or(next, 0, 0));
  // Uses the indent of the ShowChoice that was taken in, since its option cases look for the
  // answer there.
  wait_for_choice(interpreter, next.indent);
  ++frame.current_command;
}

}  // namespace

// Expects the top frame's index to be on the ShowChoice and leaves it there. The result is empty
// when there is no frame or nothing follows.
std::vector<std::string> gather_choices(Interpreter& interpreter, RuntimeBridge& bridge) {
  std::vector<std::string> texts;
  const auto* frame = interpreter.top_frame();
  if (!frame) return texts;
  const auto start = frame->current_command + 1;
  const auto end = frame->size();
  if (start >= end) return texts;
  // The list may hold a Maniac_CallCommand, so each command is read as the
  // command it stands for, of which only the option's value is read.
  const auto command_at = [&](std::int32_t i) { return interpreter.fetch_command(bridge, frame->command(i), 1); };
  // The first command after the ShowChoice sets the indent to look at. Commands inside the cases
  // lie at other indents, so a choice nested in one of them adds no texts and its end does not
  // stop the search.
  const auto indent = command_at(start).indent;
  for (auto i = start; i < end && texts.size() < MessageRequest::kMaxChoices; ++i) {
    const auto command = command_at(i);
    if (command.indent != indent) continue;
    if (command.code == kShowChoiceEnd) break;
    // An option with value 4 is the cancel case and gives no text, though the scan goes on past
    // it.
    if (command.code == kShowChoiceOption && !command.parameters.empty() &&
        command.parameters[0] <= kLastChoiceValue) {
      texts.push_back(command.string);
    }
  }
  return texts;
}

bool cmd_show_message(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge&) {
  // The rest relies on a top frame, so an idle interpreter leaves here.
  if (interpreter.idle()) return true;
  if (!bridge.can_start_message(interpreter.is_main)) return false;
  auto request = new_request(interpreter);
  request.lines.emplace_back(command.string);
  auto& frame = *interpreter.top_frame();
  auto next = frame.current_command + 1;
  // Collects the lines up to the first command that is no continuation. With the text at 5 and
  // continuations at 6 and 7, next ends at 8.
  for (; next < frame.size(); ++next) {
    auto line = interpreter.fetch_command(bridge, frame.command(next), 0);
    if (line.code != kShowMessage_2) break;
    request.lines.push_back(std::move(line.string));
  }
  // Has to come before absorb_following, which looks at the command under the index.
  frame.current_command = next;
  absorb_following(interpreter, bridge, request);
  show(interpreter, bridge, std::move(request));
  return true;
}

bool cmd_show_choice(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     BattleBridge&) {
  if (interpreter.idle()) return false;
  if (!bridge.can_start_message(interpreter.is_main)) return false;
  auto request = new_request(interpreter);
  // The choices are gathered while the index is still on this command, because gather_choices
  // starts one behind it.
  attach_choices(request, gather_choices(interpreter, bridge), command.parameters[0]);
  wait_for_choice(interpreter, command.indent);
  show(interpreter, bridge, std::move(request));
  // Returning false ends the run until there is an answer, so the index is moved here; otherwise
  // the same choice would be shown again.
  ++interpreter.top_frame()->current_command;
  return false;
}

// Parameter 0 is the answer this case stands for. The skip over a case that was not chosen may
// stop at the next option or at the end of the choice.
bool cmd_show_choice_option(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                            BattleBridge&) {
  interpreter.enter_branch_case(bridge, command.indent, command.parameters[0], kChoiceCaseEnds);
  return true;
}

// Handles a number input that was not joined to a text, so the request has no lines and takes
// digit count and variable straight from the parameters.
bool cmd_input_number(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge&) {
  if (!bridge.can_start_message(interpreter.is_main)) return false;
  auto request = new_request(interpreter);
  request.number_input = true;
  request.digit_count = command.parameters[0];
  request.number_variable_id = command.parameters[1];
  show(interpreter, bridge, std::move(request));
  return true;
}

bool cmd_message_options(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                         BattleBridge&) {
  if (!bridge.can_start_message(interpreter.is_main)) return false;
  const auto& p = command.parameters;
  // The third option is inverted: it is passed as true when parameter 2 is 0, while the first and
  // last are true when theirs are not 0.
  bridge.set_message_options(p[0] != 0, p[1], p[2] == 0, p[3] != 0);
  return true;
}

bool cmd_change_face_graphic(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                             BattleBridge&) {
  if (!bridge.can_start_message(interpreter.is_main)) return false;
  const bool maniac = interpreter.feature_enabled(bridge, PatchFeature::Maniac);
  const auto& p = command.parameters;
  const auto name =
      maniac && p.size() > 4 ? bridge.resolve_string_operand(command.string, p[3] & 15, p[4]) : std::string(command.string);
  // Parameter 3 packs two operand types, the low 4 bits for the name and the next 4 for the index:
  // 33 gives type 1 for the name and 2 for the index. The index needs four parameters, the name
  // five.
  const auto index = maniac && p.size() >= 4 ? interpreter.read_operand(bridge, (p[3] >> 4) & 15, p[0]) : p[0];
  bridge.set_face_graphic(name, index, p[1] != 0, p[2] != 0);
  return true;
}

}  // namespace corvalen::interpreter
