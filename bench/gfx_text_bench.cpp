// Speed of drawing a message: four lines of 24 characters in System
// colours with the built-in font into a message window's contents (304 x
// 64), against memcpy of the same window's bytes (and, as every drawing
// benchmark, of a whole frame).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/text/font.hpp"
#include "gfx/text/text_draw.hpp"
#include "support/memcpy_ratio.hpp"

namespace {

using namespace corvalen::gfx;

constexpr std::uint32_t kContentsWidth = 304;
constexpr std::uint32_t kContentsHeight = 64;
constexpr std::size_t kWindowBytes = std::size_t{kContentsWidth} * kContentsHeight * 4;

const std::array<std::string, 4> kLines = {
    "Welcome to Corvalen town",
    "The inn is to the north,",
    "and the shop lies south.",
    "Rest well, brave hero!!!",
};

void BM_MessageFourLines(benchmark::State& state) {
  const auto font = Font::builtin(0, false, 12);
  const auto exfont = Font::exfont(builtin_exfont());
  const auto system = builtin_system_graphic();
  auto contents = Bitmap::create(kContentsWidth, kContentsHeight, true);
  for (auto _ : state) {
    for (std::size_t line = 0; line < kLines.size(); ++line) {
      draw_text(*contents, 0, static_cast<std::int32_t>(line) * 16, {*font, *exfont, *system, 0, 0}, kLines[line]);
    }
    benchmark::DoNotOptimize(contents->pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 4 * 24);
}

// The floor for the message: copying the window's contents once.
void BM_MemcpyMessageWindow(benchmark::State& state) {
  std::vector<unsigned char> from(kWindowBytes, 0x5a);
  std::vector<unsigned char> to(kWindowBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kWindowBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kWindowBytes));
}

BENCHMARK(BM_MessageFourLines);
BENCHMARK(BM_MemcpyMessageWindow);

}  // namespace
