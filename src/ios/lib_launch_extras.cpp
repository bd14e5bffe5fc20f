#include "ios/lib.hpp"

namespace corvalen::ios {

// Placeholder until built.
extern "C" {

std::int32_t qmcorvalen_set_launch_extra(RuntimeHandle*, const char*) { return -1; }

}  // extern "C"

}  // namespace corvalen::ios
