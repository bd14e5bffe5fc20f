/*
 * Draws a single picture through PictureSprite onto a 320 x 240 frame and checks two results:
 * whether any pixel changed, and what the draw wrote back into the picture's own state. The helper
 * struct owns a game with one window and one picture, and each test edits that state before it
 * draws. Drawing has side effects, such as the measured cell size and a resolved origin, so checks
 * on those fields have to come after the draw.
 */
#include "scenes/spriteset_map/picture_sprite.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/state/game_state.hpp"

namespace corvalen::scenes {
namespace {

// Picture 1 showing its own 64 x 48 text window (no image files needed).
struct WindowPicture {
  WindowPicture() {
    auto picture = runtime::GamePicture::make(1);
    picture.cext_type = 1;
    picture.map_layer = 1;
    game.pictures.list.push_back(picture);
    runtime::GameWindow window;
    window.id = 1;
    window.width = 64;
    window.height = 48;
    game.windows.list.push_back(window);
  }
  runtime::GamePicture& picture() { return game.pictures.list[0]; }
  bool draw() {
    // A new opaque black frame for each call keeps earlier draws out of the result. A picture that
    // painted only opaque black would count as nothing drawn.
    const auto frame = gfx::Bitmap::create_filled(320, 240, 0xFF000000);
    sprite.draw(game, *frame);
    return !std::ranges::all_of(frame->pixels(), [](gfx::Pixel p) { return p == 0xFF000000; });
  }
  runtime::GameState game;
  PictureSprite sprite{1};
};

TEST(PictureSprite, APendingTopLeftOriginIsCentredOnceTheSizeIsKnown) {
  WindowPicture shown;
  shown.picture().origin = 1;
  EXPECT_TRUE(shown.draw());
  EXPECT_EQ(shown.picture().image_width, 64);
  EXPECT_EQ(shown.picture().image_height, 48);
  // The position moves by half the size, 64 / 2 = 32 and 48 / 2 = 24, and the origin drops to 0,
  // so a second draw has no pending shift to apply again. The finish position moves along with the
  // current one.
  EXPECT_EQ(shown.picture().origin, 0);
  EXPECT_EQ(shown.picture().current_x, 32);
  EXPECT_EQ(shown.picture().current_y, 24);
  EXPECT_EQ(shown.picture().finish_y, 24);
}

TEST(PictureSprite, ZoomZeroDrawsNothingButWritesTheCellSize) {
  WindowPicture shown;
  shown.picture().current_magnify = 0;
  EXPECT_FALSE(shown.draw());
  EXPECT_EQ(shown.picture().image_width, 64);
}

TEST(PictureSprite, LayerZeroOrNothingToShowIsLeftAlone) {
  WindowPicture layer_zero;
  layer_zero.picture().map_layer = 0;
  EXPECT_FALSE(layer_zero.draw());
  // A width still at 0 shows that the sprite stopped before measuring, unlike the zoom 0 case,
  // where the size is written.
  EXPECT_EQ(layer_zero.picture().image_width, 0);

  WindowPicture erased;
  erased.picture().cext_type = 0;
  EXPECT_FALSE(erased.draw());
  EXPECT_EQ(erased.picture().image_width, 0);
}

TEST(PictureSprite, SpriteSheetCells) {
  WindowPicture shown;
  shown.game.windows.list[0].width = 128;
  shown.game.windows.list[0].height = 64;
  shown.picture().spritesheet_cols = 4;
  shown.picture().spritesheet_rows = 2;
  shown.picture().spritesheet_frame = 5;
  shown.draw();
  // One cell is 128 / 4 = 32 wide and 64 / 2 = 32 high.
  EXPECT_EQ(shown.picture().image_width, 32);
  EXPECT_EQ(shown.picture().image_height, 32);
}

TEST(PictureSprite, SheetsAreCutUnderThe2003RulesAndWithManiac) {
  namespace flags = runtime::engine_flags;
  struct Case {
    const char* name;
    std::int32_t engine_flags;
    bool rpg2k3_commands;
    std::int32_t maniac;
    std::int32_t cell_width;
  };
  // The sheet is 128 wide with 4 columns, so a cut sheet gives 32 and an uncut one its full 128.
  const Case cases[] = {
      {"2003", flags::kRpg2003, false, 0, 32},
      {"2000", flags::kRpg2000, false, 0, 128},
      {"2000 with the 2003 commands", flags::kRpg2000, true, 0, 32},
      {"2000 with Maniac", flags::kRpg2000, false, 1, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowPicture shown;
    shown.game.engine_flags = c.engine_flags;
    shown.game.game_config.rpg2k3_commands.value = c.rpg2k3_commands;
    shown.game.game_config.maniac.value = c.maniac;
    shown.game.windows.list[0].width = 128;
    shown.picture().spritesheet_cols = 4;
    shown.picture().spritesheet_rows = 2;
    shown.draw();
    EXPECT_EQ(shown.picture().image_width, c.cell_width);
  }
}

// The window asks for 65536 x 65536 pixels. Repeating the draw adds no second warning, but one
// more pixel of height does. At a height of 16 the area is 2^20 pixels and the same sprite draws,
// so a refusal isn't permanent.
TEST(PictureSprite, AWindowPastTheImageCapIsRefusedOncePerDescription) {
  WindowPicture shown;
  shown.game.windows.list[0].width = 1 << 16;
  shown.game.windows.list[0].height = 1 << 16;
  const auto warnings = [&] {
    return std::ranges::count_if(shown.game.log.records(),
                                 [](const auto& record) { return record.level == lcf::LogLevel::Warning; });
  };
  EXPECT_FALSE(shown.draw());
  EXPECT_FALSE(shown.draw());
  EXPECT_EQ(warnings(), 1);
  shown.game.windows.list[0].height = (1 << 16) + 1;  // a new description
  EXPECT_FALSE(shown.draw());
  EXPECT_EQ(warnings(), 2);
  shown.game.windows.list[0].height = 16;
  EXPECT_TRUE(shown.draw());
}

TEST(PictureSprite, KeysFollowTheLayer) {
  WindowPicture shown;
  shown.game.engine_flags = runtime::engine_flags::kRpg2003 | runtime::engine_flags::kUpdatedRelease;
  shown.picture().map_layer = 5;
  // The layer is already 5 here, yet the key only takes it over in draw().
  EXPECT_EQ(shown.sprite.sort_key(), (std::uint64_t{0x78} << 56) + 1);  // before the first draw
  shown.draw();
  EXPECT_EQ(shown.sprite.sort_key(), (std::uint64_t{0x33} << 56) | 10);
}

}  // namespace
}  // namespace corvalen::scenes
