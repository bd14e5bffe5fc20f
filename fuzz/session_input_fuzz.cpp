// Reads any bytes as a stream of host input on one session input over one
// runtime: event records laid out as the host sends them, typed texts
// (pushed many times over, so the key-tap queue reaches its bound) and
// clears. After every operation the session and the runtime's latches stay
// within their bounds: at most 4096 queued taps, each a raw key; at most
// five fingers, each once; mouse masks within the three buttons.
//
// The runtime is made once per process: it is never started, so events
// only move its latches, and every input begins with latches as a new
// runtime has them and a new session input, so an input runs as it would
// alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "ios/c_api/runtime_api.hpp"
#include "ios/session/session_input.hpp"

namespace {

using corvalen::ios::HostInputEvent;
using corvalen::ios::SessionInput;

struct HandleDeleter {
  void operator()(corvalen::ios::RuntimeHandle* handle) const { corvalen::ios::qmcorvalen_destroy(handle); }
};

// The next 24 bytes as the host's record; missing bytes read as zero.
HostInputEvent take_event(std::string_view& bytes) {
  HostInputEvent event{};
  const std::size_t length = std::min(bytes.size(), sizeof(event));
  std::memcpy(&event, bytes.data(), length);
  bytes.remove_prefix(length);
  return event;
}

std::uint8_t take_byte(std::string_view& bytes) {
  if (bytes.empty()) return 0;
  const auto byte = static_cast<std::uint8_t>(bytes.front());
  bytes.remove_prefix(1);
  return byte;
}

void check_bounds(SessionInput& input, corvalen::ios::RuntimeHandle& handle) {
  if (input.key_taps.size() > corvalen::ios::kMaxKeyTaps) __builtin_trap();
  if (std::ranges::any_of(input.key_taps, [](std::uint32_t key) { return key == 0 || key > 180; })) __builtin_trap();
  if (input.touches.size() > corvalen::ios::kMaxTouches) __builtin_trap();
  for (auto it = input.touches.begin(); it != input.touches.end(); ++it) {
    if (std::find(it + 1, input.touches.end(), *it) != input.touches.end()) __builtin_trap();
  }
  if (input.mouse_mask.load() > 7) __builtin_trap();
  const corvalen::ios::HostLatches& latches = corvalen::ios::runtime_of(handle).latches();
  if (latches.pointer_held > 7 || latches.pointer_pulse > 7) __builtin_trap();
  if (latches.fingers_held < 0 || latches.fingers_held > 3 || latches.finger_pulse < 0 || latches.finger_pulse > 3) {
    __builtin_trap();
  }
}

using Runtime = std::unique_ptr<corvalen::ios::RuntimeHandle, HandleDeleter>;

Runtime make_runtime() {
  corvalen::ios::RuntimeConfig config{};
  config.game_root = "fuzz-game";
  config.save_root = "fuzz-save";
  Runtime handle(corvalen::ios::qmcorvalen_create(&config, nullptr, nullptr));
  if (!handle) __builtin_trap();
  return handle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Runtime handle = make_runtime();
  corvalen::ios::runtime_of(*handle).latches() = {};
  SessionInput input;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  while (!bytes.empty()) {
    switch (take_byte(bytes) % 4) {
      case 0: {
        // Every kind and one ignored kind, without searching all 2^32.
        HostInputEvent event = take_event(bytes);
        event.kind %= 12;
        corvalen::ios::push_input_event(input, handle.get(), event);
        break;
      }
      case 1:
        corvalen::ios::push_input_event(input, handle.get(), take_event(bytes));
        break;
      case 2: {
        const std::size_t repeat = 1 + take_byte(bytes);
        const std::size_t length = std::min<std::size_t>(take_byte(bytes), bytes.size());
        const std::string text(bytes.substr(0, length));
        bytes.remove_prefix(length);
        for (std::size_t i = 0; i < repeat; ++i) corvalen::ios::push_text_input(input, text.c_str());
        break;
      }
      default:
        corvalen::ios::clear_session_input(input, handle.get());
        break;
    }
    check_bounds(input, *handle);
  }
  return 0;
}
