/*
 * Builds a text report of the runtime's engine state and copies it into the host's buffer,
 * answering its length in bytes.
 */
#include <limits>
#include <string>

#include "ios/c_api/runtime_api.hpp"
#include "ios/c_api/runtime_call.hpp"
#include "ios/host/engine_state_report.hpp"

namespace corvalen::ios {

extern "C" {

std::int32_t qmcorvalen_copy_engine_state(RuntimeHandle* handle, char* buffer, std::size_t capacity) {
  // Silent: the answer alone tells failure (0) from a short buffer (-2).
  return call::with_runtime(handle, nullptr, std::int32_t{0}, [&](HostRuntime& runtime) -> std::int32_t {
    const std::string report = build_engine_state_report(runtime);
    // The length is answered as a signed 32-bit number, so a report above 2147483647 bytes counts
    // as a failure.
    if (report.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
    if (!copy_c_string(report, buffer, capacity)) return -2;
    return static_cast<std::int32_t>(report.size());
  });
}

}  // extern "C"

}  // namespace corvalen::ios
