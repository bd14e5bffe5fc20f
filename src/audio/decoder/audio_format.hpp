// The vocabulary of PCM data every audio source speaks: sample types and
// the format a source delivers. Samples are little-endian and interleaved by
// frame (all channels of frame 0, then frame 1, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace corvalen::audio {

using Bytes = std::vector<std::uint8_t>;

// The 8-bit sample type codes 0..6.
enum class SampleFormat : std::uint8_t { S8, U8, S16, U16, S32, U32, F32 };

inline constexpr std::uint8_t kSampleFormatCount = 7;

// 1, 1, 2, 2, 4, 4, 4 bytes.
constexpr std::size_t sample_size(SampleFormat format) {
  switch (format) {
    case SampleFormat::S8:
    case SampleFormat::U8: return 1;
    case SampleFormat::S16:
    case SampleFormat::U16: return 2;
    case SampleFormat::S32:
    case SampleFormat::U32:
    case SampleFormat::F32: return 4;
  }
  return 1;
}

// What a source delivers. The mixer's output is 44100 Hz stereo S16 unless
// the host asks for another rate.
struct AudioFormat {
  std::uint32_t rate = 44100;  // frames per second
  std::uint16_t channels = 2;
  SampleFormat sample_type = SampleFormat::S16;

  friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};

}  // namespace corvalen::audio
