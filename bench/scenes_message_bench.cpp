// Typing one four-line page of the message box in instant mode (fast
// forward held in a test play), layout included: from taking the message
// to the page waiting for its key.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/context/graphics_context.hpp"
#include "scenes/game_view.hpp"
#include "scenes/windows/message.hpp"

namespace {

namespace scenes = corvalen::scenes;
namespace runtime = corvalen::runtime;

void BM_MessageInstantPage(benchmark::State& state) {
  corvalen::gfx::GraphicsContext graphics(320, 240);
  const corvalen::vfs::GameFileSystem files;
  const corvalen::lcf::Database database;
  corvalen::lcf::SaveSystem save_system;
  runtime::InputState input;
  runtime::GameMessage mailbox;
  runtime::GameVariables variables;
  const runtime::GameConfig config;
  scenes::GameFields fields;
  fields.battle_active = true;  // shown at once, no opening animation
  fields.test_play = true;
  input.held[runtime::InputState::index(runtime::InputButton::SHIFT)] = 1;
  scenes::GameView game{graphics, files, database, save_system, input, mailbox, variables, config, fields};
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
