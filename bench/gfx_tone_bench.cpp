// Speed of toning one whole 320 x 240 frame in place, as the screen tone
// does every frame, against memcpy of the same bytes: with the channel
// tables only, and with the saturation step as well.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "gfx/effects/tone.hpp"
#include "support/memcpy_ratio.hpp"

namespace {

using corvalen::bench::kFrameHeight;
using corvalen::bench::kFrameWidth;
using namespace corvalen::gfx;

constexpr auto kWidth = static_cast<std::int32_t>(kFrameWidth);
constexpr auto kHeight = static_cast<std::int32_t>(kFrameHeight);

void tone_frame(benchmark::State& state, const Tone& tone) {
  auto frame = Bitmap::create(kWidth, kHeight, false);
  std::mt19937 random(7);
  for (Pixel& p : frame->pixels()) p = 0xff000000u | (random() & 0xffffff);
  for (auto _ : state) {
    apply_tone(*frame, 0, 0, nullptr, {0, 0, kWidth, kHeight}, tone, kFullOpacity);
    benchmark::DoNotOptimize(frame->pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

// A dusk tint: every channel through its table, each pass moving the frame
// a little further.
void BM_ToneFrameTablesOnly(benchmark::State& state) { tone_frame(state, {100, 110, 150, 128}); }
void BM_ToneFrameWithGray(benchmark::State& state) { tone_frame(state, {100, 110, 150, 90}); }

BENCHMARK(BM_ToneFrameTablesOnly);
BENCHMARK(BM_ToneFrameWithGray);

}  // namespace
