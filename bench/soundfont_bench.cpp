// The SoundFont engine at 44.1 kHz. BM_HeldVoices: 64 voices held on
// looped samples with the filter on and vibrato, 10 s of audio a pass;
// the target is x_real_time x voices of at least 3,000. BM_DenseSong: the
// tests' dense song through MidiDecoder and Sf2EngineSynth, plain and
// streaming. BM_OpenFont: opening the fixture fonts from files.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/decoders/midi/midi_factory.hpp"
#include "audio/midi/midi_decoder.hpp"
#include "soundfont_engine/api.hpp"
#include "soundfont_engine/synth_handle.hpp"
#include "support/audio/midi_fixtures.hpp"
#include "support/audio/sf2_builder.hpp"
#include "support/audio/sf2_files.hpp"
#include "support/base/file_bytes.hpp"

namespace {

namespace audio = corvalen::audio;
namespace se = corvalen::soundfont_engine;
namespace test = corvalen::test;

// BM_DenseSong never hands this rate to its decoder and only divides by it, so its x_real_time
// holds while the decoder puts out the same rate.
constexpr std::uint32_t kRate = 44100;

// The fixture fonts written once into a folder of their own.
const std::string& font_path(bool streaming) {
  // Built on the first call and shared by later ones. The index below relies on
  // soundfont_fixtures() listing the plain font first and the streaming one second. The process id
  // keeps the folders of simultaneous runs apart.
  static const std::vector<std::string> paths = [] {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("corvalen-sf-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> out;
    for (const test::NamedFixture& f : test::soundfont_fixtures()) {
      (void)test::write_whole_file(dir / f.name, f.bytes);
      out.push_back((dir / f.name).string());
    }
    return out;
  }();
  return paths[streaming ? 1 : 0];
}

void BM_HeldVoices(benchmark::State& state) {
  test::MemoryFont font(test::build_sf2(test::single_sample_font(
      {"organ", test::organ_frames(100, 40, 0.3), 1000, 3000, 44000, 69},
      {{test::kOpSampleModes, 1}, {test::kOpFilterCutoff, 7000}, {test::kOpFilterQ, 40},
       {test::kOpVibLfoFreq, 0}, {test::kOpVibLfoToPitch, 20}})));
  test::SynthHandle synth(font.font(), kRate);
  // Note-ons for keys 32 to 95, 64 in all, with no note-off, so that they are held through the
  // passes.
  for (std::uint8_t key = 32; key < 96; ++key) synth.send(0x90, key, 100);
  std::size_t voices = 0;
  // Counted from the engine rather than taken as 64, since this number multiplies the result.
  for (const se::SfeVoice& v : synth.get()->state->voices()) voices += v.idle() ? 0 : 1;
  std::vector<std::int16_t> block(2 * 1024);
  // Rounds down: 441,000 / 1024 gives 430 blocks, or 440,320 frames, about 9.98 s. The seconds
  // below are therefore worked out from the blocks.
  const std::size_t blocks = 10 * kRate / 1024;
  for (auto _ : state) {
    for (std::size_t i = 0; i < blocks; ++i) se::sfe_render_s16(synth.get(), block.data(), 1024, 0);
    benchmark::DoNotOptimize(block.data());
  }
  const double seconds = static_cast<double>(blocks * 1024) / kRate;
  state.counters["voices"] = static_cast<double>(voices);
  // Multiplied by the passes and divided by the measured time: passes of 100 ms give about 100.
  state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["x_real_time_x_voices"] =
      benchmark::Counter(seconds * static_cast<double>(voices), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HeldVoices)->Unit(benchmark::kMillisecond);

void BM_DenseSong(benchmark::State& state) {
  audio::AudioSettings settings;
  settings.soundfont = font_path(state.range(0) != 0);
  auto decoder = audio::create_soundfont_midi_decoder(settings, false);
  if (!decoder->open(test::dense_song())) {
    state.SkipWithError("dense.mid did not open");
    return;
  }
  // Each pass carries on where the last one stopped, so without looping the song could run out and
  // later passes would time its end.
  decoder->set_looping(true);
  std::vector<std::uint8_t> block(1024 * 4);
  const std::size_t blocks = 8 * kRate / 1024;
  for (auto _ : state) {
    for (std::size_t i = 0; i < blocks; ++i) benchmark::DoNotOptimize(decoder->decode(block));
  }
  // The cast to a reference throws if the factory returned some other kind of decoder.
  state.SetLabel(std::string(dynamic_cast<const audio::MidiDecoder&>(*decoder).synth().name()));
  state.counters["x_real_time"] = benchmark::Counter(static_cast<double>(blocks * 1024) / kRate,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DenseSong)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenFont(benchmark::State& state) {
  // Fetched before the loop, so that writing the fixture files is not timed.
  const std::string& path = font_path(state.range(0) != 0);
  for (auto _ : state) {
    std::int32_t error = 0;
    se::SfeFont* font = se::sfe_open_font(path.c_str(), 0, &error);
    if (font == nullptr) {
      state.SkipWithError("the font did not open");
      return;
    }
    // Released in the same pass, so the time covers opening and freeing, and fonts do not pile up.
    se::sfe_release_font(font);
  }
  state.SetLabel(state.range(0) != 0 ? "streaming.sf3" : "plain.sf2");
}
BENCHMARK(BM_OpenFont)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
