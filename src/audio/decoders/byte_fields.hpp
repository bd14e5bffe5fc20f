// Fixed-width fields of the file headers the audio readers walk (RIFF,
// AIFF, FLAC, ID3, Vorbis comments). The caller has checked that the field
// lies inside the data; offsets are 64-bit so that sums of sizes read from
// a file cannot wrap.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace corvalen::audio::fields {

using Data = std::span<const std::uint8_t>;

inline std::uint16_t u16_le(Data data, std::uint64_t at) {
  return static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
}
inline std::uint16_t u16_be(Data data, std::uint64_t at) {
  return static_cast<std::uint16_t>(data[at] << 8 | data[at + 1]);
}
inline std::uint32_t u32_le(Data data, std::uint64_t at) {
  return std::uint32_t{data[at]} | std::uint32_t{data[at + 1]} << 8 | std::uint32_t{data[at + 2]} << 16 |
         std::uint32_t{data[at + 3]} << 24;
}
inline std::uint32_t u32_be(Data data, std::uint64_t at) {
  return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 | std::uint32_t{data[at + 2]} << 8 |
         std::uint32_t{data[at + 3]};
}
// Four bytes of seven bits each (ID3 sizes).
inline std::uint32_t synchsafe(Data data, std::uint64_t at) {
  return std::uint32_t{data[at] & 0x7Fu} << 21 | std::uint32_t{data[at + 1] & 0x7Fu} << 14 |
         std::uint32_t{data[at + 2] & 0x7Fu} << 7 | std::uint32_t{data[at + 3] & 0x7Fu};
}
inline std::string_view tag(Data data, std::uint64_t at, std::size_t length = 4) {
  return {reinterpret_cast<const char*>(data.data() + at), length};
}

}  // namespace corvalen::audio::fields
