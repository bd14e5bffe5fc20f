// Named limits for untrusted input: game folders, archives, saves, images,
// audio and host options. Every cap that guards an allocation or a loop
// driven by data lives here, so the bounds of the engine can be read in one
// place. Ids beyond a cap are ignored on write and read as the default.
#pragma once

#include <cstddef>

namespace corvalen::limits {

// A list announced by a file reserves at most this many records up front;
// the rest grows only as records are actually read.
inline constexpr std::size_t kListReserve = 4096;

// Default records made past the end of the data (a count larger than what
// the bytes hold) are capped at this many.
inline constexpr std::size_t kDefaultElementsPastEnd = 4096;

// A decoded image holds at most this many bytes of RGBA.
inline constexpr std::size_t kDecodedImageBytes = 64u * 1024 * 1024;

}  // namespace corvalen::limits
