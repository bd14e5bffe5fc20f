// One frame of the map view: the renderer's update and draw over a 20x15
// map with 20 events, 3 pictures and rain, every image (chipset, charset,
// panorama, pictures) a real file of the game folder made in code.
#include <benchmark/benchmark.h>

#include "gfx/bitmap/bitmap.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/screen/game_screen.hpp"
#include "scenes/spriteset_map/spriteset_map.hpp"
#include "support/map/map_view_game.hpp"

namespace {

using corvalen::test::MapViewGame;

void fill_map(MapViewGame& fixture) {
  auto& game = fixture.game;
  game.map.loaded_map.parallax_flag = true;
  game.map.loaded_map.parallax_name = "Flat";
  for (std::int32_t y = 0; y < corvalen::test::kMapViewHeight; ++y) {
    fixture.set_lower(0, y, corvalen::test::kHoleTile);
    for (std::int32_t x = 2; x < corvalen::test::kMapViewWidth; x += 3)
      fixture.set_upper(x, y, y % 2 == 0 ? corvalen::test::kRoofTile : corvalen::test::kTreeTile);
  }
  for (std::int32_t i = 0; i < 20; ++i) fixture.add_event(i, i % 15, i % 8, i % 3);
  game.map.player.position_x = 10;
  game.map.player.position_y = 7;
  for (std::int32_t id = 1; id <= 3; ++id) fixture.show_picture(id, "Square", 60.0 * id, 40.0 * id, id * 2);
  game.screen.set_weather(1, 2, game.rng);
}

void BM_SpritesetMapFrame(benchmark::State& state) {
  MapViewGame fixture;
  fill_map(fixture);
  auto& game = fixture.game;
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
