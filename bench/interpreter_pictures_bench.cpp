// The picture pixel operations of the game-state bridge over a whole
// 320 x 240 picture: variables written into the pixels (EditPicture) and
// pixels copied into variables (GetPictureInfo). Target: under 2 ms each.
// And one interpreter update of 200 MovePicture commands through the
// bridge. Target: under 0.5 ms. And Maniac_GetGameInfo copying the whole
// 320 x 240 screen into variables. Target: under 2 ms.
#include <benchmark/benchmark.h>

#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/image/image_cache.hpp"
#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/map/event_command.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game.hpp"

namespace {

using namespace corvalen;

constexpr std::uint32_t kWidth = 320;
constexpr std::uint32_t kHeight = 240;
constexpr interpreter::CellRect kWholePicture{0, 0, kWidth, kHeight};

// The small game with picture 1 showing a 320 x 240 image held only by the
// image cache, and one variable per pixel holding a half-transparent colour.
std::unique_ptr<runtime::GameState> picture_state() {
  auto state = std::make_unique<runtime::GameState>();
  if (!test::install_state_game(*state)) return nullptr;
  auto image = gfx::Bitmap::create(kWidth, kHeight, true);
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) image->set_pixel(x, y, gfx::rgba(x % 256, y, 7, 200));
  state->graphics.image_cache.store("bench", true, image);
  state->variables.reset({INT32_MIN, INT32_MAX});
  for (std::int32_t id = 1; id <= static_cast<std::int32_t>(kWidth * kHeight); ++id)
    state->variables.set(id, static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(id)));
  interpreter::GameStateBridge bridge(*state);
  if (bridge.show_picture(1, {.name = "bench", .use_transparent_color = true})) return nullptr;
  return state;
}

void BM_EditPicture(benchmark::State& bench) {
  const auto state = picture_state();
  if (!state) return bench.SkipWithError("the game did not start");
  interpreter::GameStateBridge bridge(*state);
  for (auto _ : bench) benchmark::DoNotOptimize(bridge.edit_picture(1, kWholePicture, 1, false, false));
}
BENCHMARK(BM_EditPicture)->Unit(benchmark::kMillisecond);

void BM_StorePictureInfo(benchmark::State& bench) {
  const auto state = picture_state();
  if (!state) return bench.SkipWithError("the game did not start");
  interpreter::GameStateBridge bridge(*state);
  for (auto _ : bench) benchmark::DoNotOptimize(bridge.store_picture_info(1, kWholePicture, 1, false, false));
}
BENCHMARK(BM_StorePictureInfo)->Unit(benchmark::kMillisecond);

constexpr std::int32_t kMovedPictures = 200;

// MovePicture of picture `id` to a place of its own over half a second,
// magnified, half transparent and tinted, without waiting.
lcf::EventCommand move_picture(std::int32_t id) {
  return {static_cast<std::int32_t>(interpreter::CommandKind::MovePicture),
          0,
          {},
          {id, 0, id, 2 * id, 0, 150, 50, 0, 80, 100, 120, 100, 0, 0, 5, 0}};
}

void BM_MovePictureUpdate(benchmark::State& bench) {
  auto state = std::make_unique<runtime::GameState>();
  if (!test::install_state_game(*state)) return bench.SkipWithError("the game did not start");
  state->graphics.image_cache.store("bench", true, gfx::Bitmap::create(32, 32, true));
  interpreter::GameStateBridge bridge(*state);
  std::vector<lcf::EventCommand> commands;
  for (std::int32_t id = 1; id <= kMovedPictures; ++id) {
    if (bridge.show_picture(id, {.name = "bench", .use_transparent_color = true})) {
      return bench.SkipWithError("showing a picture asked to wait");
    }
    commands.push_back(move_picture(id));
  }
  const interpreter::CommandList list = std::make_shared<const lcf::EventCommandList>(std::move(commands));
  interpreter::Interpreter runner(true);
  for (auto _ : bench) {
    (void)runner.push_frame(bridge, interpreter::triggers::kAutorun, interpreter::FrameKind::MapEvent, list, 0, 0);
    runner.update(bridge, interpreter::null_battle_bridge(), true);
    benchmark::DoNotOptimize(runner.commands_this_update);
  }
  if (!runner.idle()) bench.SkipWithError("the commands did not all run");
}
BENCHMARK(BM_MovePictureUpdate)->Unit(benchmark::kMillisecond);

void BM_GetGameInfoScreenPixels(benchmark::State& bench) {
  const auto state = picture_state();
  if (!state) return bench.SkipWithError("the game did not start");
  state->game_config.maniac.value = 1;
  interpreter::GameStateBridge bridge(*state);
  const lcf::EventCommand copy{static_cast<std::int32_t>(interpreter::CommandKind::Maniac_GetGameInfo),
                               0,
                               {},
                               {0, 3, 0, 0, 0, static_cast<std::int32_t>(kWidth), static_cast<std::int32_t>(kHeight), 1}};
  interpreter::Interpreter runner(true);
  for (auto _ : bench) {
    runner.commands_this_update = 0;
    benchmark::DoNotOptimize(runner.execute_command(copy, bridge, interpreter::null_battle_bridge()));
  }
  if (state->variables.get(1) == 0) bench.SkipWithError("the screen was not copied");
}
BENCHMARK(BM_GetGameInfoScreenPixels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
