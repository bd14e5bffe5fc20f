// The raw keys that the host layer reports and the logical buttons that the
// game reads, with the names that configuration files and input recordings
// use for them. A key's or button's code is its position in its name table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvalen::runtime {

// Keyboard keys, mouse buttons, gamepad inputs and finger taps.
enum class RawKey : std::uint8_t {
  NONE, BACKSPACE, TAB, CLEAR, RETURN, PAUSE, ESCAPE, SPACE, PGUP, PGDN, ENDS, HOME,
  LEFT, UP, RIGHT, DOWN, SNAPSHOT, INSERT, DEL,
  SHIFT, LSHIFT, RSHIFT, CTRL, LCTRL, RCTRL, ALT, LALT, RALT,
  N0, N1, N2, N3, N4, N5, N6, N7, N8, N9,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  LOS, ROS, MENU,
  KP0, KP1, KP2, KP3, KP4, KP5, KP6, KP7, KP8, KP9,
  KP_MULTIPLY, KP_ADD, KP_SUBTRACT, KP_PERIOD, KP_DIVIDE,
  COMMA, PERIOD, SLASH,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  CAPS_LOCK, NUM_LOCK, SCROLL_LOCK, AC_BACK, SELECT,
  LEFT_BRACKET, RIGHT_BRACKET, BACKSLASH, SEMICOLON, APOSTROPH,
  MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE, MOUSE_XBUTTON1, MOUSE_XBUTTON2,
  MOUSE_SCROLLUP, MOUSE_SCROLLDOWN,
  JOY_DPAD_UP, JOY_DPAD_DOWN, JOY_DPAD_LEFT, JOY_DPAD_RIGHT,
  JOY_A, JOY_B, JOY_C, JOY_X, JOY_Y, JOY_Z, JOY_BACK, JOY_GUIDE, JOY_START, JOY_TOUCH,
  JOY_LSTICK, JOY_RSTICK, JOY_SHOULDER_LEFT, JOY_SHOULDER_RIGHT,
  JOY_REAR_LEFT_1, JOY_REAR_LEFT_2, JOY_REAR_RIGHT_1, JOY_REAR_RIGHT_2,
  JOY_OTHER_0, JOY_OTHER_1, JOY_OTHER_2, JOY_OTHER_3, JOY_OTHER_4, JOY_OTHER_5,
  JOY_OTHER_6, JOY_OTHER_7, JOY_OTHER_8, JOY_OTHER_9, JOY_OTHER_10, JOY_OTHER_11,
  JOY_OTHER_12, JOY_OTHER_13, JOY_OTHER_14, JOY_OTHER_15, JOY_OTHER_16, JOY_OTHER_17,
  JOY_OTHER_18, JOY_OTHER_19, JOY_OTHER_20, JOY_OTHER_21, JOY_OTHER_22, JOY_OTHER_23,
  JOY_LSTICK_LEFT, JOY_LSTICK_RIGHT, JOY_LSTICK_DOWN, JOY_LSTICK_UP,
  JOY_RSTICK_LEFT, JOY_RSTICK_RIGHT, JOY_RSTICK_DOWN, JOY_RSTICK_UP,
  JOY_RSTICK_UP_RIGHT, JOY_RSTICK_UP_LEFT, JOY_RSTICK_DOWN_LEFT, JOY_RSTICK_DOWN_RIGHT,
  JOY_LTRIGGER_SOFT, JOY_LTRIGGER_FULL, JOY_RTRIGGER_SOFT, JOY_RTRIGGER_FULL,
  ONE_FINGER, TWO_FINGERS, THREE_FINGERS, FOUR_FINGERS, FIVE_FINGERS,
};
inline constexpr std::size_t kRawKeyCount = 181;

// The buttons that scenes, windows and events react to.
enum class InputButton : std::uint8_t {
  UP, DOWN, LEFT, RIGHT, DECISION, CANCEL, SHIFT,
  N0, N1, N2, N3, N4, N5, N6, N7, N8, N9,
  PLUS, MINUS, MULTIPLY, DIVIDE, PERIOD,
  DEBUG_MENU, DEBUG_THROUGH, DEBUG_SAVE, DEBUG_ABORT_EVENT, DEBUG_MESSAGE_FAST_FORWARD,
  SETTINGS_MENU, TOGGLE_FPS, TAKE_SCREENSHOT, SHOW_LOG, RESET, PAGE_UP, PAGE_DOWN,
  MOUSE_LEFT, MOUSE_RIGHT, MOUSE_MIDDLE, SCROLL_UP, SCROLL_DOWN,
  FAST_FORWARD_A, FAST_FORWARD_B, TOGGLE_FULLSCREEN, TOGGLE_ZOOM,
};
inline constexpr std::size_t kInputButtonCount = 43;

static_assert(static_cast<std::size_t>(RawKey::FIVE_FINGERS) + 1 == kRawKeyCount);
static_assert(static_cast<std::size_t>(InputButton::TOGGLE_ZOOM) + 1 == kInputButtonCount);

// The name of a key or button ("KP_ADD", "DECISION"); empty for a code
// outside the enumeration.
std::string_view raw_key_name(RawKey key);
std::string_view input_button_name(InputButton button);

// The key whose name equals `name` without regard to ASCII case, as
// config.ini writes them; none when no key has that name.
std::optional<RawKey> find_raw_key(std::string_view name);
// The button named `name` without regard to ASCII case, as recordings
// write them; none when no button has that name.
std::optional<InputButton> find_input_button(std::string_view name);

}  // namespace corvalen::runtime
