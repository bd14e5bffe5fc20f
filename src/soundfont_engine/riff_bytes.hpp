// Little-endian fields and four-character ids of RIFF data.
#pragma once

#include <algorithm>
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

// Where the chunk after one of `size` bytes whose data ends at `end` starts,
// inside a parent ending at `parent_end` (end <= parent_end). An odd-sized
// chunk is followed by a pad byte, which real SoundFont 3 writers leave
// out: no pad is skipped when the parent ends at once or when the next
// chunk's id (four printable characters, which a pad byte is not) follows
// at once.
inline std::uint64_t next_chunk_at(const std::uint8_t* file, std::uint64_t end, std::uint64_t size,
                                   std::uint64_t parent_end) {
  if (size % 2 == 0 || end == parent_end) return end;
  if (parent_end - end >= 8) {
    const std::uint8_t* id = file + end;
    const auto printable = [](std::uint8_t c) { return c > 0x20 && c < 0x7F; };
    // The id's last three characters may be spaces ("LIST", "ICMT", "sm24", "ds  ").
    if (printable(id[0]) && std::all_of(id + 1, id + 4, [&](std::uint8_t c) { return c == 0x20 || printable(c); })) {
      return end;
    }
  }
  return end + 1;
}

}  // namespace corvalen::soundfont_engine
