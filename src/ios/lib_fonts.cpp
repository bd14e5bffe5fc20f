/*
 * Font calls with C linkage for the host; each one ignores its arguments, changes no state and
 * returns -1, whatever the order of calls.
 */
#include "ios/lib.hpp"

namespace corvalen::ios {

// Placeholder until built.
extern "C" {

std::int32_t qmcorvalen_add_font(RuntimeHandle*, const char*, std::int32_t) { return -1; }
std::int32_t qmcorvalen_set_custom_font(RuntimeHandle*, const char*) { return -1; }
std::int32_t qmcorvalen_set_custom_font_policy(RuntimeHandle*, const char*) { return -1; }
std::int32_t qmcorvalen_set_text_scale(RuntimeHandle*, float) { return -1; }

}  // extern "C"

}  // namespace corvalen::ios
