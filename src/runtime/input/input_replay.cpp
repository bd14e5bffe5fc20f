#include "runtime/input/input_replay.hpp"

#include <charconv>

#include "lcf/text/unicode.hpp"

namespace corvalen::runtime {

namespace {

// A decimal i32 with an optional sign filling the whole text; -1 otherwise.
std::int32_t parse_frame_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

}  // namespace

InputReplay InputReplay::parse(std::string_view text) {
  InputReplay replay;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    replay.lines_.emplace_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  const auto& lines = replay.lines_;
  if (!lines.empty() && lines.front().size() >= 10 && lines.front().starts_with("H ") &&
      std::string_view(lines.front()).substr(2).starts_with(kRecordingProduct)) {
    replay.lines_.pop_front();
    if (!replay.lines_.empty()) {
      if (replay.lines_.front().starts_with("V 2")) replay.version_ = 2;
      replay.lines_.pop_front();
    }
  }
  return replay;
}

void InputReplay::apply_pending(ButtonFlags& pressed) {
  for (const std::string& piece : pending_names_) {
    if (const auto button = find_input_button(lcf::trim_white_space(piece))) {
      pressed[static_cast<std::size_t>(*button)] = 1;
    }
  }
  pending_names_.clear();
  pending_frame_ = -1;
}

void InputReplay::buttons_for_frame(std::int32_t frame, ButtonFlags& pressed) {
  if (version_ == 1) {
    pressed.fill(0);
    if (lines_.empty()) {
      finished_ = true;
      return;
    }
    const std::string_view line = lcf::trim_white_space(lines_.front());
    for (std::size_t button = 0; button < kInputButtonCount && button < line.size(); ++button) {
      pressed[button] = line[line.size() - 1 - button] == '1' ? 1 : 0;
    }
    lines_.pop_front();
    return;
  }
  if (pending_frame_ != -1) {
    if (pending_frame_ == frame) apply_pending(pressed);
    return;
  }
  pressed.fill(0);
  while (!lines_.empty() && !lines_.front().starts_with("F ")) lines_.pop_front();
  if (lines_.empty()) {
    finished_ = true;
    return;
  }
  const std::string line = std::move(lines_.front());
  lines_.pop_front();
  // The frame number, then one piece per comma.
  std::string_view rest = std::string_view(line).substr(2);
  auto comma = rest.find(',');
  const std::int32_t number = parse_frame_number(lcf::trim_white_space(rest.substr(0, comma)));
  pending_names_.clear();
  while (comma != std::string_view::npos) {
    rest.remove_prefix(comma + 1);
    comma = rest.find(',');
    pending_names_.emplace_back(rest.substr(0, comma));
  }
  pending_frame_ = number;
  if (number == frame) apply_pending(pressed);
}

}  // namespace corvalen::runtime
