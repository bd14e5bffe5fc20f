// Picture sprites and timers drawn from image files, proved by pixels:
// sprite-sheet cells, the fake resolution's shift, the split opacity of
// RPG Maker 2003, the transparency flag, saved extremes, and the timer's
// digit cells.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/config.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/screen/game_screen.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/spriteset_map/picture_sprite.hpp"
#include "scenes/spriteset_map/timer_sprite.hpp"
#include "support/map/map_view_game.hpp"

namespace corvalen::scenes {
namespace {

using test::MapViewGame;

// Opaque black as the background, so a pixel the sprite left alone can be told from the picture's
// colours.
constexpr gfx::Pixel kBlack = gfx::rgba(0, 0, 0, 255);

// Gives each cell its own red value, 160 for cell 5, so that one pixel tells which cell was drawn.
gfx::Pixel sheet_colour(std::int32_t cell) { return gfx::rgba(static_cast<std::uint32_t>(30 * cell + 10), 200, 100, 255); }

// The caller owns the sprite, so several draws can go through the same one and show what it keeps
// between frames.
std::shared_ptr<gfx::Bitmap> draw_picture(MapViewGame& fixture, PictureSprite& sprite, std::uint32_t width = 320,
                                          gfx::Pixel background = kBlack) {
  auto frame = gfx::Bitmap::create_filled(width, 240, background);
  sprite.draw(fixture.game, *frame);
  return frame;
}

TEST(PicturePixels, SpriteSheetFrameFiveOfFourByTwo) {
  MapViewGame fixture;
  std::vector<gfx::Pixel> sheet(128 * 64);
  // Cells are numbered along the rows, four to a row: the pixel at (32, 32) has index 4128, which
  // gives column 1 plus row 1 times 4, cell 5.
  for (std::size_t i = 0; i < sheet.size(); ++i)
    sheet[i] = sheet_colour(static_cast<std::int32_t>(i % 128 / 32 + i / 128 / 32 * 4));
  fixture.write_image("Picture", "Sheet", 128, 64, sheet);
  runtime::GamePicture& picture = fixture.show_picture(1, "Sheet", 100, 100, 1);
  picture.spritesheet_cols = 4;
  picture.spritesheet_rows = 2;
  picture.spritesheet_frame = 5;
  PictureSprite sprite(1);
  const auto frame = draw_picture(fixture, sprite);
  EXPECT_EQ(frame->pixel(100, 100), sheet_colour(5));  // from (32, 32)
  // The 32-pixel cell is centred on 100 and covers 84 to 115, so 84 is its first pixel and 117
  // lies outside.
  EXPECT_EQ(frame->pixel(84, 84), sheet_colour(5));
  EXPECT_EQ(frame->pixel(117, 100), kBlack);  // one 32-pixel cell wide
}

TEST(PicturePixels, FakeResolutionCentresTheScreenArea) {
  MapViewGame fixture;
  fixture.game.record().game_config.fake_resolution.value = true;
  // The 320-pixel area is centred in 416, which shifts everything by (416 - 320) / 2 = 48. The
  // picture's centre moves from 160 to 208 and its left edge to 192, between the two columns
  // sampled below.
  fixture.game.screen_width = 416;
  fixture.show_picture(1, "Square", 160, 120, 1);
  PictureSprite sprite(1);
  const auto frame = draw_picture(fixture, sprite, 416);
  EXPECT_EQ(frame->pixel(208, 120), test::kPictureColour);
  EXPECT_EQ(frame->pixel(193, 120), test::kPictureColour);
  EXPECT_EQ(frame->pixel(190, 120), kBlack);
}

TEST(PicturePixels, LowerTransparencySplitsAtTheMiddleRow) {
  struct Case {
    const char* what;
    std::int32_t engine_flags;
    std::int32_t power_mode;
    bool split;
  };
  constexpr std::int32_t k2003 = runtime::engine_flags::kRpg2003;
  // The updated flag alone keeps the split; together with the English flag it turns it off, and so
  // does a nonzero power mode.
  const Case cases[] = {
      {"2003", k2003, 0, true},
      {"updated release alone", k2003 | runtime::engine_flags::kUpdatedRelease, 0, true},
      {"updated English release",
       k2003 | runtime::engine_flags::kUpdatedRelease | runtime::engine_flags::kEnglishRelease, 0, false},
      {"PowerMode2003", k2003, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MapViewGame fixture;
    fixture.game.engine_flags = c.engine_flags;
    fixture.game.record().game_config.power_mode_2003.value = c.power_mode;
    // Only the bottom value is set, so the upper half must stay opaque in every case.
    fixture.show_picture(1, "Square", 100, 100, 1).current_bot_trans = 50;
    PictureSprite sprite(1);
    const auto frame = draw_picture(fixture, sprite);
    EXPECT_EQ(frame->pixel(100, 95), test::kPictureColour);
    const gfx::Pixel lower = frame->pixel(100, 105);
    // At 50 percent the lower half has an opacity of 127 out of 255, and over black the red of 250
    // falls to about 124.
    if (c.split) EXPECT_NEAR(gfx::red(lower), 250 * 127 / 255, 1);
    else EXPECT_EQ(lower, test::kPictureColour);
  }
}

TEST(PicturePixels, ChangingOnlyTheTransparencyFlagReloads) {
  MapViewGame fixture;
  std::vector<gfx::Pixel> holed(32 * 32, test::kPictureColour);
  // The hole covers 12 to 19 in the image, which is 96 to 103 on the screen, so the sample at
  // (100, 100) falls inside it.
  for (std::size_t y = 12; y < 20; ++y)
    for (std::size_t x = 12; x < 20; ++x) holed[y * 32 + x] = 0;
  fixture.write_image("Picture", "Holed", 32, 32, holed);
  runtime::GamePicture& picture = fixture.show_picture(1, "Holed", 100, 100, 1);
  const gfx::Pixel white = gfx::rgba(255, 255, 255, 255);
  PictureSprite sprite(1);
  // Without the flag the hole is painted as solid black. The white background is what makes that
  // visible; on black both settings would look alike.
  EXPECT_EQ(draw_picture(fixture, sprite, 320, white)->pixel(100, 100), kBlack);
  picture.use_transparent_color = true;
  // The same sprite draws again with the same image name, so an image kept without regard to the
  // flag would still show black here.
  EXPECT_EQ(draw_picture(fixture, sprite, 320, white)->pixel(100, 100), white);
  EXPECT_EQ(draw_picture(fixture, sprite, 320, white)->pixel(90, 100), test::kPictureColour);
}

TEST(PicturePixels, SavedExtremesDrawWithoutOverflow) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  // None of these positions fits an integer, and converting such a double directly is undefined in
  // C++. NaN also fails every ordered comparison, so a plain range check can let it through.
  for (const double position : {1e300, -1e300, std::nan("")}) {
    SCOPED_TRACE(position);
    MapViewGame fixture;
    fixture.game.record().game_config.fake_resolution.value = true;
    fixture.game.screen.shake_x = kMin;
    runtime::GamePicture& picture = fixture.show_picture(1, "Square", position, position, 1);
    picture.fixed_to_map = true;
    picture.spritesheet_cols = kMax;
    picture.spritesheet_rows = kMax;
    picture.spritesheet_frame = kMin;
    picture.current_effect_power = position;
    picture.effect_mode = 2;
    picture.current_waver = kMax;
    picture.current_top_trans = position;
    PictureSprite sprite(1);
    draw_picture(fixture, sprite);
    // Drawing writes the cell size back into the picture. 32 divided by kMax is 0, so the width is
    // held at a minimum of 1.
    EXPECT_EQ(picture.image_width, 1);  // the cell of a 32-pixel image cut in kMax columns
  }
}

TEST(TimerPixels, DigitCellsOfTheSystemGraphic) {
  struct Case {
    std::int32_t frames;
    std::array<std::int32_t, 4> digits;
    bool colon;
  };
  // Sixty frames make a second: 5999 is 99 seconds, shown as 01:39, with 59 frames over. The colon
  // shows there and is absent when no frames are left over. 360000 frames are 100 minutes, and the
  // minutes stop at 99.
  const Case cases[] = {{5999, {0, 1, 3, 9}, true}, {3600, {0, 1, 0, 0}, false}, {360000, {9, 9, 0, 0}, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    MapViewGame fixture;
    fixture.game.party.timer1_visible = true;
    fixture.game.party.timer1_frames = c.frames;
    const auto frame = gfx::Bitmap::create_filled(320, 240, kBlack);
    // Index 0 picks the timer held in the timer1 fields.
    TimerSprite(fixture.game, 0).draw(fixture.game, 160, *frame);
    // Cells of 8 pixels from x 4: minutes, minutes, colon, seconds, seconds.
    const std::int32_t cell_x[] = {4, 12, 28, 36};
    for (std::size_t i = 0; i < 4; ++i)
      EXPECT_EQ(frame->pixel(cell_x[i] + 3, 12), test::timer_digit_colour(c.digits[i])) << i;
    // Column 22 lies in the colon's cell, which spans 20 to 27.
    EXPECT_EQ(frame->pixel(22, 8), c.colon ? test::kTimerColonColour : kBlack);
  }
}

}  // namespace
}  // namespace corvalen::scenes
