/*
 * Makes the C++ package search callable from C: the result is copied into malloc'ed memory, and
 * exceptions end here as NULL because they must not unwind into C frames.
 */
#include "rtp_search.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "ios/rtp_search.hpp"

extern "C" char* corvalen_host_locate_rtp(const char* base, const char* hint) {
  try {
    const auto found = corvalen::ios::locate_rtp(base, hint ? std::optional<std::string_view>(hint) : std::nullopt);
    if (!found) return nullptr;
    char* copy = static_cast<char*>(std::malloc(found->size() + 1));
    // The extra byte copies the terminating NUL as well.
    if (copy != nullptr) std::memcpy(copy, found->c_str(), found->size() + 1);
    return copy;
  } catch (...) {
    return nullptr;
  }
}
