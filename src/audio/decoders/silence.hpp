// The endless silence a sampled decoder plays once a seek found its loop
// window empty: the whole buffer zeroed, answered as the whole frames it
// holds, so a reader never sees part of a frame.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace corvalen::audio {

inline std::int32_t fill_silence(std::span<std::uint8_t> out, std::uint16_t channels) {
  std::ranges::fill(out, std::uint8_t{0});
  const std::size_t frame = 2u * std::max<std::uint16_t>(channels, 1);
  const std::size_t whole = std::min<std::size_t>(out.size(), std::numeric_limits<std::int32_t>::max());
  return static_cast<std::int32_t>(whole - whole % frame);
}

}  // namespace corvalen::audio
