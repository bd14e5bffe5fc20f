// The map view's layer order in one picture: the panorama through holes in
// the ground, a roof below the characters and trees above them, the hero
// over an event on the layer below it and under one on the layer above,
// a picture between the trees and the characters above the hero, a map
// battle animation over an event, and timer 0 at the top left.
#include <gtest/gtest.h>

#include "gfx/bitmap/bitmap.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/screen/game_screen.hpp"
#include "scenes/spriteset_map/spriteset_map.hpp"
#include "support/base/golden.hpp"
#include "support/map/map_view_game.hpp"

namespace corvalen::scenes {
namespace {

using test::MapViewGame;

TEST(MapViewGolden, LayerOrder) {
  MapViewGame fixture;
  const runtime::GameParts& game = fixture.game;
  game.map.loaded_map.parallax_flag = true;
  game.map.loaded_map.parallax_name = "Flat";
  for (std::int32_t y = 0; y < test::kMapViewHeight; ++y) {
    fixture.set_lower(0, y, test::kHoleTile);
    fixture.set_lower(1, y, test::kHoleTile);
  }
  fixture.set_upper(10, 7, test::kRoofTile);
  fixture.set_upper(9, 8, test::kTreeTile);
  fixture.set_upper(12, 9, test::kTreeTile);

  game.map.player.position_x = 8;
  game.map.player.position_y = 7;
  fixture.add_event(7, 6, 2, 2);   // above the hero, overlapping its head
  fixture.add_event(9, 8, 0, 0);   // below the hero, under a tree and the hero's feet
  fixture.add_event(12, 8, 3, 2);  // above the hero, over the picture
  const std::int32_t target = fixture.add_event(14, 3, 5, 1).event_id;
  // Band 0x33: above the trees, below the characters above the hero.
  fixture.show_picture(1, "Square", 184, 136, 5);
  game.screen.show_battle_animation(1, target, false);
  game.party.timer1_visible = true;
  game.party.timer1_frames = 5999;

  SpritesetMap spriteset(game);
  spriteset.update(game);
  const auto frame = gfx::Bitmap::create(320, 240, false);
  spriteset.draw(game, 160, *frame);
  EXPECT_TRUE(test::matches_golden_image("scenes", "MapViewLayerOrder", frame->width(), frame->height(),
                                         frame->pixels()));
}

}  // namespace
}  // namespace corvalen::scenes
