// Little-endian fields and four-character ids of RIFF data.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace corvalen::soundfont_engine {

inline std::uint16_t read_u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

inline std::uint32_t read_u32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline void write_u32(std::uint8_t* p, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline bool id_is(const std::uint8_t* p, std::string_view id) { return std::memcmp(p, id.data(), 4) == 0; }

}  // namespace corvalen::soundfont_engine
