// Decoding speed of each sampled format: the looping read over ten seconds
// of 44.1 kHz stereo (Opus: 48 kHz, its only rate), as the mixer pulls it. "x_real_time" is seconds of
// audio decoded per second of wall time; the target is at least 100.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/decoder/decoder_factory.hpp"
#include "support/audio/encoders.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/sampled_files.hpp"

namespace {

namespace audio = corvalen::audio;
namespace test = corvalen::test;

// Sets both the length of the sound that is encoded and the number of blocks one iteration reads,
// so an iteration stays close to one pass over the file's length.
constexpr double kSeconds = 10.0;

const test::WavSound& source() {
  static const test::WavSound sound = test::melody(44100, 2, kSeconds);
  return sound;
}

// The decoder is opened once, outside the timed loop, so its opening cost stays out of the figure.
// Its position carries over from one iteration to the next, which is why looping is switched on:
// later iterations would otherwise run past the end.
void looping_read(benchmark::State& state, const test::ByteVector& file, double rate = 44100) {
  auto decoder = audio::open_decoder(audio::Bytes(file), {}, false);
  if (!decoder) {
    state.SkipWithError(decoder.error().format_message().c_str());
    return;
  }
  (*decoder)->set_looping(true);
  std::vector<std::uint8_t> block(4096 * 4);
  // The division rounds down to whole blocks: 10 s at 44100 Hz is 441000 frames, so 107 blocks, or
  // 438272 frames.
  const std::size_t blocks = static_cast<std::size_t>(kSeconds * rate) / 4096;
  for (auto _ : state) {
    for (std::size_t i = 0; i < blocks; ++i) benchmark::DoNotOptimize((*decoder)->decode(block));
  }
  // Counts the frames asked for rather than kSeconds, so the rounding does not distort the speed:
  // 107 blocks at 44100 Hz count as about 9.94 s. Each block counts as 4096 frames, which holds
  // for 4 bytes a frame.
  state.counters["x_real_time"] =
      benchmark::Counter(static_cast<double>(blocks * 4096) / rate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_DecodeWav(benchmark::State& state) {
  static const auto file = test::wav_file(source(), 16, test::SmplLoop{44100, 44100 * 9});
  looping_read(state, file);
}
BENCHMARK(BM_DecodeWav)->Unit(benchmark::kMillisecond);

void BM_DecodeWavImaAdpcm(benchmark::State& state) {
  static const auto file = *test::sndfile_encode(source(), test::SndfileCodec::ImaAdpcm);
  looping_read(state, file);
}
BENCHMARK(BM_DecodeWavImaAdpcm)->Unit(benchmark::kMillisecond);

void BM_DecodeAiff(benchmark::State& state) {
  static const auto file = test::aiff_file(source());
  looping_read(state, file);
}
BENCHMARK(BM_DecodeAiff)->Unit(benchmark::kMillisecond);

void BM_DecodeFlac(benchmark::State& state) {
  static const auto file = test::flac_encode(source(), {"LOOPSTART=44100"});
  looping_read(state, file);
}
BENCHMARK(BM_DecodeFlac)->Unit(benchmark::kMillisecond);

void BM_DecodeMp3(benchmark::State& state) {
  static const auto file = *test::sndfile_encode(source(), test::SndfileCodec::Mp3);
  looping_read(state, file);
}
BENCHMARK(BM_DecodeMp3)->Unit(benchmark::kMillisecond);

void BM_DecodeVorbis(benchmark::State& state) {
  static const auto file = test::encode_vorbis(source(), {"LOOPSTART=44100"});
  looping_read(state, file);
}
BENCHMARK(BM_DecodeVorbis)->Unit(benchmark::kMillisecond);

void BM_DecodeOpus(benchmark::State& state) {
  // Cannot use source(), which is at 44100 Hz. The rate passed on below must match this melody, as
  // both the block count and the counter depend on it.
  static const auto file = test::encode_opus(test::melody(48000, 2, kSeconds), {"LOOPSTART=48000"}).file;
  looping_read(state, file, 48000);
}
BENCHMARK(BM_DecodeOpus)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
