// The loop points and the format of a RIFF WAVE file, from a walk over its
// chunks: the sampler chunk's first loop, whose end frame is inclusive.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "audio/decoder/loop_window.hpp"

namespace corvalen::audio {

struct RiffLoopInfo {
  LoopWindow loop;  // no loop without a "smpl" chunk with a loop
  // Of the last "fmt " chunk; 0 without one.
  std::uint16_t format_tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t bits_per_sample = 0;

  friend bool operator==(const RiffLoopInfo&, const RiffLoopInfo&) = default;
};

// None unless the data hold "RIFF" at 0 and "WAVE" at 8. Chunk bodies are
// clipped to the data and offsets added in 64 bits. The loop's total is the
// data chunk's frames for integer PCM and float (tags 1 and 3) and unknown
// for the compressed formats.
std::optional<RiffLoopInfo> scan_riff_loop_chunk(std::span<const std::uint8_t> bytes);

}  // namespace corvalen::audio
