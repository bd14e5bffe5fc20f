// Reading numbers off the front of a fuzz input: what is missing at the
// end reads as zero bits, so every input decodes.
#pragma once

#include <cstdint>
#include <string_view>

namespace corvalen::fuzz {

// Four bytes, big-endian, taken off the front of `bytes`.
inline std::int32_t read_i32(std::string_view& bytes) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4 && !bytes.empty(); ++i) {
    value = value << 8 | static_cast<std::uint8_t>(bytes.front());
    bytes.remove_prefix(1);
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace corvalen::fuzz
