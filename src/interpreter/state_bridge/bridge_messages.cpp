// Bridge operations: the message mailbox, scene requests and save files.
#include <variant>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "runtime/state/message_context.hpp"
#include "vfs/fs/save_file_names.hpp"

namespace corvalen::interpreter {

namespace {

// The message window's reading of the request's display bytes; the third
// is the started-by-main flag.
constexpr std::size_t kShowGoldByte = 0;
constexpr std::size_t kShowFaceByte = 3;
constexpr std::size_t kGreyDisabledChoicesByte = 4;

// Actions that end the running game or leave it: a scene request posted
// in the same frame must not cancel them.
bool ends_the_game(const runtime::SceneAction& action) {
  if (std::holds_alternative<runtime::scene_actions::ReturnToTitle>(action) ||
      std::holds_alternative<runtime::scene_actions::Quit>(action))
    return true;
  // Every other action is judged by the scene it leads to, so whatever kind of action ends in
  // GameOver counts too.
  return runtime::scene_type_after(action) == runtime::SceneType::GameOver;
}

}  // namespace

// --- Message mailbox -----------------------------------------------------

bool GameStateBridge::is_message_active() { return state_.message.is_active(); }

bool GameStateBridge::has_pending_message() { return state_.message.is_pending(); }

// With no active message anyone may start one. Over an active message only the main caller may,
// and only while the message is not marked keep_open.
bool GameStateBridge::can_start_message(bool main) {
  if (!state_.message.is_active()) return true;
  return main && !state_.message.keep_open;
}

void GameStateBridge::close_message() {
  // A message marked keep_open survives this call; clear_message has no such check and removes it
  // regardless.
  if (state_.message.keep_open) return;
  clear_message();
}

void GameStateBridge::clear_message() {
  state_.message.clear();
  // An answer not yet taken goes with the message, so a later take_message_result cannot pick up
  // the answer to a message already cleared.
  state_.message.result.reset();
}

void GameStateBridge::start_message(MessageRequest request) {
  const runtime::MessageContext context = runtime::message_context(state_, false);
  runtime::MessageContent content;
  // `lines` refers into `content`, so all lines have to be pushed before `content` is moved into
  // the mailbox at the end.
  auto& lines = content.lines.emplace();
  content.cancel_choice = request.cancel_kind;
  content.display = request.display;
  content.show_gold = request.display[kShowGoldByte] != 0;
  content.show_face = request.display[kShowFaceByte] != 0;
  content.grey_disabled_choices = request.display[kGreyDisabledChoicesByte] != 0;
  for (const std::string& line : request.lines) runtime::push_message_line(lines, line, &context);

  // Choices are the last lines; their enabled flags count from the first.
  const std::size_t choice_count = std::min(request.choices.size(), MessageRequest::kMaxChoices);
  for (std::size_t i = 0; i < choice_count; ++i) {
    // Set once, at the first choice, when `lines` holds only the message text. Two text lines
    // followed by three choices give a start of 2 and the positions 0, 1 and 2. Without choices it
    // remains -1.
    if (content.choice_start == -1) content.choice_start = static_cast<std::int32_t>(lines.size());
    // The position is counted in lines and not taken from i, so a flag lands on the line where its
    // choice begins even if an earlier choice did not add exactly one line. It must be read before
    // the choice's text is pushed.
    const std::size_t position = lines.size() - static_cast<std::size_t>(content.choice_start);
    if (position < content.choice_enabled.size()) content.choice_enabled[position] = request.choices[i].enabled;
    runtime::push_message_line(lines, request.choices[i].text, &context);
  }
  // The variable and digit count are filled in only for a number input; otherwise the content
  // keeps its defaults.
  if (request.number_input) {
    content.number_variable_id = request.number_variable_id;
    content.number_digits = request.digit_count;
  }
  // The content is handed over last and in one piece, so the mailbox never holds a half-built
  // message.
  state_.message.set_lines(std::move(content), request.display[MessageRequest::kStartedByMainByte] != 0);
}

std::optional<std::int32_t> GameStateBridge::take_message_result() { return state_.message.take_result(); }

// --- Scene requests and saves --------------------------------------------

bool GameStateBridge::has_scene_request() {
  return !std::holds_alternative<runtime::scene_actions::None>(record_.pending_scene_action);
}

runtime::SceneType GameStateBridge::pending_scene_type() {
  return runtime::scene_type_after(record_.pending_scene_action);
}

void GameStateBridge::request_scene(runtime::SceneRequest request) {
  // The new request is dropped without notice when the pending action ends the game. In other
  // cases it replaces whatever is pending, so of several requests posted before the action is
  // taken, the last one stands.
  if (ends_the_game(record_.pending_scene_action)) return;
  record_.pending_scene_action = runtime::scene_actions::Push{std::move(request)};
}

bool GameStateBridge::any_save_exists() { return state_.file_system.count_save_files() > 0; }

std::string GameStateBridge::save_file_name(std::int32_t slot) {
  return vfs::save_slot_file_name(slot, false);
}

}  // namespace corvalen::interpreter
