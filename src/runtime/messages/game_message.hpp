// The mailbox through which a message reaches the screen: the interpreter
// and the battle post a message's content, the message window shows it and
// posts the player's answer back. Lines are stripped of control characters
// on the way in.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvalen::runtime {

struct MessageContext;

struct MessageContent {
  // Absent while no message is pending.
  std::optional<std::vector<std::string>> lines;
  std::array<bool, 8> choice_enabled = {true, true, true, true, true, true, true, true};
  // The first line that is a choice; -1 without choices.
  std::int32_t choice_start = -1;
  std::int32_t cancel_choice = 0;
  // Both 0 without a number input.
  std::int32_t number_variable_id = 0;
  std::int32_t number_digits = 0;
  // How the message window shows it: the gold window from the first page,
  // every line wrapped to the window, disabled choices in colour 3, the
  // saved face graphic.
  bool show_gold = false;
  bool auto_wrap = false;
  bool grey_disabled_choices = false;
  bool show_face = true;
  // The request's display bytes, for the message window; the third is the
  // started-by-main flag.
  std::array<std::uint8_t, 5> display{};
};

class GameMessage {
 public:
  // Stores `content` in place of the previous message, sets active, clears
  // the result; `keep_open` protects it from close().
  void set_lines(MessageContent content, bool keep_open);
  bool is_pending() const { return content.lines.has_value(); }
  bool is_active() const { return active || is_pending(); }
  // The posted answer, cleared by taking it.
  std::optional<std::int32_t> take_result() { return std::exchange(result, std::nullopt); }
  // Clears active and drops the lines, unless keep_open is set.
  void close();
  // The same, ignoring keep_open.
  void clear();

  MessageContent content;
  std::optional<std::int32_t> result;
  bool active = false;
  bool keep_open = false;
};

// `text` without the code points below 32 and 127.
std::string strip_control_characters(std::string_view text);

// Strips `text`, expands its message codes when a context is given, and
// appends it; returns the new line count.
std::size_t push_message_line(std::vector<std::string>& lines, std::string_view text,
                              const MessageContext* context);
// Strips `text` and appends it without expansion.
void push_plain_message_line(std::vector<std::string>& lines, std::string text);

}  // namespace corvalen::runtime
