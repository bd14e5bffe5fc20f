/*
 * Hands the text on screen to the host, either as a JSON layout or as plain text with its source,
 * copied into buffers the caller lends.
 */
#include "ios/c_api/runtime_api.hpp"

#include "ios/c_api/runtime_call.hpp"
#include "ios/c_string.hpp"
#include "ios/host/diagnostics.hpp"

namespace corvalen::ios {

using namespace call;

extern "C" {

std::int32_t qmcorvalen_copy_text_layout(RuntimeHandle* handle, std::uint64_t* sequence, char* buffer,
                                         std::size_t capacity) {
  return with_runtime(handle, nullptr, -1, [&](HostRuntime& runtime) {
    // Refreshed under the same lock, so the JSON is written from the layout just updated.
    runtime.refresh_text_layout();
    return runtime.text().text_layout().write_json(sequence, buffer, capacity);
  });
}

}  // extern "C"

std::int32_t get_visible_text(RuntimeHandle* handle, std::uint64_t* serial, char* source, std::size_t source_capacity,
                              char* text, std::size_t text_capacity) {
  return with_runtime(handle, nullptr, -1, [&](HostRuntime& runtime) {
    // Serial, source and text come from one snapshot and so belong together.
    const DiagnosticSnapshot snapshot = runtime.diagnostic_snapshot();
    if (serial != nullptr) *serial = snapshot.visible_text_serial;
    const bool shown = snapshot.visible_text_serial != 0 && !snapshot.visible_text.empty();
    // Both buffers are written even when nothing is shown, so they hold empty strings rather than
    // an earlier text.
    copy_c_string_prefix(shown ? snapshot.visible_text_source : "", source, source_capacity);
    copy_c_string_prefix(shown ? snapshot.visible_text : "", text, text_capacity);
    return shown ? 1 : 0;
  });
}

}  // namespace corvalen::ios
