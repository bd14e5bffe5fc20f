// What a plug-in session holds of the host's input between fixed steps, and
// the translation of host input events, typed text and display metrics into
// the runtime's latches. Every lock here guards only its own data and is
// released before the runtime is called. All four functions run on the
// host's game thread; they throw only what locking or allocation throws,
// which the session's slots catch at their boundary.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "ios/poisonable_mutex.hpp"

namespace corvalen::ios {

struct RuntimeHandle;

// What a HostInputEvent reports; any other kind is ignored.
enum class HostInputKind : std::uint32_t {
  PointerMove = 0,     // x, y: position
  Touch = 1,           // code: finger id; action 1 down, 2 move, 3 cancel, else up
  MouseButton = 2,     // code 2 middle, 3 secondary, else primary; action: pressed
  Wheel = 3,           // value: signed steps
  Key = 4,             // code: USB HID keyboard usage id; action: pressed
  GamepadButton = 5,   // code: button number or Android key code; action: pressed
  GamepadAxis = 6,     // code: axis 0..5; value: position -1..1
  EngineButton = 7,    // code: InputButton 0..42; action: pressed
  NoEffect = 8,        // accepted, reaches nothing
  RelativeMotion = 9,  // x, y: distance moved
  PointerHold = 10,    // action: non-zero hold at x, y; 0 release
};

// One host input event, as the host lays it out (24 bytes).
struct HostInputEvent {
  std::uint32_t kind;
  std::uint32_t code;
  std::uint32_t action;
  float x;
  float y;
  float value;
};
static_assert(sizeof(HostInputEvent) == 24);

// The last absolute pointer position, the base of relative motion.
struct PointerState {
  bool valid = false;
  float x = 0.0F;
  float y = 0.0F;
};

inline constexpr std::size_t kMaxKeyTaps = 4096;
inline constexpr std::size_t kMaxTouches = 5;

struct SessionInput {
  PoisonableMutex touch_mutex;
  std::vector<std::uint32_t> touches;  // at most kMaxTouches, each once
  PoisonableMutex tap_mutex;
  std::deque<std::uint32_t> key_taps;  // raw keys, at most kMaxKeyTaps
  // Whether the last tick fed a tap; the tick slot takes and sets it.
  std::atomic<bool> tap_fed{false};
  // The last rounded pointer position, used where an event has none.
  std::int32_t last_x = 0;
  std::int32_t last_y = 0;
  PoisonableMutex pointer_mutex;
  PointerState pointer;
  std::atomic<std::uint32_t> mouse_mask{0};  // 1 primary, 2 secondary, 4 middle
};

// Translates one event into the runtime's pointer, touch, wheel, key and
// button calls. Coordinates are game-screen pixels, rounded half away from
// zero and saturated to 32 bits (NaN gives 0). Unknown codes, engine
// buttons of 43 or more and kinds above 10 do nothing.
void push_input_event(SessionInput& input, RuntimeHandle* runtime, const HostInputEvent& event);

// Queues the raw key of each typed character that has one (capital letters
// as their small ones), in order, until the queue holds kMaxKeyTaps. A null
// or empty text does nothing.
void push_text_input(SessionInput& input, const char* text);

// Forgets the mouse buttons, the fingers, the queued taps and the tap-fed
// flag, then releases every latch of the runtime. The pointer position
// stays.
void clear_session_input(SessionInput& input, RuntimeHandle* runtime);

// Applies a positive finite text scale, then sends the frame-rate limit as
// numbered command 4 and returns that command's result.
std::int32_t set_display_metrics(RuntimeHandle* runtime, std::int32_t frame_rate_limit, float text_scale);

}  // namespace corvalen::ios
