// Audio speed: sniffing a file's first bytes, which every music and sound
// request does before anything is decoded.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/audio_kind.hpp"

namespace {

namespace audio = corvalen::audio;

constexpr std::size_t kJunkBytes = 4096;

// Pseudo-random bytes: frame syncs appear, so the MPEG scan checks headers.
std::vector<std::uint8_t> junk() {
  std::vector<std::uint8_t> bytes(kJunkBytes);
  std::uint32_t seed = 0x12345678;
  for (auto& byte : bytes) {
    seed = seed * 1664525u + 1013904223u;
    byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

// A valid frame header every 4 bytes, none where its frame ends: the scan
// checks a header pair at a quarter of the offsets and still finds nothing.
std::vector<std::uint8_t> false_syncs() {
  constexpr std::uint8_t kHeader[] = {0xFF, 0xFB, 0x90, 0x00};  // 417-byte frames
  std::vector<std::uint8_t> bytes(kJunkBytes);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = kHeader[i % 4];
  return bytes;
}

void detect(benchmark::State& state, const std::vector<std::uint8_t>& data) {
  for (auto _ : state) benchmark::DoNotOptimize(audio::detect_audio_kind(data));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}

void BM_DetectAudioKindJunk(benchmark::State& state) {
  static const auto data = junk();
  detect(state, data);
}
BENCHMARK(BM_DetectAudioKindJunk);

void BM_DetectAudioKindFalseSyncs(benchmark::State& state) {
  static const auto data = false_syncs();
  detect(state, data);
}
BENCHMARK(BM_DetectAudioKindFalseSyncs);

}  // namespace

BENCHMARK_MAIN();
