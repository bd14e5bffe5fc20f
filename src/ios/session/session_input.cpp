/*
 * Turns the host's input events into calls on the runtime. push_input_event dispatches by kind:
 * key, gamepad and text codes go through tables built at compile time, while pointer events first
 * update the position, button mask and finger set held in SessionInput and then report them. Typed
 * text is only queued there as key taps, without a runtime call. The exact pointer position, the
 * fingers and the taps each have a mutex, the button mask is atomic, and the rounded position is
 * what the runtime calls send. clear_session_input drops the held input on both sides.
 */
#include "ios/session/session_input.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "ios/c_api/runtime_api.hpp"
#include "lcf/arith.hpp"
#include "runtime/input/input_keys.hpp"

namespace corvalen::ios {
namespace {

using runtime::kInputButtonCount;
using runtime::RawKey;

// Phases of qmcorvalen_pointer and qmcorvalen_touch.
constexpr std::int32_t kPointerMove = 0;
constexpr std::int32_t kPointerPress = 1;
constexpr std::int32_t kPointerRelease = 2;
constexpr std::int32_t kPointerCancel = 3;
constexpr std::uint32_t kTouchBegin = 0;
constexpr std::uint32_t kTouchMove = 1;
constexpr std::uint32_t kTouchEnd = 2;
constexpr std::uint32_t kTouchCancel = 3;

constexpr std::int32_t kFrameRateLimitCommand = 4;

// A run of consecutive codes that map to consecutive raw keys.
struct CodeRun {
  // Both ends belong to the run: {4, 29, A} covers 26 codes, and a single code is written with
  // equal ends.
  std::uint32_t first;
  std::uint32_t last;
  RawKey key;
};

// The runs spread into a table indexed by code; NONE where no run maps.
template <std::size_t Size, std::size_t Runs>
consteval std::array<RawKey, Size> code_table(const std::array<CodeRun, Runs>& runs) {
  // Entries start out as the zero value, so RawKey::NONE has to be zero for the gaps to read as no
  // key.
  std::array<RawKey, Size> table{};
  for (const CodeRun& run : runs) {
    for (std::uint32_t code = run.first; code <= run.last; ++code) {
      // In the run {4, 29, A}, code 6 becomes the key two places after A. Since this is evaluated
      // at compile time, a run that reaches past the table stops the build instead of writing out
      // of bounds.
      table[code] = static_cast<RawKey>(static_cast<std::uint32_t>(run.key) + (code - run.first));
    }
  }
  return table;
}

template <std::size_t Size>
RawKey look_up(const std::array<RawKey, Size>& table, std::uint32_t code) {
  // Codes come straight from the host, so one past the end of the table is answered with NONE like
  // a gap inside it.
  return code < Size ? table[code] : RawKey::NONE;
}

// USB HID usage ids of the Keyboard/Keypad page.
constexpr auto kKeyboardKeys = code_table<232>(std::to_array<CodeRun>({
    {4, 29, RawKey::A},
    {30, 38, RawKey::N1},
    {39, 39, RawKey::N0},
    {40, 40, RawKey::RETURN},
    {41, 41, RawKey::ESCAPE},
    {42, 42, RawKey::BACKSPACE},
    {43, 43, RawKey::TAB},
    {44, 44, RawKey::SPACE},
    {47, 47, RawKey::LEFT_BRACKET},
    {48, 48, RawKey::RIGHT_BRACKET},
    {49, 49, RawKey::BACKSLASH},
    {51, 51, RawKey::SEMICOLON},
    {52, 52, RawKey::APOSTROPH},
    {54, 54, RawKey::COMMA},
    {55, 55, RawKey::PERIOD},
    {56, 56, RawKey::SLASH},
    {57, 57, RawKey::CAPS_LOCK},
    {58, 69, RawKey::F1},
    {70, 70, RawKey::SNAPSHOT},
    {71, 71, RawKey::SCROLL_LOCK},
    {72, 72, RawKey::PAUSE},
    {73, 73, RawKey::INSERT},
    {74, 74, RawKey::HOME},
    {75, 75, RawKey::PGUP},
    {76, 76, RawKey::DEL},
    {77, 77, RawKey::ENDS},
    {78, 78, RawKey::PGDN},
    {79, 79, RawKey::RIGHT},
    {80, 80, RawKey::LEFT},
    {81, 81, RawKey::DOWN},
    {82, 82, RawKey::UP},
    {83, 83, RawKey::NUM_LOCK},
    {84, 84, RawKey::KP_DIVIDE},
    {85, 85, RawKey::KP_MULTIPLY},
    {86, 86, RawKey::KP_SUBTRACT},
    {87, 87, RawKey::KP_ADD},
    {88, 88, RawKey::RETURN},
    {89, 97, RawKey::KP1},
    {98, 98, RawKey::KP0},
    {99, 99, RawKey::KP_PERIOD},
    {101, 101, RawKey::MENU},
    {224, 224, RawKey::LCTRL},
    {225, 225, RawKey::LSHIFT},
    {226, 226, RawKey::LALT},
    {227, 227, RawKey::LOS},
    {228, 228, RawKey::RCTRL},
    {229, 229, RawKey::RSHIFT},
    {230, 230, RawKey::RALT},
    {231, 231, RawKey::ROS},
}));

// Small button numbers, and the Android key codes of the same buttons.
constexpr auto kGamepadButtons = code_table<111>(std::to_array<CodeRun>({
    {0, 0, RawKey::JOY_A},
    {1, 1, RawKey::JOY_B},
    {2, 2, RawKey::JOY_X},
    {3, 3, RawKey::JOY_Y},
    {4, 4, RawKey::JOY_BACK},
    {5, 5, RawKey::JOY_GUIDE},
    {6, 6, RawKey::JOY_START},
    {7, 7, RawKey::JOY_LSTICK},
    {8, 8, RawKey::JOY_RSTICK},
    {9, 9, RawKey::JOY_SHOULDER_LEFT},
    {10, 10, RawKey::JOY_SHOULDER_RIGHT},
    {11, 11, RawKey::JOY_DPAD_UP},
    {12, 12, RawKey::JOY_DPAD_DOWN},
    {13, 13, RawKey::JOY_DPAD_LEFT},
    {14, 14, RawKey::JOY_DPAD_RIGHT},
    {19, 19, RawKey::JOY_DPAD_UP},
    {20, 20, RawKey::JOY_DPAD_DOWN},
    {21, 21, RawKey::JOY_DPAD_LEFT},
    {22, 22, RawKey::JOY_DPAD_RIGHT},
    {96, 96, RawKey::JOY_A},
    {97, 97, RawKey::JOY_B},
    {98, 98, RawKey::JOY_C},
    {99, 99, RawKey::JOY_X},
    {100, 100, RawKey::JOY_Y},
    {101, 101, RawKey::JOY_Z},
    {102, 102, RawKey::JOY_SHOULDER_LEFT},
    {103, 103, RawKey::JOY_SHOULDER_RIGHT},
    {104, 104, RawKey::JOY_LTRIGGER_FULL},
    {105, 105, RawKey::JOY_RTRIGGER_FULL},
    {106, 106, RawKey::JOY_LSTICK},
    {107, 107, RawKey::JOY_RSTICK},
    {108, 108, RawKey::JOY_START},
    {109, 109, RawKey::JOY_BACK},
    {110, 110, RawKey::JOY_GUIDE},
}));

// Typed ASCII characters; capital letters count as their small ones.
constexpr auto kTextKeys = code_table<128>(std::to_array<CodeRun>({
    {'\b', '\b', RawKey::BACKSPACE},
    {'\t', '\t', RawKey::TAB},
    {'\n', '\n', RawKey::RETURN},
    {'\r', '\r', RawKey::RETURN},
    {' ', ' ', RawKey::SPACE},
    {'"', '"', RawKey::APOSTROPH},
    {'\'', '\'', RawKey::APOSTROPH},
    {'*', '*', RawKey::KP_MULTIPLY},
    {'+', '+', RawKey::KP_ADD},
    {'=', '=', RawKey::KP_ADD},
    {',', ',', RawKey::COMMA},
    {'-', '-', RawKey::KP_SUBTRACT},
    {'.', '.', RawKey::PERIOD},
    {'/', '/', RawKey::SLASH},
    {'0', '9', RawKey::N0},
    {':', ':', RawKey::SEMICOLON},
    {';', ';', RawKey::SEMICOLON},
    {'[', '[', RawKey::LEFT_BRACKET},
    {'{', '{', RawKey::LEFT_BRACKET},
    {'\\', '\\', RawKey::BACKSLASH},
    {'|', '|', RawKey::BACKSLASH},
    {']', ']', RawKey::RIGHT_BRACKET},
    {'}', '}', RawKey::RIGHT_BRACKET},
    {'a', 'z', RawKey::A},
    {'A', 'Z', RawKey::A},
}));

// A gamepad axis holds a key while its position passes a limit.
enum class Passes : std::uint8_t { Below, Above, AtLeast };

// One limit serves for both press and release. With Above and 0.35, a position of 0.36 holds the
// key and a return to exactly 0.35 lets it go.
struct AxisKey {
  RawKey key;  // NONE: the row has no such key
  Passes passes;
  float limit;
};

// Per axis the first key, then the second; NaN passes no limit.
constexpr std::array<std::array<AxisKey, 2>, 6> kAxisKeys = {{
    {{{RawKey::JOY_LSTICK_LEFT, Passes::Below, -0.35F}, {RawKey::JOY_LSTICK_RIGHT, Passes::Above, 0.35F}}},
    {{{RawKey::JOY_LSTICK_UP, Passes::Below, -0.35F}, {RawKey::JOY_LSTICK_DOWN, Passes::Above, 0.35F}}},
    {{{RawKey::JOY_RSTICK_LEFT, Passes::Below, -0.35F}, {RawKey::JOY_RSTICK_RIGHT, Passes::Above, 0.35F}}},
    {{{RawKey::JOY_RSTICK_UP, Passes::Below, -0.35F}, {RawKey::JOY_RSTICK_DOWN, Passes::Above, 0.35F}}},
    {{{RawKey::JOY_LTRIGGER_FULL, Passes::AtLeast, 0.5F}, {RawKey::NONE, Passes::Above, 0.0F}}},
    {{{RawKey::JOY_RTRIGGER_FULL, Passes::AtLeast, 0.5F}, {RawKey::NONE, Passes::Above, 0.0F}}},
}};

bool passes(const AxisKey& axis, float value) {
  switch (axis.passes) {
    case Passes::Below:
      return value < axis.limit;
    case Passes::Above:
      return value > axis.limit;
    case Passes::AtLeast:
      return value >= axis.limit;
  }
  // Reached only by a value outside the enumeration.
  return false;
}

// Half away from zero, then saturated to 32 bits; NaN gives 0.
std::int32_t round_saturating(float value) { return lcf::saturating_cast<std::int32_t>(std::round(value)); }

bool finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

void store_position(SessionInput& input, float x, float y) {
  // The poison flag is read with the lock held. When it is set, the write is skipped and the event
  // carries on with the rounded position alone.
  auto guard = input.pointer_mutex.lock();
  if (!input.pointer_mutex.poisoned()) input.pointer = {.valid = true, .x = x, .y = y};
}

// The rounded copy is kept apart from the exact one: 2.5 is reported as 3 and -2.5 as -3, while
// relative motion goes on adding to the unrounded value.
void round_position(SessionInput& input, float x, float y) {
  input.last_x = round_saturating(x);
  input.last_y = round_saturating(y);
}

void move_pointer(SessionInput& input, RuntimeHandle* runtime) {
  qmcorvalen_pointer(runtime, kPointerMove, input.last_x, input.last_y, input.mouse_mask.load());
}

void pointer_moved(SessionInput& input, RuntimeHandle* runtime, const HostInputEvent& event) {
  // A move with a NaN or infinite coordinate is dropped whole, leaving the last good position in
  // place.
  if (!finite(event.x, event.y)) return;
  store_position(input, event.x, event.y);
  round_position(input, event.x, event.y);
  move_pointer(input, runtime);
}

// Updates the finger set for one touch and answers the finger count.
std::int32_t count_fingers(SessionInput& input, std::uint32_t id, std::uint32_t action) {
  auto guard = input.touch_mutex.lock();
  // Without a usable finger set, the touch is reported as that of a single finger.
  if (input.touch_mutex.poisoned()) return 1;
  std::vector<std::uint32_t>& touches = input.touches;
  const auto found = std::ranges::find(touches, id);
  // Action 1 adds the finger and action 2 leaves the set alone; other actions remove it. An id
  // already present is not added twice, and one beyond kMaxTouches is not tracked.
  if (action == 1) {
    if (found == touches.end() && touches.size() < kMaxTouches) touches.push_back(id);
  } else if (action != 2 && found != touches.end()) {
    touches.erase(found);
  }
  const auto count = static_cast<std::int32_t>(touches.size());
  // A finger that is down or moving counts as at least one even if it is not in the set. After a
  // lift the count is of those that remain: with two held, the first lift gives 1 and the second
  // 0.
  return action == 1 || action == 2 ? std::max(count, 1) : count;
}

void touched(SessionInput& input, RuntimeHandle* runtime, const HostInputEvent& event) {
  if (finite(event.x, event.y)) store_position(input, event.x, event.y);
  round_position(input, event.x, event.y);
  // Action 0 keeps this default, as do values above 3, so an unknown action ends the touch.
  std::uint32_t phase = kTouchEnd;
  if (event.action == 1) phase = kTouchBegin;
  if (event.action == 2) phase = kTouchMove;
  if (event.action == 3) phase = kTouchCancel;
  // The set is updated before the call below, so a new finger is already in the count reported
  // with its own begin.
  const std::int32_t fingers = count_fingers(input, event.code, event.action);
  qmcorvalen_touch(runtime, phase, input.last_x, input.last_y, fingers);
}

void mouse_button(SessionInput& input, RuntimeHandle* runtime, const HostInputEvent& event) {
  // A button event with unusable coordinates still takes effect, at the last known position, so
  // that a release is not lost.
  if (finite(event.x, event.y)) {
    store_position(input, event.x, event.y);
    round_position(input, event.x, event.y);
  }
  // The codes and mask bits do not run in the same order: code 2 sets bit value 4, code 3 sets 2,
  // and other codes set 1.
  const std::uint32_t bit = event.code == 2 ? 4u : event.code == 3 ? 2u : 1u;
  const bool pressed = event.action != 0;
  // The atomic operations answer the mask as it was before, so the change is applied again to get
  // the new one. With 1 held, pressing code 3 returns 1 and reports 3; releasing it returns 3 and
  // reports 1.
  const std::uint32_t mask = pressed ? input.mouse_mask.fetch_or(bit) | bit : input.mouse_mask.fetch_and(~bit) & ~bit;
  qmcorvalen_pointer(runtime, pressed ? kPointerPress : kPointerRelease, input.last_x, input.last_y, mask);
}

void wheel(RuntimeHandle* runtime, float value) {
  if (std::isnan(value) || value == 0.0F) return;
  // Small turns still count as a whole step: 0.2 gives 1 and -0.2 gives -1, while 2.5 rounds to 3.
  const std::int32_t steps = std::fabs(value) >= 1.0F ? round_saturating(value) : value > 0.0F ? 1 : -1;
  if (steps != 0) qmcorvalen_wheel(runtime, steps);
}

void press_key(RuntimeHandle* runtime, RawKey key, bool pressed) {
  // Codes without a key end here, so the callers pass on table results unchecked.
  if (key != RawKey::NONE) qmcorvalen_set_key(runtime, static_cast<std::int32_t>(key), pressed ? 1 : 0);
}

void axis_moved(RuntimeHandle* runtime, std::uint32_t axis, float value) {
  if (axis >= kAxisKeys.size()) return;
  // Both keys of the axis are sent on each event. A stick that jumps from -0.8 to 0.8 releases the
  // first key and presses the second without needing an event at the centre.
  for (const AxisKey& key : kAxisKeys[axis]) press_key(runtime, key.key, passes(key, value));
}

void engine_button(RuntimeHandle* runtime, std::uint32_t button, bool pressed) {
  if (button >= kInputButtonCount) return;
  qmcorvalen_set_button(runtime, static_cast<std::int32_t>(button), pressed ? 1 : 0);
}

// The absolute position moved by (dx, dy) within the screen and stored
// back; before any absolute position it starts from the centre. None when
// the pointer lock is poisoned.
std::optional<PointerState> move_within(SessionInput& input, const RuntimeStatus& screen, float dx, float dy) {
  auto guard = input.pointer_mutex.lock();
  if (input.pointer_mutex.poisoned()) return std::nullopt;
  const auto width = static_cast<float>(screen.width);
  const auto height = static_cast<float>(screen.height);
  // This is a reference, so the changes below are stored in the session while the lock is held;
  // the caller gets a copy it can use after the lock is released.
  PointerState& pointer = input.pointer;
  // On a 320 by 240 screen the first relative motion starts from (160, 120).
  if (!pointer.valid) pointer = {.valid = true, .x = width * 0.5F, .y = height * 0.5F};
  // The last column is width - 1: from 160, a motion of 200 on a 320 wide screen stops at 319. The
  // position keeps its fraction, so three motions of 0.4 add up to about 1.2 instead of each
  // rounding to nothing.
  pointer.x = std::clamp(pointer.x + dx, 0.0F, std::max(width - 1.0F, 0.0F));
  pointer.y = std::clamp(pointer.y + dy, 0.0F, std::max(height - 1.0F, 0.0F));
  return pointer;
}

void relative_motion(SessionInput& input, RuntimeHandle* runtime, const HostInputEvent& event) {
  if (!finite(event.x, event.y)) return;
  RuntimeStatus status{};
  // The screen size supplies both the centre and the edges, so without a usable one the motion is
  // dropped.
  if (qmcorvalen_get_status(runtime, &status) != 0 || status.width <= 0 || status.height <= 0) return;
  // If the lock is poisoned, the rounded position stays as it was and the move below repeats it.
  if (const std::optional<PointerState> moved = move_within(input, status, event.x, event.y)) {
    round_position(input, moved->x, moved->y);
  }
  move_pointer(input, runtime);
}

void pointer_hold(SessionInput& input, RuntimeHandle* runtime, const HostInputEvent& event) {
  // A hold only moves the pointer; it sets no bit in the button mask.
  if (event.action != 0) {
    pointer_moved(input, runtime, event);
  } else if (input.mouse_mask.exchange(0) != 0) {
    // The exchange above reads and clears the mask in one step, so of two releases in a row only
    // the first can find buttons held and send the cancel.
    qmcorvalen_pointer(runtime, kPointerCancel, input.last_x, input.last_y, 0);
  }
}

}  // namespace

void push_input_event(SessionInput& input, RuntimeHandle* runtime, const HostInputEvent& event) {
  const bool pressed = event.action != 0;
  // A kind that matches no enumerator falls through the switch and is ignored; there is no default
  // case.
  switch (static_cast<HostInputKind>(event.kind)) {
    case HostInputKind::PointerMove:
      return pointer_moved(input, runtime, event);
    case HostInputKind::Touch:
      return touched(input, runtime, event);
    case HostInputKind::MouseButton:
      return mouse_button(input, runtime, event);
    case HostInputKind::Wheel:
      return wheel(runtime, event.value);
    case HostInputKind::Key:
      return press_key(runtime, look_up(kKeyboardKeys, event.code), pressed);
    case HostInputKind::GamepadButton:
      return press_key(runtime, look_up(kGamepadButtons, event.code), pressed);
    case HostInputKind::GamepadAxis:
      return axis_moved(runtime, event.code, event.value);
    case HostInputKind::EngineButton:
      return engine_button(runtime, event.code, pressed);
    case HostInputKind::NoEffect:
      return;
    case HostInputKind::RelativeMotion:
      return relative_motion(input, runtime, event);
    case HostInputKind::PointerHold:
      return pointer_hold(input, runtime, event);
  }
}

void push_text_input(SessionInput& input, const char* text) {
  if (text == nullptr || *text == '\0') return;
  auto guard = input.tap_mutex.lock();
  if (input.tap_mutex.poisoned()) return;
  // Only ASCII characters have keys, and UTF-8 never uses a byte below 0x80
  // inside a longer sequence (nor does an ill-formed one swallow it), so
  // each such byte is one character and every other byte belongs to a
  // character that is skipped.
  for (const char c : std::string_view(text)) {
    // A full queue drops the rest of the new text and keeps the taps already waiting.
    if (input.key_taps.size() >= kMaxKeyTaps) break;
    // The cast keeps bytes from 0x80 up positive, and so past the 128 entries of the table. "Aé1"
    // queues two taps, A and N1, because both bytes of é give NONE.
    const RawKey key = look_up(kTextKeys, static_cast<unsigned char>(c));
    if (key != RawKey::NONE) input.key_taps.push_back(static_cast<std::uint32_t>(key));
  }
}

// The pointer position is kept, so a later relative motion continues from where the pointer was.
void clear_session_input(SessionInput& input, RuntimeHandle* runtime) {
  input.mouse_mask.store(0);
  input.tap_fed.store(false);
  {
    // Each lock has a block of its own, so the two are never held together and neither is held
    // during the runtime call at the end.
    auto guard = input.touch_mutex.lock();
    if (!input.touch_mutex.poisoned()) input.touches.clear();
  }
  {
    auto guard = input.tap_mutex.lock();
    if (!input.tap_mutex.poisoned()) input.key_taps.clear();
  }
  qmcorvalen_clear_input(runtime);
}

std::int32_t set_display_metrics(RuntimeHandle* runtime, std::int32_t frame_rate_limit, float text_scale) {
  // Denormal scales count; zero, negatives, infinity and NaN do not.
  if (text_scale > 0.0F && text_scale <= std::numeric_limits<float>::max()) {
    // A scale outside the range leaves the current one in force, and the result of this call does
    // not affect the answer.
    qmcorvalen_set_text_scale(runtime, text_scale);
  }
  // The limit is passed on as given, and the function's result is that of this command alone.
  return qmcorvalen_command(runtime, kFrameRateLimitCommand, frame_rate_limit);
}

}  // namespace corvalen::ios
