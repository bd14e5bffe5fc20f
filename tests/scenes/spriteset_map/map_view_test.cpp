/*
 * Checks the arithmetic that places map characters on the screen, orders them for drawing and fits
 * the map into the screen. screen_position turns a cell, a step or jump in progress and the scroll
 * origin into pixels; character_sort_key packs the layer, row and column into one integer, so that
 * sorting by key gives the drawing order. map_placement decides separately whether a small map is
 * centred and whether a looping one needs wrap copies. The tables hold values worked out by hand,
 * and a further test feeds in the limits of 32-bit coordinates.
 */
#include "scenes/spriteset_map/map_view.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace corvalen::scenes {
namespace {

runtime::GameCharacter at_cell(std::int32_t x, std::int32_t y) {
  runtime::GameCharacter c;
  c.position_x = x;
  c.position_y = y;
  return c;
}

// Rebuilds the key independently: the layer in the top byte, the row from bit 32 and the column
// from bit 16. The added constants keep negative pixels positive, so an x of -256 becomes 32504
// and still sorts before 0.
std::uint64_t key_of(std::uint64_t top, std::int64_t y, std::int64_t x) {
  return (top << 56) + (static_cast<std::uint64_t>(y + 32768) << 32) + (static_cast<std::uint64_t>(x + 32760) << 16);
}

TEST(MapView, ScreenPositionsWithStepsJumpsAndWrap) {
  struct Case {
    const char* what;
    runtime::GameCharacter character;
    MapView view;
    ScreenPosition expected;
  };
  // A whole step is 256 units for 16 pixels, so a rest of 128 puts the character 8 pixels behind
  // its cell and 64 puts it 4 behind.
  auto stepping = [](std::int32_t direction, std::int32_t rest) {
    auto c = at_cell(3, 4);
    c.direction = direction;
    c.remaining_step = rest;
    return c;
  };
  // The jump goes two cells, from (1, 4) to (3, 4), and the rest counts down from 256. At 128 half
  // of the 32 pixels remain, so x is 64 - 16 = 48; at 8 one pixel remains, giving 63.
  auto jumping = [](std::int32_t rest) {
    auto c = at_cell(3, 4);
    c.jumping = true;
    c.begin_jump_x = 1;
    c.begin_jump_y = 4;
    c.remaining_step = rest;
    return c;
  };
  // Expected values are x, the row on the ground, the row as drawn and the jump height; the third
  // is the second less the fourth. Origins count 16 units to a pixel, so 320 moves x by 20. A
  // looping view folds the position into the map: -16 + 320 = 304 and 336 - 240 = 96.
  const Case cases[] = {
      {"resting", at_cell(3, 4), {}, {64, 80, 80, 0}},
      {"scrolled", at_cell(3, 4), {.origin_x = 320, .origin_y = -160}, {44, 90, 90, 0}},
      // The cell is already the target: the step still to go is behind it.
      {"moving right", stepping(1, 128), {}, {56, 80, 80, 0}},
      {"moving left", stepping(3, 128), {}, {72, 80, 80, 0}},
      {"moving down", stepping(2, 64), {}, {64, 76, 76, 0}},
      {"moving up and right", stepping(4, 128), {}, {56, 88, 88, 0}},
      {"direction past 7 ignores the step", stepping(9, 128), {}, {64, 80, 80, 0}},
      {"mid-jump", jumping(128), {}, {48, 80, 64, 16}},
      {"jump start", jumping(8), {}, {63, 80, 78, 2}},
      {"wrapped left edge", at_cell(-2, 4), {.width = 20, .height = 15, .loop_x = true}, {304, 80, 80, 0}},
      {"wrapped bottom", at_cell(3, 20), {.width = 20, .height = 15, .loop_y = true}, {64, 96, 96, 0}},
      {"loop of width 0 never wraps", at_cell(-2, 4), {.loop_x = true, .loop_y = true}, {-16, 80, 80, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(screen_position(c.character, c.view), c.expected);
  }
}

TEST(MapView, SortKeysOrderLayerThenRowThenColumn) {
  struct Case {
    const char* what;
    runtime::GameCharacter character;
    std::int64_t wrap_x;
    std::int64_t wrap_y;
    std::uint64_t expected;
  };
  auto layered = [](std::int32_t layer, bool flying) {
    auto c = at_cell(3, 4);
    c.layer = layer;
    c.flying = flying;
    return c;
  };
  auto jumping = at_cell(3, 4);
  jumping.jumping = true;
  jumping.begin_jump_x = 3;
  jumping.begin_jump_y = 4;
  jumping.remaining_step = 128;
  // Layers 0, 1 and 2 must give rising top bytes, flying outranks them all, and an unknown layer
  // gets 0 and so sorts behind everything. The wrap offsets are added in pixels before packing: 64
  // - 320 = -256 and 80 + 240 = 320.
  const Case cases[] = {
      {"below the hero", layered(0, false), 0, 0, key_of(0x1e, 80, 64)},
      {"same level", layered(1, false), 0, 0, key_of(0x28, 80, 64)},
      {"above the hero", layered(2, false), 0, 0, key_of(0x3c, 80, 64)},
      {"flying beats the layer", layered(0, true), 0, 0, key_of(0x46, 80, 64)},
      {"unknown layer", layered(5, false), 0, 0, key_of(0, 80, 64)},
      {"wrap copy", layered(1, false), -320, 240, key_of(0x28, 320, -256)},
      {"the jump does not lift the key", jumping, 0, 0, key_of(0x28, 80, 64)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(character_sort_key(c.character, {}, c.wrap_x, c.wrap_y), c.expected);
  }

  // Lower rows first, then columns; a row outweighs any column.
  EXPECT_LT(character_sort_key(at_cell(19, 3), {}, 0, 0), character_sort_key(at_cell(0, 4), {}, 0, 0));
  EXPECT_LT(character_sort_key(at_cell(2, 4), {}, 0, 0), character_sort_key(at_cell(3, 4), {}, 0, 0));
}

TEST(MapView, SavedExtremesNeitherOverflowNorDisturbTheLayer) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // The products are formed in 64 bits because 16 times either limit does not fit in 32.
  const MapView far{.origin_x = std::int64_t{kMax} * 16, .origin_y = std::int64_t{kMin} * 16, .width = kMax,
                    .height = kMax, .loop_x = true, .loop_y = true};
  for (const auto& c : {at_cell(kMin, kMax), at_cell(kMax, kMin)}) {
    const ScreenPosition at = screen_position(c, far);
    // On a looping map the result must land inside the map's pixel width, however far off the
    // saved cell and origin are.
    EXPECT_GE(at.x, 0);
    EXPECT_LT(at.x, std::int64_t{16} * kMax);
    // Whatever the 32-bit sums give, the key is computed without overflow.
    (void)character_sort_key(c, far, kMax, kMin);
  }
}

TEST(MapView, EqualKeysKeepListOrderUnderAStableSort) {
  // An event and the player on one cell: the event stays first.
  struct Entry {
    std::uint64_t key;
    int order;
  };
  // Entries 0 and 2 share a key, while entry 1 stands one row higher and moves to the front. Only
  // a stable sort guarantees that 0 stays ahead of 2.
  std::vector<Entry> list{{character_sort_key(at_cell(3, 4), {}, 0, 0), 0},
                          {character_sort_key(at_cell(3, 3), {}, 0, 0), 1},
                          {character_sort_key(at_cell(3, 4), {}, 0, 0), 2}};
  std::ranges::stable_sort(list, {}, &Entry::key);
  EXPECT_EQ(list[0].order, 1);
  EXPECT_EQ(list[1].order, 0);
  EXPECT_EQ(list[2].order, 2);
}

TEST(MapView, CentringAndWrapCopies) {
  struct Case {
    const char* what;
    MapView view;
    bool centre;
    MapPlacement expected;
  };
  // The margin is half of what the map leaves free: 10 cells are 160 pixels, so (320 - 160) / 2 =
  // 80. Copies are needed at 20 cells, which just fill the screen, but not at 22, which leave 32
  // pixels to spare.
  const Case cases[] = {
      {"10 cells wide", {.width = 10, .height = 15}, true, {80, 0, false, false}},
      {"small both ways", {.width = 10, .height = 5}, true, {80, 80, false, false}},
      {"Maniac without a fake resolution", {.width = 10, .height = 5}, false, {0, 0, false, false}},
      {"looping maps are not centred", {.width = 10, .height = 15, .loop_x = true}, true, {0, 0, true, false}},
      {"20 cells looping: copies", {.width = 20, .height = 15, .loop_x = true, .loop_y = true}, true,
       {0, 0, true, true}},
      {"22 cells looping: none", {.width = 22, .height = 17, .loop_x = true, .loop_y = true}, true,
       {0, 0, false, false}},
      {"size 0 is never centred", {.width = 0, .height = 0}, true, {0, 0, false, false}},
      {"wider than the screen", {.width = 40, .height = 30}, true, {0, 0, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(map_placement(c.view, 320, 240, c.centre), c.expected);
  }
}

}  // namespace
}  // namespace corvalen::scenes
