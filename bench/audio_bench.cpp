// Audio speed: sniffing a file's first bytes, which every music and sound
// request does before anything is decoded, and mixing, which the host's
// audio thread does for every block it plays, also through the host's render.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/decoder/audio_kind.hpp"
#include "audio/decoder/memory_pcm_decoder.hpp"
#include "audio/mixer/mixer.hpp"
#include "ios/audio/host_audio_service.hpp"
#include "ios/audio/shared_audio.hpp"
#include "ios/c_api/audio_api.hpp"
#include "support/audio/tone_decoder.hpp"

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

constexpr std::uint32_t kOutputRate = 48000;

// One second of a 22050 Hz tone, synthesised once: the music decoder then
// costs a copy, so the figures are the mixer's and the resampler's own.
std::shared_ptr<const audio::CachedSound> decoded_tone() {
  static const auto sound = [] {
    auto made = std::make_shared<audio::CachedSound>();
    made->format = {22050, 2, audio::SampleFormat::S16};
    corvalen::test::ToneDecoder tone({made->format, 22050, 440});
    made->pcm = tone.decode_all();
    return made;
  }();
  return sound;
}

// Music files of this factory play the decoded tone through a cubic
// resampler.
const audio::DecoderFactory& decoded_tone_factory() {
  static const audio::DecoderFactory factory = [] {
    audio::DecoderFactory made;
    const auto build = [](std::string_view, const audio::AudioSettings&, bool,
                          const corvalen::lcf::LogSink&) -> std::unique_ptr<audio::Decoder> {
      return std::make_unique<audio::MemoryPcmDecoder>(decoded_tone());
    };
    made.register_kind(audio::AudioKind::Riff, {build, "wav", true});
    return made;
  }();
  return factory;
}

// A mixer at 48 kHz playing a 22050 Hz tone as music: cubic resampling.
std::unique_ptr<audio::Mixer> music_mixer(const audio::DecoderFactory& factory) {
  auto mixer = std::make_unique<audio::Mixer>(audio::AudioSettings{}, factory);
  mixer->output.rate = kOutputRate;
  mixer->play_bgm(corvalen::test::tone_file({{22050, 2, audio::SampleFormat::S16}, 0, 440}), "Theme", 100, 100, 0,
                  50);
  return mixer;
}

// One second of output in the host's blocks of 256 frames. The counter
// "x_realtime" is seconds of audio mixed per second.
void render_second(benchmark::State& state, audio::Mixer& mixer) {
  std::vector<float> block(audio::Mixer::kBlockFrames * 2);
  for (std::uint32_t done = 0; done < kOutputRate; done += audio::Mixer::kBlockFrames) {
    const std::size_t frames = std::min<std::size_t>(audio::Mixer::kBlockFrames, kOutputRate - done);
    mixer.render(std::span(block).first(frames * 2));
  }
  benchmark::DoNotOptimize(block.data());
  state.counters["x_realtime"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MixerRenderMusicSecond(benchmark::State& state) {
  const auto mixer = music_mixer(decoded_tone_factory());
  for (auto _ : state) render_second(state, *mixer);
}
BENCHMARK(BM_MixerRenderMusicSecond)->Unit(benchmark::kMicrosecond);

// The same with the tone synthesised while it plays (a sine per sample),
// for comparison with a decoder that does real work.
void BM_MixerRenderSynthesisedMusicSecond(benchmark::State& state) {
  const auto mixer = music_mixer(corvalen::test::tone_factory());
  for (auto _ : state) render_second(state, *mixer);
}
BENCHMARK(BM_MixerRenderSynthesisedMusicSecond)->Unit(benchmark::kMicrosecond);

// The music with all 32 sound slots playing a 44100 Hz sound effect
// (linear resampling), restarted before every second.
void BM_MixerRenderMusicAnd32SoundsSecond(benchmark::State& state) {
  const auto mixer = music_mixer(decoded_tone_factory());
  const auto sound = corvalen::test::tone_file({{44100, 2, audio::SampleFormat::S16}, 50000, 660});
  for (auto _ : state) {
    state.PauseTiming();
    for (auto& slot : mixer->sound_slots) slot.decoder.reset();
    for (std::size_t i = 0; i < audio::Mixer::kSoundSlots; ++i) mixer->play_se(sound, "Rain", 80, 100, 50);
    state.ResumeTiming();
    render_second(state, *mixer);
  }
}
BENCHMARK(BM_MixerRenderMusicAnd32SoundsSecond)->Unit(benchmark::kMicrosecond);

// The host's pull: one second through qmcorvalen_render_audio in calls of
// 1024 frames, the music started through the host audio service, so the
// figure adds the try-lock, the flags and the 16-bit conversion to the
// mixer's own.
void BM_HostRenderAudioMusicSecond(benchmark::State& state) {
  corvalen::ios::SharedAudio shared(audio::AudioSettings{}, kOutputRate, decoded_tone_factory());
  corvalen::ios::HostAudioService service(shared);
  service.play_bgm(corvalen::test::tone_file({{22050, 2, audio::SampleFormat::S16}, 0, 440}), "Theme", 100, 100, 0,
                   50);
  constexpr std::int32_t kCallFrames = 1024;
  std::vector<std::int16_t> out(kCallFrames * 2);
  for (auto _ : state) {
    for (std::uint32_t done = 0; done < kOutputRate; done += kCallFrames) {
      const auto frames = static_cast<std::int32_t>(std::min<std::uint32_t>(kCallFrames, kOutputRate - done));
      qmcorvalen_render_audio(&shared, out.data(), frames);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["x_realtime"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_HostRenderAudioMusicSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
