// 16-bit PCM WAV files for sound fixtures and goldens.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvalen::test {

struct WavSound {
  std::uint32_t rate = 44100;
  std::uint16_t channels = 2;
  std::vector<std::int16_t> samples;  // interleaved by frame

  friend bool operator==(const WavSound&, const WavSound&) = default;
};

// A canonical 44-byte-header PCM WAV file.
std::vector<std::uint8_t> write_wav(const WavSound& sound);

// The format and samples of a 16-bit PCM WAV file; none for anything else.
std::optional<WavSound> read_wav(std::span<const std::uint8_t> bytes);

}  // namespace corvalen::test
