// Speed of one tile layer over a 320 x 240 frame at an odd scroll offset,
// against memcpy of the same bytes: the lower layer of the busy map (lower
// tiles, water, autotiles and animated tiles, all opaque) over an opaque
// screen, and an upper layer whose every cell is a two-level tile; and one
// whole busy-map frame composed from scratch.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "gfx/tilemap/tilemap.hpp"
#include "support/gfx/busy_map_scene.hpp"
#include "support/gfx/coded_chipset.hpp"
#include "support/memcpy_ratio.hpp"

namespace {

using namespace corvalen::gfx;
using corvalen::test::kScreenHeight;
using corvalen::test::kScreenWidth;

void draw_layer(benchmark::State& state, Tilemap& map, std::int32_t flag) {
  auto frame = Bitmap::create(kScreenWidth, kScreenHeight, false);
  std::uint32_t counter = 0;
  for (auto _ : state) {
    map.draw_layer(*frame, flag, counter++);
    benchmark::DoNotOptimize(frame->pixels().data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kScreenWidth * kScreenHeight * 4);
}

void BM_TilemapLowerLayerOverOpaqueScreen(benchmark::State& state) {
  const auto scene = corvalen::test::build_busy_map_scene(1);
  draw_layer(state, scene->lower, kLowerBelow);
}

void BM_TilemapUpperLayerOfTwoLevelTiles(benchmark::State& state) {
  Tilemap map(1);
  map.set_chipset(corvalen::test::coded_chipset(corvalen::test::UpperTiles::TwoLevel));
  map.width = corvalen::test::kBusyMapWidth;
  map.height = corvalen::test::kBusyMapHeight;
  map.scroll_x = 83;
  map.scroll_y = 57;
  std::mt19937 random(5);
  std::vector<std::int16_t> ids(static_cast<std::size_t>(map.width * map.height));
  for (auto& id : ids) id = static_cast<std::int16_t>(10000 + random() % 144);
  map.set_map_data(std::move(ids));
  draw_layer(state, map, kUpperBelow);
}

// Every layer of the frame is drawn again each time; only what the engine
// keeps between frames (atlases, toned copies, window pieces, the
// rendered frame-rate text) is reused.
void BM_BusyMapFrame(benchmark::State& state) {
  const auto scene = corvalen::test::build_busy_map_scene(1);
  for (auto _ : state) {
    corvalen::test::draw_busy_map_scene(*scene);
    benchmark::DoNotOptimize(scene->context.frame.pixels().data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_TilemapLowerLayerOverOpaqueScreen);
BENCHMARK(BM_TilemapUpperLayerOfTwoLevelTiles);
BENCHMARK(BM_BusyMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
