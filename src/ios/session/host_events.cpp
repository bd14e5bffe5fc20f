#include "ios/session/host_events.hpp"

#include <nlohmann/json.hpp>

#include <string>

#include "ios/c_string.hpp"

namespace corvalen::ios {

void emit_host_event(const SessionCallbacks& callbacks, std::string_view name, const nlohmann::json& payload) {
  if (!callbacks.present || callbacks.record.event == nullptr) return;
  std::string name_text;
  std::string json_text;
  try {
    name_text = to_c_string(name);
    json_text = to_c_string(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  } catch (...) {
    return;  // out of memory: the event is dropped, as without a callback
  }
  callbacks.record.event(callbacks.record.user, name_text.c_str(), json_text.c_str());
}

void emit_coded_event(const SessionCallbacks& callbacks, std::string_view name, std::string_view code,
                      std::string_view message) {
  try {
    // The object's keys come out sorted, so "code" precedes "message".
    emit_host_event(callbacks, name, nlohmann::json{{"code", code}, {"message", message}});
  } catch (...) {
    // Out of memory building the payload: the event is dropped.
  }
}

void forward_log_to_host(void* user, std::int32_t level, const char* message) {
  const auto* callbacks = static_cast<const SessionCallbacks*>(user);
  if (callbacks == nullptr || message == nullptr || !callbacks->present || callbacks->record.log == nullptr) return;
  const std::int32_t host_level = level == 2 ? 3 : level == 1 ? 2 : 1;
  // The runtime hands over C strings, so the message holds no inner NUL.
  callbacks->record.log(callbacks->record.user, host_level, "corvalen", message);
}

}  // namespace corvalen::ios
