// Speed of the plain blit on one whole 320 x 240 frame, against memcpy of
// the same bytes: the whole-row copy of an opaque source, the alpha-test
// copy of a two-level source, and per-pixel composition of a sprite-like
// source (runs of alpha 0 and 255 with soft edges) onto an opaque screen.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "gfx/bitmap/bitmap.hpp"
#include "support/memcpy_ratio.hpp"

namespace {

using corvalen::bench::kFrameHeight;
using corvalen::bench::kFrameWidth;
using namespace corvalen::gfx;

constexpr auto kWidth = static_cast<std::uint32_t>(kFrameWidth);
constexpr auto kHeight = static_cast<std::uint32_t>(kFrameHeight);

// Rows of runs of transparent and opaque pixels, 4 to 40 long; with soft
// edges, the two pixels on either side of each change take alpha 96 and 192.
std::shared_ptr<Bitmap> sprite_like(bool soft_edges) {
  auto bitmap = Bitmap::create(kWidth, kHeight, true);
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> run_length(4, 40);
  std::uniform_int_distribution<std::uint32_t> colour(0, 0xffffff);
  for (std::uint32_t y = 0; y < kHeight; ++y) {
    auto row = bitmap->row(y);
    bool opaque = (y & 1) != 0;
    for (std::uint32_t x = 0; x < kWidth;) {
      const auto end = std::min<std::uint32_t>(kWidth, x + static_cast<std::uint32_t>(run_length(random)));
      for (; x < end; ++x) row[x] = opaque ? 0xff000000u | colour(random) : 0;
      opaque = !opaque;
      if (soft_edges && x >= 1 && x < kWidth) {
        row[x - 1] = with_alpha(row[x - 1] | 0x404040, opaque ? 96 : 192);
        row[x] = with_alpha(0x808080, opaque ? 192 : 96);
      }
    }
  }
  bitmap->analyze(kAnalyzeAlpha);
  return bitmap;
}

std::shared_ptr<Bitmap> opaque_noise() {
  auto bitmap = Bitmap::create(kWidth, kHeight, false);
  std::mt19937 random(99);
  for (Pixel& p : bitmap->pixels()) p = 0xff000000u | (random() & 0xffffff);
  return bitmap;
}

void blit_frame(benchmark::State& state, const Bitmap& source, AlphaClass expected) {
  if (source.alpha_class() != expected) state.SkipWithError("the source has another alpha class");
  const auto screen = opaque_noise();
  for (auto _ : state) {
    screen->blit(0, 0, source, {0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight)},
                 kFullOpacity, BlitMode::Normal);
    benchmark::DoNotOptimize(screen->pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_BlitNormalOpaque(benchmark::State& state) { blit_frame(state, *opaque_noise(), AlphaClass::Opaque); }
void BM_BlitTwoLevelAlphaTest(benchmark::State& state) {
  blit_frame(state, *sprite_like(false), AlphaClass::TwoLevel);
}
void BM_BlitMixedSpriteLike(benchmark::State& state) { blit_frame(state, *sprite_like(true), AlphaClass::Mixed); }

BENCHMARK(BM_BlitNormalOpaque);
BENCHMARK(BM_BlitTwoLevelAlphaTest);
BENCHMARK(BM_BlitMixedSpriteLike);

}  // namespace
