// The renderer's draw order and placement proved by pixels, over the game
// of flat-colour images: list order among equal keys, picture bands, wrap
// copies, charset cells and map battle animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "gfx/bitmap/bitmap.hpp"
#include "lcf/database/database.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/screen/game_screen.hpp"
#include "scenes/spriteset_map/spriteset_map.hpp"
#include "support/map/map_view_game.hpp"

namespace corvalen::scenes {
namespace {

using test::charset_colour;
using test::MapViewGame;

// One update and one draw of a new renderer.
std::shared_ptr<gfx::Bitmap> render(const runtime::GameParts& game) {
  SpritesetMap spriteset(game);
  spriteset.update(game);
  auto frame = gfx::Bitmap::create(320, 240, false);
  spriteset.draw(game, 160, *frame);
  return frame;
}

// The middle of a character's figure on cell (x, y), which spans 24 x 32
// pixels up from the cell's bottom.
std::int32_t figure_x(std::int32_t cell_x) { return cell_x * 16 + 8; }
std::int32_t figure_y(std::int32_t cell_y) { return cell_y * 16; }

// The player's cell of block 1: middle frame, facing 2.
const gfx::Pixel kPlayerColour = charset_colour(1, 1, 2);

TEST(MapViewPixels, EqualKeysKeepListOrderWithThePlayerLast) {
  MapViewGame fixture;
  const runtime::GameParts& game = fixture.game;
  game.map.player.position_x = 5;
  game.map.player.position_y = 5;
  fixture.add_event(5, 5, 0, 1);
  fixture.add_event(5, 5, 2, 1);
  EXPECT_EQ(render(game)->pixel(figure_x(5), figure_y(5)), kPlayerColour);
  game.map.player.sprite_hidden = true;
  EXPECT_EQ(render(game)->pixel(figure_x(5), figure_y(5)), charset_colour(2, 1, 2));
  // A layer below the hero sorts first whatever the list says.
  game.map.events[1].character.layer = 0;
  EXPECT_EQ(render(game)->pixel(figure_x(5), figure_y(5)), charset_colour(0, 1, 2));
}

TEST(MapViewPixels, PicturesLandInTheirBands) {
  MapViewGame fixture;
  const runtime::GameParts& game = fixture.game;
  fixture.write_flat_image("Picture", "Blue", 32, 32, gfx::rgba(0, 0, 255, 255));
  fixture.show_picture(1, "Square", 40, 40, 1);   // under the ground
  fixture.show_picture(2, "Square", 100, 40, 0);  // not on the map at all
  // Above the flash, on one layer, picture 3 below picture 4.
  for (auto& picture : {&fixture.show_picture(4, "Square", 160, 40, 7), &fixture.show_picture(3, "Blue", 180, 40, 7)})
    picture->flags[static_cast<std::size_t>(lcf::SavePictureFlag::affected_by_flash)] = false;
  game.screen.flash(31, 31, 31, 31, 10, false);
  game.screen.tone = {0, 100, 100, 100};
  const auto frame = render(game);
  const gfx::Pixel ground = frame->pixel(100, 200);
  EXPECT_NE(ground, test::kGroundColour);  // toned and flashed
  EXPECT_EQ(frame->pixel(40, 40), ground);
  EXPECT_EQ(frame->pixel(100, 40), ground);
  EXPECT_EQ(frame->pixel(170, 40), test::kPictureColour);  // untoned, unflashed, id 4 over id 3
  EXPECT_EQ(frame->pixel(190, 40), gfx::rgba(0, 0, 255, 255));
}

TEST(MapViewPixels, CharactersOfALoopingMapShowAtBothEdges) {
  for (const std::int32_t scroll_type : {0, 2}) {
    SCOPED_TRACE(scroll_type);
    MapViewGame fixture;
    const runtime::GameParts& game = fixture.game;
    game.map.loaded_map.scroll_type = scroll_type;
    game.map.player.position_x = 0;
    game.map.player.position_y = 5;
    const auto frame = render(game);
    EXPECT_EQ(frame->pixel(figure_x(0), figure_y(5)), kPlayerColour);
    // The figure reaches 4 pixels past its cell: the copy one map width
    // to the right shows them at the right edge.
    EXPECT_EQ(frame->pixel(318, figure_y(5)) == kPlayerColour, scroll_type == 2);
  }
}

TEST(MapViewPixels, CharsetCellsBySpriteIndexFrameAndFacing) {
  MapViewGame fixture;
  const runtime::GameParts& game = fixture.game;
  runtime::GameCharacter& event = fixture.add_event(5, 5, 5, 1).character;
  event.anim_frame = 3;  // past the last frame: the middle one
  event.facing = 0;
  EXPECT_EQ(render(game)->pixel(figure_x(5), figure_y(5)), charset_colour(5, 1, 0));
  event.anim_frame = 2;
  event.facing = 3;
  EXPECT_EQ(render(game)->pixel(figure_x(5), figure_y(5)), charset_colour(5, 2, 3));
}

TEST(MapViewPixels, TransparencySevenStillDrawsFaintly) {
  MapViewGame fixture;
  const runtime::GameParts& game = fixture.game;
  runtime::GameCharacter& event = fixture.add_event(5, 5, 6, 1).character;
  event.transparency = 7;
  const gfx::Pixel faint = render(game)->pixel(figure_x(5), figure_y(5));
  EXPECT_NE(faint, test::kGroundColour);
  EXPECT_NEAR(gfx::red(faint), gfx::red(test::kGroundColour) + (220 - 60) * 31 / 255, 2);
  event.transparency = 8;
  EXPECT_EQ(render(game)->pixel(figure_x(5), figure_y(5)), test::kGroundColour);
}

TEST(MapViewPixels, MapBattleAnimationsAtTheirAnchor) {
  struct Case {
    const char* what;
    std::int32_t animation;
    std::int32_t target;
    std::int32_t x;
    std::int32_t y;
    gfx::Pixel colour;
  };
  // Cell 0 is a square of a third of the cell, centred on the anchor.
  const Case cases[] = {
      {"the player's feet", 1, 10001, 88, 96, test::kAnimationColour},
      {"no event 0: the screen centre", 1, 10005, 160, 120, test::kAnimationColour},
      {"an event by id", 1, 1, 168, 64, test::kAnimationColour},
      // 128-pixel cells from "Battle2": the square reaches 21 pixels left
      // and up of the anchor.
      {"a large animation", 2, 10001, 88 - 20, 96 - 20, test::kLargeAnimationColour},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapViewGame fixture;
    const runtime::GameParts& game = fixture.game;
    game.map.player.position_x = 5;
    game.map.player.position_y = 5;
    game.map.player.sprite_hidden = true;
    fixture.add_event(10, 3, 0, 1).character.sprite_hidden = true;
    game.screen.show_battle_animation(c.animation, c.target, false);
    EXPECT_EQ(render(game)->pixel(c.x, c.y), c.colour);
  }
}

// The sanitizers of the test build fail any signed overflow or division by
// zero on the way. Past the edge of a map that does not loop the view shows
// none of it (no wrap copy, no position folded back onto the map); on a map
// that loops both ways the ground wraps under the whole view.
TEST(MapViewPixels, SavedExtremesRenderWithoutOverflow) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr gfx::Pixel kClear = gfx::rgba(0, 0, 0, 255);
  for (const std::int32_t scroll_type : {0, 3}) {
    SCOPED_TRACE(scroll_type);
    MapViewGame fixture;
    const runtime::GameParts& game = fixture.game;
    game.map.loaded_map.scroll_type = scroll_type;
    game.map.map_info.position_x = kMax;
    game.map.map_info.position_y = kMin;
    game.screen.shake_x = kMin;
    game.screen.shake_y = kMax;
    runtime::GameCharacter& player = game.map.player;
    player.position_x = kMax;
    player.position_y = kMin;
    player.jumping = true;
    player.begin_jump_x = kMin;
    player.begin_jump_y = kMax;
    player.remaining_step = kMax;
    runtime::GameCharacter& event = fixture.add_event(kMin, kMax, kMax, kMin).character;
    event.direction = 6;
    event.remaining_step = kMin;
    event.transparency = kMin;
    game.map.player.vehicle = 3;  // the airship's shadows show
    game.screen.show_battle_animation(1, 10001, true);
    const auto frame = render(game);
    if (scroll_type == 0) {
      EXPECT_TRUE(std::ranges::all_of(frame->pixels(), [&](gfx::Pixel p) { return p == kClear; }));
    } else {
      EXPECT_TRUE(std::ranges::none_of(frame->pixels(), [&](gfx::Pixel p) { return p == kClear; }));
      for (const auto& [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}})
        EXPECT_EQ(frame->pixel(x, y), test::kGroundColour) << x << ", " << y;
    }
  }
}

}  // namespace
}  // namespace corvalen::scenes
