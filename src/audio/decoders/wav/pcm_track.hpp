// A whole file decoded into memory as signed 16-bit samples, the result of
// the WAV file reader and the AIFF reader.
#pragma once

#include <cstdint>
#include <vector>

#include "audio/decoder/loop_window.hpp"

namespace corvalen::audio {

struct PcmTrack {
  std::vector<std::int16_t> samples;  // interleaved, whole frames
  std::uint32_t rate = 0;
  std::uint16_t channels = 0;
  LoopWindow loop;  // no loop unless the reader found one

  std::uint64_t frames() const { return channels == 0 ? 0 : samples.size() / channels; }
};

}  // namespace corvalen::audio
