// Sound goldens: 16-bit PCM WAV files in tests/data/<area>/expected/,
// compared by their decoded samples, never by file bytes. A mismatch
// reports the first differing sample and writes the actual sound beside
// the test program (golden-actual/<area>/<name>); CORVALEN_UPDATE_GOLDENS=1
// rewrites the golden instead.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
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

// Fails the calling test when the sound differs from the golden.
void expect_matches_golden_wav(const std::string& area, const std::string& name, const WavSound& actual);

}  // namespace corvalen::test
