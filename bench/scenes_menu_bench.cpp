// One frame of the main menu over the demo game: the menu's update with
// the cursor moving every frame and its draw into a 320 x 240 frame; each
// iteration is one frame, and the median is printed as a ratio to memcpy
// of one frame. The target: under 0.2 ms a frame in Release. The demo is
// booted headless onto its first map, past the autorun's gifts.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "gfx/bitmap/bitmap.hpp"
#include "scenes/scene_factory.hpp"
#include "support/memcpy_ratio.hpp"
#include "support/player/player_harness.hpp"

namespace {

using namespace corvalen;
using runtime::InputButton;

// The map's fade-in and the autorun.
constexpr std::uint64_t kWarmUpFrames = 30;
constexpr std::int64_t kFrames = 1000;

void BM_MainMenuFrame(benchmark::State& state) {
  const std::string demo = std::string(CORVALEN_TEST_DATA_DIR) + "/games/demo-lcf";
  test::PlayerHarness harness({"--seed", "1", "--start-map-id", "1"}, demo);
  harness.step_frames(kWarmUpFrames);
  runtime::GameState& game = harness.game();
  auto menu = scenes::create_scene(runtime::scene_requests::Menu{});
  menu->start(game);
  const auto frame = gfx::Bitmap::create_filled(bench::kFrameWidth, bench::kFrameHeight, 0);
  runtime::InputState& input = game.input;
  const std::size_t down = runtime::InputState::index(InputButton::DOWN);
  for (auto _ : state) {
    input.triggered[down] = input.repeated[down] = 1;
    benchmark::DoNotOptimize(menu->update(game));
    menu->draw(game, *frame);
    benchmark::DoNotOptimize(frame->pixels().data());
  }
}
BENCHMARK(BM_MainMenuFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
