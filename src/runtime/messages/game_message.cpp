#include "runtime/messages/game_message.hpp"

#include "runtime/messages/message_codes.hpp"

namespace corvalen::runtime {

void GameMessage::set_lines(MessageContent new_content, bool keep) {
  content = std::move(new_content);
  active = true;
  result.reset();
  keep_open = keep;
}

void GameMessage::close() {
  if (!keep_open) clear();
}

void GameMessage::clear() {
  active = false;
  content.lines.reset();
}

std::string strip_control_characters(std::string_view text) {
  // Control characters are single bytes in UTF-8 and never occur inside a
  // longer sequence, so dropping bytes keeps every other character whole.
  std::string stripped;
  stripped.reserve(text.size());
  for (const char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 32 && value != 127) stripped += byte;
  }
  return stripped;
}

std::size_t push_message_line(std::vector<std::string>& lines, std::string_view text,
                              const MessageContext* context) {
  std::string line = strip_control_characters(text);
  if (context) line = expand_message_codes(line, *context, true);
  lines.push_back(std::move(line));
  return lines.size();
}

void push_plain_message_line(std::vector<std::string>& lines, std::string text) {
  lines.push_back(strip_control_characters(text));
}

}  // namespace corvalen::runtime
