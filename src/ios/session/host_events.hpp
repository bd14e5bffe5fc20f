// The two ways a session talks to its host: events (a name and a compact
// JSON payload) and log lines. Both go out with no engine lock held by the
// session, and every text passes to_c_string first.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "ios/session/plugin_session.hpp"

namespace corvalen::ios {

// Calls the host's event callback, when it gave one, with the name and the
// compact JSON of `payload` (invalid UTF-8 replaced). The texts live only
// for the call.
void emit_host_event(const SessionCallbacks& callbacks, std::string_view name, const nlohmann::json& payload);

// {"code":code,"message":message}.
void emit_coded_event(const SessionCallbacks& callbacks, std::string_view name, std::string_view code,
                      std::string_view message);

// The runtime's log callback; `user` is the session's SessionCallbacks.
// Levels 2, 1 and anything else become the host's 3, 2 and 1, tagged
// "corvalen".
void forward_log_to_host(void* user, std::int32_t level, const char* message);

}  // namespace corvalen::ios
