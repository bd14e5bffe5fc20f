#include "ios/session/host_events.hpp"

#include <nlohmann/json.hpp>

#include <string>

#include "ios/c_string.hpp"

namespace corvalen::ios {

void emit_host_event(const SessionCallbacks& callbacks, std::string_view name, const nlohmann::json& payload) {
  if (!callbacks.present || callbacks.record.event == nullptr) return;
  const std::string name_text = to_c_string(name);
  const std::string json_text =
      to_c_string(payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  callbacks.record.event(callbacks.record.user, name_text.c_str(), json_text.c_str());
}

void emit_coded_event(const SessionCallbacks& callbacks, std::string_view name, std::string_view code,
                      std::string_view message) {
  // The object's keys come out sorted, so "code" precedes "message".
  emit_host_event(callbacks, name, nlohmann::json{{"code", code}, {"message", message}});
}

void forward_log_to_host(void* user, std::int32_t level, const char* message) {
  const auto* callbacks = static_cast<const SessionCallbacks*>(user);
  if (callbacks == nullptr || message == nullptr || !callbacks->present || callbacks->record.log == nullptr) return;
  const std::int32_t host_level = level == 2 ? 3 : level == 1 ? 2 : 1;
  const std::string text = to_c_string(message);
  callbacks->record.log(callbacks->record.user, host_level, "corvalen", text.c_str());
}

}  // namespace corvalen::ios
