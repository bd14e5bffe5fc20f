/*
 * Takes launch options from the host as one JSON text, parses them under the runtime mutex and
 * applies the result; a parse error is recorded both for the calling thread and on the runtime.
 */
#include <fmt/format.h>

#include <string>
#include <utility>

#include "ios/c_api/runtime_api.hpp"
#include "ios/c_api/runtime_call.hpp"
#include "ios/host/launch_extras.hpp"

namespace corvalen::ios {

using namespace call;

extern "C" {

std::int32_t qmcorvalen_set_launch_extra(RuntimeHandle* handle, const char* json) {
  return with_runtime(handle, "qmcorvalen_set_launch_extra", -1, [json](HostRuntime& runtime) {
    auto read = deserialize_launch_extras(host_text(json).value_or(""));
    if (!read) {
      // Nothing is applied: the stored record and settings stay as they were.
      std::string message = fmt::format("Invalid launch extra JSON: {}", read.error());
      set_last_error(message);
      runtime.set_error(std::move(message));
      return -1;
    }
    // A successful parse can still hold no record; then nothing is applied and the answer is 0.
    if (*read) apply_launch_extras(runtime, std::move(**read));
    return 0;
  });
}

}  // extern "C"

}  // namespace corvalen::ios
