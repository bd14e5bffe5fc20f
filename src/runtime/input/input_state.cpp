#include "runtime/input/input_state.hpp"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "lcf/arith.hpp"
#include "runtime/messages/game_message.hpp"

namespace corvalen::runtime {

namespace {

using std::chrono::milliseconds;

constexpr std::size_t key_index(RawKey key) { return static_cast<std::size_t>(key); }

// Buttons that only drive the player's own displays and speed; recordings
// leave them out.
constexpr bool is_recorded(InputButton button) {
  switch (button) {
    case InputButton::TOGGLE_FPS:
    case InputButton::TAKE_SCREENSHOT:
    case InputButton::SHOW_LOG:
    case InputButton::FAST_FORWARD_A:
    case InputButton::FAST_FORWARD_B:
    case InputButton::TOGGLE_ZOOM: return false;
    default: return true;
  }
}

void swap_keys(RawKeyFlags& raw, RawKey a, RawKey b) { std::swap(raw[key_index(a)], raw[key_index(b)]); }

// The right-stick key of a direction given as the angle of atan2 in
// degrees, truncated (y grows downward, so positive angles point down).
RawKey right_stick_key(std::int32_t angle) {
  if (angle >= 158 || angle <= -158) return RawKey::JOY_RSTICK_LEFT;
  if (angle >= 113) return RawKey::JOY_RSTICK_DOWN_LEFT;
  if (angle >= 68) return RawKey::JOY_RSTICK_DOWN;
  if (angle >= 23) return RawKey::JOY_RSTICK_DOWN_RIGHT;
  if (angle >= -22) return RawKey::JOY_RSTICK_RIGHT;
  if (angle >= -67) return RawKey::JOY_RSTICK_UP_RIGHT;
  if (angle >= -112) return RawKey::JOY_RSTICK_UP;
  return RawKey::JOY_RSTICK_UP_LEFT;
}

}  // namespace

InputState::InputState() : direction_buttons(default_direction_buttons()) {}

void InputState::update(std::int32_t frame, Clock& clock) {
  current_frame_ = frame;
  read_sources(frame, clock);
  held_before_ = held;
  taken = {};
  for (std::size_t button = 0; button < kInputButtonCount; ++button) {
    if (pressed[button]) {
      press_now(button, held[button]);
    } else {
      released[button] = held[button] > 0;
      held[button] = 0;
      triggered[button] = 0;
      repeated[button] = 0;
    }
  }
  update_directions();
  for (std::size_t key = 0; key < kRawKeyCount; ++key) {
    raw_triggered[key] = raw[key] && !raw_previous[key];
    raw_released[key] = raw_previous[key] && !raw[key];
    raw_previous[key] = raw[key];
  }
}

// The pressed-frame rule: a button repeats on its first frame and then
// every 4 frames from the 24th; the count stops at the largest i32, where
// it neither triggers nor repeats any more.
void InputState::press_now(std::size_t button, std::int32_t old) {
  released[button] = 0;
  held[button] = lcf::saturating_add(old, 1);
  if (old == std::numeric_limits<std::int32_t>::max()) {
    triggered[button] = 0;
    repeated[button] = 0;
    return;
  }
  triggered[button] = old == 0;
  repeated[button] = old == 0 || (held[button] >= 23 && held[button] % 4 == 0);
}

void InputState::update_directions() {
  // Strengths are held counts, summed for the diagonals: 64 bits.
  std::array<std::int64_t, 10> strength{};
  for (const DirectionButton& pair : direction_buttons) {
    if (pair.direction >= strength.size()) continue;
    strength[pair.direction] = std::max<std::int64_t>(strength[pair.direction], held[index(pair.button)]);
  }
  const std::int64_t down = strength[2], left = strength[4], right = strength[6], up = strength[8];
  if (down > 0) {
    if (left > 0) strength[1] += left + down;
    if (right > 0) strength[3] += right + down;
  }
  if (up > 0) {
    if (left > 0) strength[7] += left + up;
    if (right > 0) strength[9] += right + up;
  }
  dir4 = 0;
  dir8 = 0;
  if ((up > 0 && down > 0) || (left > 0 && right > 0)) return;
  // The most recently pressed direction has the smallest count.
  for (const std::int32_t d : {2, 4, 6, 8}) {
    if (strength[d] > 0 && (dir4 == 0 || strength[d] < strength[dir4])) dir4 = d;
  }
  dir8 = dir4;
  for (const std::int32_t d : {1, 3, 7, 9}) {
    if (strength[d] > 0) dir8 = d;
  }
}

void InputState::read_sources(std::int32_t frame, Clock& clock) {
  if (replay) {
    // Raw keys, analog values and touches are not read: the recording alone
    // decides the buttons.
    pressed.fill(0);
    replay->buttons_for_frame(frame, pressed);
    record_buttons(frame);
    return;
  }
  raw = host_raw;
  analog = host_analog;
  pressed.fill(0);
  apply_swaps();
  apply_sticks_and_triggers();
  apply_touches(touches.empty() ? std::chrono::nanoseconds{0} : clock.monotonic_now());
  for (const ButtonKey& pair : config.button_mapping) {
    if (raw[key_index(pair.key)]) pressed[index(pair.button)] = 1;
  }
  mouse_x = host_pointer_x;
  mouse_y = host_pointer_y;
  record_buttons(frame);
}

void InputState::apply_swaps() {
  if (config.gamepad_swap_dpad.value) {
    swap_keys(raw, RawKey::JOY_DPAD_UP, RawKey::JOY_Y);
    swap_keys(raw, RawKey::JOY_DPAD_DOWN, RawKey::JOY_A);
    swap_keys(raw, RawKey::JOY_DPAD_LEFT, RawKey::JOY_X);
    swap_keys(raw, RawKey::JOY_DPAD_RIGHT, RawKey::JOY_B);
  }
  if (config.gamepad_swap_abxy.value) {
    swap_keys(raw, RawKey::JOY_A, RawKey::JOY_B);
    swap_keys(raw, RawKey::JOY_X, RawKey::JOY_Y);
  }
}

// The host also latches the stick, trigger and finger keys itself, so the
// keys derived here are added to what it latched, never written over it.
void InputState::apply_sticks_and_triggers() {
  const bool swap = config.gamepad_swap_analog.value;
  const float left_x = swap ? analog.second_x : analog.first_x;
  const float left_y = swap ? analog.second_y : analog.first_y;
  const float right_x = swap ? analog.first_x : analog.second_x;
  const float right_y = swap ? analog.first_y : analog.second_y;
  auto add = [this](RawKey key, bool on) {
    if (on) raw[key_index(key)] = 1;
  };
  add(RawKey::JOY_LSTICK_LEFT, left_x < -0.5f);
  add(RawKey::JOY_LSTICK_RIGHT, left_x > 0.5f);
  add(RawKey::JOY_LSTICK_DOWN, left_y > 0.5f);
  add(RawKey::JOY_LSTICK_UP, left_y < -0.5f);
  if (std::fabs(right_x) > 0.5f || std::fabs(right_y) > 0.5f) {
    const double degrees = std::atan2(double{right_y}, double{right_x}) * 180.0 / std::numbers::pi;
    add(right_stick_key(lcf::saturating_cast<std::int32_t>(degrees)), true);
  }
  add(RawKey::JOY_LTRIGGER_FULL, analog.left_trigger > 0.9f);
  add(RawKey::JOY_LTRIGGER_SOFT, analog.left_trigger > 0.25f && analog.left_trigger <= 0.9f);
  add(RawKey::JOY_RTRIGGER_FULL, analog.right_trigger > 0.9f);
  add(RawKey::JOY_RTRIGGER_SOFT, analog.right_trigger > 0.25f && analog.right_trigger <= 0.9f);
}

// Taps: once no finger is down and one was lifted at least 50 ms ago, the
// fingers lifted within the last 200 ms after at most 500 ms down count.
void InputState::apply_touches(std::chrono::nanoseconds now) {
  bool any_down = false;
  bool settled = false;
  for (TouchPoint& point : touches) {
    if (point.down && !point.was_down) point.pressed_at = now;
    if (!point.down && point.was_down) point.released_at = now;
    point.was_down = point.down;
    any_down = any_down || point.down;
    settled = settled || (point.released_at && now - *point.released_at >= milliseconds(50));
  }
  if (any_down || !settled) return;
  std::size_t taps = 0;
  for (const TouchPoint& point : touches) {
    if (point.released_at && point.pressed_at && now - *point.released_at <= milliseconds(200) &&
        *point.released_at - *point.pressed_at <= milliseconds(500)) {
      ++taps;
    }
  }
  if (taps >= 1 && taps <= 5) raw[key_index(RawKey::ONE_FINGER) + taps - 1] = 1;
}

void InputState::apply_pointer(bool mouse_rule) {
  if (!mouse_rule) return;
  std::size_t button = 0;
  if (raw_triggered[key_index(RawKey::MOUSE_LEFT)]) {
    button = index(InputButton::DECISION);
  } else if (raw_triggered[key_index(RawKey::MOUSE_RIGHT)]) {
    button = index(InputButton::CANCEL);
  } else {
    return;
  }
  // Pressing twice in one frame would cancel the trigger of the first press.
  if (pressed[button]) return;
  pressed[button] = 1;
  // A button held on the last frame goes on being held, as a replay of the
  // frame's line has it: the count continues from the last frame's.
  press_now(button, held_before_[button]);
  // A replay reads no raw keys: the frame's line alone must press it.
  record_buttons(current_frame_);
}

void InputState::set_button_key(InputButton button, bool value) {
  const auto pair = std::ranges::find(config.button_mapping, button, &ButtonKey::button);
  if (pair != config.button_mapping.end()) host_raw[key_index(pair->key)] = value ? 1 : 0;
}

void InputState::start_recording(std::string_view version_text, std::string_view date_text) {
  recording_ = true;
  record_text_.clear();
  fmt::format_to(std::back_inserter(record_text_), "H {} Recording\nV 2 {}\nD {}\n", kRecordingProduct,
                 strip_control_characters(version_text), strip_control_characters(date_text));
  last_recorded_frame_ = -1;
}

void InputState::record_event(char code, std::string_view text) {
  if (!recording_) return;
  fmt::format_to(std::back_inserter(record_text_), "{} {}\n", code, strip_control_characters(text));
}

void InputState::record_buttons(std::int32_t frame) {
  if (!recording_) return;
  std::string line = fmt::format("F {}", frame);
  bool any = false;
  for (std::size_t button = 0; button < kInputButtonCount; ++button) {
    const auto code = static_cast<InputButton>(button);
    if (!pressed[button] || !is_recorded(code)) continue;
    any = true;
    line += ',';
    line += input_button_name(code);
  }
  if (!any) return;
  line += '\n';
  if (frame == last_recorded_frame_) {
    // The frame gained a button after its line was written: the line is
    // written again in its place.
    record_text_.replace(last_line_start_, last_line_size_, line);
  } else {
    last_line_start_ = record_text_.size();
    record_text_ += line;
  }
  last_line_size_ = line.size();
  last_recorded_frame_ = frame;
}

}  // namespace corvalen::runtime
