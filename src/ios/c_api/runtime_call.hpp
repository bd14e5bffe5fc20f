// What every qmcorvalen_* function shares: the handle's layout, the
// calling thread's last error and the boundary rules (NULL handle,
// re-entry from a host callback, poisoned mutex, nothing escaping). Only
// the files that implement the interface include it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ios/audio/shared_audio.hpp"
#include "ios/c_string.hpp"
#include "ios/host/host_runtime.hpp"
#include "ios/poisonable_mutex.hpp"

namespace corvalen::ios {

struct RuntimeHandle {
  // First: built before and released after everything that holds a copy.
  SharedAudio audio;
  PoisonableMutex mutex;
  std::unique_ptr<HostRuntime> runtime;
  PoisonableMutex copy_mutex;
  std::vector<std::uint8_t> frame_copy;
};

namespace call {


inline thread_local std::string last_error_text;
// The handle whose runtime mutex this thread holds, if any.
inline thread_local const RuntimeHandle* held_handle = nullptr;

inline void set_last_error(std::string_view text) { last_error_text = to_c_string(text); }

inline void fail_with(const char* name, std::string_view reason) {
  if (name != nullptr) set_last_error(std::string(name) + ": " + std::string(reason));
}

class HeldMark {
 public:
  explicit HeldMark(const RuntimeHandle* handle) : previous_(std::exchange(held_handle, handle)) {}
  HeldMark(const HeldMark&) = delete;
  HeldMark& operator=(const HeldMark&) = delete;
  ~HeldMark() { held_handle = previous_; }

 private:
  const RuntimeHandle* previous_;
};

// Runs `body` on the runtime under its mutex with the interface's rules:
// `name` (null for the silent functions) heads the failure texts, and
// `failure` is the answer of every failure.
template <typename Result, typename Body>
Result with_runtime(RuntimeHandle* handle, const char* name, Result failure, Body&& body) {
  if (handle == nullptr) {
    fail_with(name, "runtime is NULL");
    return failure;
  }
  if (held_handle == handle) {
    fail_with(name, "re-entrant call from a host callback");
    return failure;
  }
  try {
    auto guard = handle->mutex.lock();
    if (handle->mutex.poisoned()) {
      fail_with(name, "runtime mutex poisoned");
      return failure;
    }
    const HeldMark mark(handle);
    return body(*handle->runtime);
  } catch (...) {
    fail_with(name, "internal error");
    return failure;
  }
}

template <typename Body>
void with_runtime_void(RuntimeHandle* handle, Body&& body) {
  with_runtime(handle, nullptr, false, [&](HostRuntime& runtime) {
    body(runtime);
    return true;
  });
}

}  // namespace call

}  // namespace corvalen::ios
