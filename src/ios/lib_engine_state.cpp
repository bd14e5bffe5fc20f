#include "ios/lib.hpp"

namespace corvalen::ios {

// Placeholder until built.
extern "C" {

std::int32_t qmcorvalen_copy_engine_state(RuntimeHandle*, char*, std::size_t) { return 0; }

}  // extern "C"

}  // namespace corvalen::ios
