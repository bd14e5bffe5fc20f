#include "ios/session/session_input.hpp"

namespace corvalen::ios {

// Placeholders until built.
void push_input_event(SessionInput&, RuntimeHandle*, const HostInputEvent&) {}
void push_text_input(SessionInput&, const char*) {}
void clear_session_input(SessionInput&, RuntimeHandle*) {}
std::int32_t set_display_metrics(RuntimeHandle*, std::int32_t, float) { return -1; }

}  // namespace corvalen::ios
