// One frame of the map view: the renderer's update and draw over a 20x15
// map with 20 events, 3 pictures and rain.
#include <benchmark/benchmark.h>

#include "gfx/bitmap/bitmap.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/spriteset_map/spriteset_map.hpp"

namespace {

using corvalen::runtime::GameEvent;
using corvalen::runtime::GameState;

void fill_map(GameState& game) {
  game.map.loaded_map.width = 20;
  game.map.loaded_map.height = 15;
  for (std::int32_t i = 0; i < 20; ++i) {
    GameEvent event;
    event.event_id = i + 1;
    event.character.position_x = i;
    event.character.position_y = i % 15;
    event.character.sprite_id = 1 + i % 5;
    event.character.layer = i % 3;
    game.map.events.push_back(event);
  }
  for (std::int32_t id = 1; id <= 3; ++id) {
    auto* picture = game.pictures.get_picture(id, game.log);
    picture->name = "Picture";
    picture->map_layer = id * 2;
  }
  game.screen.set_weather(1, 2, game.rng);
}

void BM_SpritesetMapFrame(benchmark::State& state) {
  GameState game;
  fill_map(game);
  corvalen::scenes::SpritesetMap spriteset(game);
  const auto frame = corvalen::gfx::Bitmap::create_filled(320, 240, 0);
  for (auto _ : state) {
    game.screen.update_weather(game.rng);
    spriteset.update(game);
    spriteset.draw(game, 160, *frame);
    benchmark::DoNotOptimize(frame->pixels().data());
  }
}
BENCHMARK(BM_SpritesetMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
