#include "ios/c_api/runtime_api.hpp"
#include "ios/c_api/runtime_call.hpp"
#include "ios/host/commands.hpp"

namespace corvalen::ios {

using namespace call;

extern "C" {

std::int32_t qmcorvalen_command(RuntimeHandle* handle, std::int32_t code, std::int32_t value) {
  return with_runtime(handle, nullptr, -1, [&](HostRuntime& runtime) {
    const std::int32_t result = run_command(runtime, code, value);
    // The runtime's error, which may be older than this call: the host reads
    // it as the reason for the failure.
    if (result != 0 && !runtime.last_error().empty()) set_last_error(runtime.last_error());
    return result;
  });
}

std::int32_t qmcorvalen_flush(RuntimeHandle* handle) {
  return with_runtime(handle, nullptr, -1, [](HostRuntime& runtime) {
    runtime.flush_recording();
    return 0;
  });
}

void qmcorvalen_stop(RuntimeHandle* handle) {
  if (handle == nullptr) return;
  // Before the runtime mutex, so the audio thread falls silent at once.
  handle->audio.set_paused(true);
  with_runtime_void(handle, [](HostRuntime& runtime) { runtime.halt(); });
}

}  // extern "C"

}  // namespace corvalen::ios
