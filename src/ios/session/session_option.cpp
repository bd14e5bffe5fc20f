#include "ios/session/plugin_session.hpp"

namespace corvalen::ios {

// Placeholder until the option parsers it shares with the launch extras
// land: every key is refused.
std::int32_t set_session_option(PluginSession*, const char*, const char*) { return -1; }

}  // namespace corvalen::ios
