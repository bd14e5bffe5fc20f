// Typing one four-line page of the message box in instant mode (fast
// forward held in a test play), layout included: from taking the message
// to the page waiting for its key.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/state/game_state.hpp"
#include "scenes/windows/message.hpp"

namespace {

namespace scenes = corvalen::scenes;
namespace runtime = corvalen::runtime;

void BM_MessageInstantPage(benchmark::State& state) {
  runtime::GameState game;
  game.in_battle = true;  // shown at once, no opening animation
  game.test_play = true;
  game.input.held[runtime::InputState::index(runtime::InputButton::SHIFT)] = 1;
  scenes::MessageWindow window = scenes::MessageWindow::make(game, 0, 160, 320, 80);
  runtime::MessageContent content;
  content.lines = std::vector<std::string>{"The old bridge creaks under every step you take.",
                                           "Somewhere below, the river is loud with snow melt.",
                                           "\\C[2]Careful\\C[0] - the planks are rotten here.",
                                           "Will you cross it anyway, or turn back now?"};
  for (auto _ : state) {
    // As the end of the previous page left it: its 2-frame wait is over.
    window.wait_frames = 0;
    window.layout_page(game, content);
    window.update(game);
    if (!window.pause) std::abort();
    benchmark::DoNotOptimize(window.dialogue_run.text.data());
  }
}
BENCHMARK(BM_MessageInstantPage)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
