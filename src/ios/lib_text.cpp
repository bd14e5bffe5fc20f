#include "ios/lib.hpp"

namespace corvalen::ios {

// Placeholder until built.
extern "C" {

std::int32_t qmcorvalen_copy_text_layout(RuntimeHandle*, std::uint64_t*, char*, std::size_t) { return -1; }

}  // extern "C"

std::int32_t get_visible_text(RuntimeHandle*, std::uint64_t*, char*, std::size_t, char*, std::size_t) { return -1; }

}  // namespace corvalen::ios
