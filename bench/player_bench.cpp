// The frame loop's own cost: Player::update with presentation over a
// stack whose top scene updates and draws nothing, 1,000 frames on the
// fixed clock each run. The target: under 0.1 ms a frame in Release; the
// "frame" counter is the time of one frame.
//
// A whole map frame of the demo game: booted headless from its folder
// into a new game, past the fade-in and the sign's autorun, then 600 map
// frames (update and render) with the picture up and the parallel event
// moving it. The target: at most 0.5 ms a map frame in Release.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/state/game_state.hpp"
#include "support/player/player_harness.hpp"

namespace {

using namespace corvalen;

constexpr std::int64_t kFrames = 1000;

class IdleScene final : public scenes::Scene {
 public:
  runtime::SceneType scene_type() const override { return runtime::SceneType::Map; }
  void start(const runtime::GameParts&) override {}
  runtime::SceneAction update(const runtime::GameParts&) override { return runtime::scene_actions::None{}; }
  void draw(const runtime::GameParts&, gfx::Bitmap&) override {}
  // No fades: every measured frame runs the whole loop.
  void transition_in(const runtime::GameParts&, runtime::SceneType) override {}
  void transition_out(const runtime::GameParts&, runtime::SceneType) override {}
};

void BM_PlayerUpdate(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    test::PlayerHarness harness({"--seed", "1"}, std::make_unique<IdleScene>());
    state.ResumeTiming();
    for (std::int64_t frame = 0; frame < kFrames; ++frame) benchmark::DoNotOptimize(harness.step());
  }
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kFrames),
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerUpdate)->Unit(benchmark::kMillisecond);

constexpr std::int64_t kMapFrames = 600;
// The map's fade-in and the autorun that shows the sign.
constexpr std::uint64_t kWarmUpFrames = 30;

void BM_DemoMapFrame(benchmark::State& state) {
  const std::string demo = std::string(CORVALEN_TEST_DATA_DIR) + "/games/demo-lcf";
  for (auto _ : state) {
    state.PauseTiming();
    test::PlayerHarness harness({"--seed", "1", "--start-map-id", "1"}, demo);
    harness.step_frames(kWarmUpFrames);
    state.ResumeTiming();
    for (std::int64_t frame = 0; frame < kMapFrames; ++frame) benchmark::DoNotOptimize(harness.step());
  }
  state.counters["map frame"] = benchmark::Counter(static_cast<double>(state.iterations() * kMapFrames),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DemoMapFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
