// The dense song (16 channels: chords under the damper, bass, drums)
// through MidiDecoder and the FM synthesiser at 44.1 kHz, as the mixer
// pulls it. "x_real_time" is seconds of audio per second of wall time,
// "voices" the average number of sounding voices; the target is
// x_real_time x voices of at least 1,000.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/decoders/midi/fmmidi.hpp"
#include "audio/decoders/midi/midi_factory.hpp"
#include "audio/midi/midi_decoder.hpp"
#include "support/audio/midi_fixtures.hpp"

namespace {

namespace audio = corvalen::audio;

constexpr double kSeconds = 8.0;  // one pass of the song
constexpr std::size_t kBlockFrames = 1024;

void BM_DenseSongFm(benchmark::State& state) {
  auto decoder = audio::create_fm_midi_decoder(false);
  auto& midi = dynamic_cast<audio::MidiDecoder&>(*decoder);
  const auto& fm = dynamic_cast<const audio::FmMidi&>(midi.synth()).synth();
  if (!decoder->open(corvalen::test::dense_song())) {
    state.SkipWithError("dense.mid did not open");
    return;
  }
  decoder->set_looping(true);
  std::vector<std::uint8_t> block(kBlockFrames * 4);
  const auto blocks = static_cast<std::size_t>(kSeconds * 44100) / kBlockFrames;
  double voice_blocks = 0;
  std::size_t measured = 0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < blocks; ++i) {
      benchmark::DoNotOptimize(decoder->decode(block));
      voice_blocks += static_cast<double>(fm.voice_count());
      ++measured;
    }
  }
  const double voices = voice_blocks / static_cast<double>(measured);
  const auto seconds = static_cast<double>(blocks * kBlockFrames) / 44100.0;
  state.counters["voices"] = voices;
  state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["x_real_time_x_voices"] =
      benchmark::Counter(seconds * voices, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DenseSongFm)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
