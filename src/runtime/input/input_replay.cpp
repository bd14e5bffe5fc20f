/*
 * Plays a recorded input text back as button flags, one call per game frame. Parsing copies the
 * text and settles the version; each later call takes lines from a shared cursor that only moves
 * forward, so frames must be asked for in rising order. A version 1 call uses up one line, while a
 * version 2 call reads to the next "F " line and holds it until its frame comes.
 */
#include "runtime/input/input_replay.hpp"

#include <charconv>

#include "lcf/text/unicode.hpp"

namespace corvalen::runtime {

namespace {

// A decimal i32 with an optional sign filling the whole text; -1 otherwise.
std::int32_t parse_frame_number(std::string_view text) {
  // std::from_chars accepts a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return -1;
  return value;
}

}  // namespace

std::string_view InputReplay::take_line() {
  const std::string_view rest = std::string_view(text_).substr(cursor_);
  const auto end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  cursor_ += end == std::string_view::npos ? rest.size() : end + 1;
  while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

InputReplay InputReplay::parse(std::string_view text) {
  InputReplay replay;
  replay.text_ = text;
  if (!replay.has_line()) return replay;
  const std::size_t start = replay.cursor_;
  const std::string_view first = replay.take_line();
  if (first.size() >= 10 && first.starts_with("H ") && first.substr(2).starts_with(kRecordingProduct)) {
    if (replay.has_line() && replay.take_line().starts_with("V 2")) replay.version_ = 2;
  } else {
    // Without a header the first line is already frame data, so it is handed back.
    replay.cursor_ = start;
  }
  return replay;
}

void InputReplay::apply_pending(ButtonFlags& pressed) {
  std::string_view names = pending_names_;
  while (!names.empty()) {
    const auto comma = names.find(',');
    if (const auto button = find_input_button(lcf::trim_white_space(names.substr(0, comma)))) {
      pressed[static_cast<std::size_t>(*button)] = 1;
    }
    names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
  }
  // Cleared only after the loop, since names is a view into this string.
  pending_names_.clear();
  pending_frame_ = -1;
}

void InputReplay::buttons_for_frame(std::int32_t frame, ButtonFlags& pressed) {
  if (version_ == 1) {
    pressed.fill(0);
    if (!has_line()) {
      // Set by the first call that finds no line left, so the last line still plays for its frame.
      finished_ = true;
      return;
    }
    const std::string_view line = lcf::trim_white_space(take_line());
    for (std::size_t button = 0; button < kInputButtonCount && button < line.size(); ++button) {
      // For example, "10000" presses only button 4, DECISION.
      pressed[button] = line[line.size() - 1 - button] == '1' ? 1 : 0;
    }
    return;
  }
  if (pending_frame_ != -1) {
    // This path clears nothing: InputState::read_sources passes in flags already zeroed.
    if (pending_frame_ == frame) apply_pending(pressed);
    return;
  }
  pressed.fill(0);
  std::string_view line;
  do {
    if (!has_line()) {
      finished_ = true;
      return;
    }
    line = take_line();
  } while (!line.starts_with("F "));
  // The frame number, then the names after the first comma.
  line.remove_prefix(2);
  const auto comma = line.find(',');
  // An unreadable number gives -1, the mark for nothing pending, so the next call reads on.
  pending_frame_ = parse_frame_number(lcf::trim_white_space(line.substr(0, comma)));
  pending_names_ = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
  if (pending_frame_ == frame) apply_pending(pressed);
}

}  // namespace corvalen::runtime
