#include "ios/lib.hpp"

namespace corvalen::ios {

// Placeholder until built.
extern "C" {

std::int32_t qmcorvalen_command(RuntimeHandle*, std::int32_t, std::int32_t) { return -1; }
std::int32_t qmcorvalen_flush(RuntimeHandle*) { return -1; }
void qmcorvalen_stop(RuntimeHandle*) {}

}  // extern "C"

}  // namespace corvalen::ios
