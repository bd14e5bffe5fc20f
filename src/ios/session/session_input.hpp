// What a plug-in session holds of the host's input between fixed steps, and
// the translation of host input events, typed text and display metrics into
// the runtime's latches. Every lock here guards only its own data and is
// released before the runtime is called.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <vector>

#include "ios/poisonable_mutex.hpp"

namespace corvalen::ios {

struct RuntimeHandle;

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
  std::vector<std::uint32_t> touches;
  PoisonableMutex tap_mutex;
  std::deque<std::uint32_t> key_taps;
  std::int32_t last_x = 0;
  std::int32_t last_y = 0;
  PoisonableMutex pointer_mutex;
  PointerState pointer;
  std::atomic<std::uint32_t> mouse_mask{0};
};

// Placeholders until built: the session's input slots do the null checks
// and call these.
void push_input_event(SessionInput& input, RuntimeHandle* runtime, const HostInputEvent& event);
void push_text_input(SessionInput& input, const char* text);
void clear_session_input(SessionInput& input, RuntimeHandle* runtime);
std::int32_t set_display_metrics(RuntimeHandle* runtime, std::int32_t frame_rate_limit, float text_scale);

}  // namespace corvalen::ios
