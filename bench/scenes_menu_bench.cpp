// One frame of the main menu over the demo game: the menu's update with
// the cursor moving every frame and its draw into a 320 x 240 frame; and
// one frame of Alex's equipment while an item is being chosen, the cursor
// moving between the swords every frame (the preview's copy of the actor,
// its four parameters and the status window redrawn). Each iteration is
// one frame, and the median is printed as a ratio to memcpy of one frame.
// The target: under 0.2 ms a frame in Release. The demo is booted headless
// onto its first map, past the autorun's gifts.
//
// And 600 frames of the demo's shop in its buy list with four members,
// update and draw, without input, after the opening frame: the party
// window redraws its four walking sprites every 15 frames. It prints the
// mean frame and the slowest ("slowest_us"); the target: the slowest
// under 0.3 ms in Release.
//
// And the shop opened over the map and closed again, one of each an
// iteration: its windows are built and drawn, and the fades in and out
// start from snapshots of the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "player/placeholder_scene.hpp"
#include "player/scene_stack.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/scene_factory.hpp"
#include "support/memcpy_ratio.hpp"
#include "support/player/player_harness.hpp"

namespace {

using namespace corvalen;
using runtime::InputButton;

// The map's fade-in and the autorun.
constexpr std::uint64_t kWarmUpFrames = 30;
constexpr std::int64_t kFrames = 1000;
constexpr std::int64_t kShopFrames = 600;

std::unique_ptr<test::PlayerHarness> demo_on_its_first_map() {
  const std::string demo = std::string(CORVALEN_TEST_DATA_DIR) + "/games/demo-lcf";
  auto harness = std::make_unique<test::PlayerHarness>(std::vector<std::string>{"--seed", "1", "--start-map-id", "1"},
                                                       demo);
  harness->step_frames(kWarmUpFrames);
  return harness;
}

// Only the button pressed this frame.
void press(runtime::InputState& input, InputButton button) {
  input.triggered.fill(0);
  input.repeated.fill(0);
  const std::size_t i = runtime::InputState::index(button);
  input.triggered[i] = input.repeated[i] = 1;
}

void BM_MainMenuFrame(benchmark::State& state) {
  const auto harness = demo_on_its_first_map();
  runtime::GameState& game = harness->game();
  auto menu = scenes::create_scene(runtime::scene_requests::Menu{});
  menu->start(game);
  const auto frame = gfx::Bitmap::create_filled(bench::kFrameWidth, bench::kFrameHeight, 0);
  for (auto _ : state) {
    press(game.input, InputButton::DOWN);
    benchmark::DoNotOptimize(menu->update(game));
    menu->draw(game, *frame);
    benchmark::DoNotOptimize(frame->pixels().data());
  }
}
BENCHMARK(BM_MainMenuFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_EquipChoosingFrame(benchmark::State& state) {
  const auto harness = demo_on_its_first_map();
  runtime::GameState& game = harness->game();
  auto equip = scenes::create_scene(runtime::scene_requests::Equip{});
  equip->start(game);
  // The weapon slot's list: the Bronze Sword, the Iron Sword, the empty entry.
  press(game.input, InputButton::DECISION);
  equip->update(game);
  const auto frame = gfx::Bitmap::create_filled(bench::kFrameWidth, bench::kFrameHeight, 0);
  bool right = true;
  for (auto _ : state) {
    press(game.input, right ? InputButton::RIGHT : InputButton::LEFT);
    right = !right;
    benchmark::DoNotOptimize(equip->update(game));
    equip->draw(game, *frame);
    benchmark::DoNotOptimize(frame->pixels().data());
  }
}
BENCHMARK(BM_EquipChoosingFrame)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

void BM_ShopBuyListFrame(benchmark::State& state) {
  const auto harness = demo_on_its_first_map();
  runtime::GameState& game = harness->game();
  // Cara and Dane join: four sprites.
  for (const std::int32_t id : {3, 4}) runtime::add_party_actor(game.party, id, game.actors);
  auto shop = scenes::create_scene(runtime::scene_requests::Shop{.item_ids = {1, 2, 3, 4}, .can_buy = true});
  shop->start(game);
  const auto frame = gfx::Bitmap::create_filled(bench::kFrameWidth, bench::kFrameHeight, 0);
  game.input.triggered.fill(0);
  game.input.repeated.fill(0);
  // The opening frame builds the windows' skins: not a frame of the list.
  shop->update(game);
  shop->draw(game, *frame);
  double slowest = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(shop->update(game));
    shop->draw(game, *frame);
    benchmark::DoNotOptimize(frame->pixels().data());
    slowest = std::max(slowest, std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["slowest_us"] = slowest;
}
BENCHMARK(BM_ShopBuyListFrame)->Iterations(kShopFrames)->Unit(benchmark::kMicrosecond);

void BM_OpenAndCloseShop(benchmark::State& state) {
  const auto harness = demo_on_its_first_map();
  runtime::GameState& game = harness->game();
  player::SceneStack stack;
  stack.push(game, std::make_unique<player::PlaceholderScene>());
  const runtime::SceneRequest shop = runtime::scene_requests::Shop{.item_ids = {1, 2, 3, 4}, .can_buy = true};
  for (auto _ : state) {
    benchmark::DoNotOptimize(stack.apply(game, runtime::scene_actions::Push{shop}));
    benchmark::DoNotOptimize(stack.apply(game, runtime::scene_actions::Pop{}));
  }
}
BENCHMARK(BM_OpenAndCloseShop)->Unit(benchmark::kMicrosecond);

}  // namespace
