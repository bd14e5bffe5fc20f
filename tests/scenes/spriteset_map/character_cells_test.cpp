/*
 * Checks how a character's sprite is cut from its charset: first the block of the sheet that
 * belongs to the index, then the cell within the block by facing and frame. The last test covers
 * opacity, visibility and the number of rows a bush depth takes.
 */
#include "scenes/spriteset_map/character_cells.hpp"

#include <gtest/gtest.h>

namespace corvalen::scenes {
namespace {

TEST(CharacterCells, Blocks) {
  struct Case {
    const char* name;
    std::int32_t width;
    std::int32_t height;
    bool extended;
    std::int32_t index;
    CharsetBlock expected;
  };
  // A 288 x 256 sheet has 4 x 2 blocks: index 5 is column 1, row 1. A leading $ with extended set
  // sizes the block from the image instead, 96 / 4 = 24 wide and 8 a cell; a $ elsewhere does not
  // count.
  const Case cases[] = {
      {"Hero", 288, 256, false, 0, {{0, 0, 72, 128}, 24, 32}},
      {"Hero", 288, 256, false, 5, {{72, 128, 72, 128}, 24, 32}},
      {"$Small", 96, 256, true, 0, {{0, 0, 24, 128}, 8, 32}},
      {"$Small", 96, 256, false, 0, {{0, 0, 72, 128}, 24, 32}},
      {"Small$", 96, 256, true, 1, {{72, 0, 72, 128}, 24, 32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(charset_block(c.name, c.width, c.height, c.extended, c.index), c.expected);
  }
  // A saved sprite id far out of range lands far outside the image, without overflow.
  EXPECT_GT(charset_block("Hero", 288, 256, false, 2147483647).block.y, 256);
}

TEST(CharacterCells, CellsByFacingAndFrame) {
  const CharsetBlock block = charset_block("Hero", 288, 256, false, 5);
  EXPECT_EQ(charset_cell(block, 0, 0), (gfx::PixelRect{72, 128, 24, 32}));
  EXPECT_EQ(charset_cell(block, 2, 2), (gfx::PixelRect{120, 192, 24, 32}));
  EXPECT_EQ(charset_cell(block, 3, 3), (gfx::PixelRect{96, 224, 24, 32}));  // frame 3 shows the middle
}

TEST(CharacterCells, TransparencyAndBush) {
  EXPECT_EQ(character_opacity(0), (CharacterOpacity{255, 128}));
  EXPECT_EQ(character_opacity(7), (CharacterOpacity{31, 16}));
  EXPECT_TRUE(character_visible(true, false, 7));
  EXPECT_FALSE(character_visible(true, false, 8));
  EXPECT_FALSE(character_visible(true, true, 0));
  EXPECT_FALSE(character_visible(false, false, 0));
  EXPECT_TRUE(character_visible(true, false, -2147483647 - 1));
  struct Case {
    std::int32_t bush;
    std::int32_t rows;
  };
  // Of 32 rows, depth 1 takes a third rounded down, 10, depth 2 half, and 3 or more the whole; 0
  // and below take none.
  for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{1, 10}, Case{2, 16}, Case{3, 32}, Case{9, 32}}) {
    SCOPED_TRACE(c.bush);
    EXPECT_EQ(bush_rows(32, c.bush), c.rows);
  }
}

}  // namespace
}  // namespace corvalen::scenes
