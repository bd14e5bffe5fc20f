// A dense XM module (32 channels, every one playing for the whole song,
// with vibrato, slides and arpeggios) through the module player at
// 44.1 kHz stereo S16, ten seconds a pass. "x_real_time" is seconds of
// audio per second of wall time; the target is x_real_time x channels of
// at least 3,000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/decoders/tracker/player.hpp"
#include "support/audio/module_fixtures.hpp"

namespace {

namespace audio = corvalen::audio;

constexpr std::size_t kRate = 44100;
constexpr std::size_t kSeconds = 10;
constexpr std::size_t kBlockFrames = 1024;

void BM_DenseXm(benchmark::State& state) {
  audio::TrackerDecoder decoder;
  if (!decoder.open(corvalen::test::dense_xm())) {
    state.SkipWithError("the dense module did not open");
    return;
  }
  decoder.set_looping(true);
  const double channels = static_cast<double>(decoder.channels().size());
  std::vector<std::uint8_t> block(kBlockFrames * 4);
  const std::size_t blocks = kSeconds * kRate / kBlockFrames;
  for (auto _ : state) {
    for (std::size_t i = 0; i < blocks; ++i) benchmark::DoNotOptimize(decoder.decode(block));
  }
  const double seconds = static_cast<double>(blocks * kBlockFrames) / kRate;
  state.counters["channels"] = channels;
  state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["x_real_time_x_channels"] =
      benchmark::Counter(seconds * channels, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DenseXm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
