/*
 * Builds the map's whole sprite set for maps of different sizes and checks its placement, its wrap
 * copies and its drawing. The map size and scroll type must be set before the constructor runs,
 * since the tests read placement and shadow count straight after it. Later changes to the game,
 * such as a flash or boarding a vehicle, are followed by update() before they are checked.
 */
#include "scenes/spriteset_map/spriteset_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/state/game_state.hpp"

namespace corvalen::scenes {
namespace {

// Returns the game it was given, so the map can be sized within the constructor call.
runtime::GameState& sized_map(runtime::GameState& game, std::int32_t width, std::int32_t height,
                              std::int32_t scroll_type) {
  game.map.loaded_map.width = width;
  game.map.loaded_map.height = height;
  game.map.loaded_map.scroll_type = scroll_type;
  return game;
}

TEST(SpritesetMap, CentringAndWrapCopiesFollowTheMapSize) {
  struct Case {
    const char* what;
    std::int32_t width;
    std::int32_t scroll_type;
    std::int32_t maniac;
    std::int32_t offset_x;
    std::size_t shadows;
  };
  // Tiles are 16 pixels wide: 10 of them cover 160, which leaves (320 - 160) / 2 = 80 on the left.
  // A looping map of 20 tiles just fills the 320 pixels and gets three shadows, while 22 tiles,
  // 352 pixels, need one.
  const Case cases[] = {
      {"small map is centred", 10, 0, 0, 80, 1},
      {"no centring under the Maniac rules", 10, 0, 1, 0, 1},
      {"looping map as wide as the screen", 20, 2, 0, 0, 3},
      {"looping map wider than screen and margin", 22, 2, 0, 0, 1},
      {"zero width wraps only vertically", 0, 3, 0, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runtime::GameState game;
    game.game_config.maniac.value = c.maniac;
    SpritesetMap spriteset(sized_map(game, c.width, 15, c.scroll_type));
    EXPECT_EQ(spriteset.placement().offset_x, c.offset_x);
    EXPECT_EQ(spriteset.shadow_sprites().size(), c.shadows);
  }
}

TEST(SpritesetMap, EmptyMapDrawsBlackUnderTheFlash) {
  runtime::GameState game;
  SpritesetMap spriteset(sized_map(game, 20, 15, 0));
  // The frame starts neither black nor opaque, so the check proves that draw() filled every pixel.
  const auto frame = gfx::Bitmap::create_filled(320, 240, gfx::rgba(9, 9, 9, 0));
  spriteset.update(game);
  spriteset.draw(game, 160, *frame);
  EXPECT_TRUE(std::ranges::all_of(frame->pixels(), [](gfx::Pixel p) { return p == gfx::rgba(0, 0, 0, 255); }));

  game.screen.flash(31, 0, 0, 31, 10, false);
  spriteset.update(game);
  spriteset.draw(game, 160, *frame);
  EXPECT_GT(gfx::red(frame->pixel(100, 100)), 0u);
  EXPECT_EQ(gfx::green(frame->pixel(100, 100)), 0u);
}

TEST(SpritesetMap, AirshipShadowShowsOnlyWhileAboard) {
  runtime::GameState game;
  SpritesetMap spriteset(sized_map(game, 20, 15, 0));
  spriteset.update(game);
  EXPECT_FALSE(spriteset.shadow_sprites()[0].visible);
  game.map.player.vehicle = 3;
  spriteset.update(game);
  const auto& shadow = spriteset.shadow_sprites()[0];
  EXPECT_TRUE(shadow.visible);
  // The shadow's key is one less than the airship's own, which keeps the two next to each other in
  // the sort order.
  EXPECT_EQ(shadow.sort_key, character_sort_key(game.map.airship, current_map_view(game), 0, 0) - 1);
}

}  // namespace
}  // namespace corvalen::scenes
