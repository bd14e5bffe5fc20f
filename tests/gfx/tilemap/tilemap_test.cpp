/*
 * Checks how one tilemap layer turns map ids into drawn pixels, without stored pictures. The coded
 * chipset gives pixels that decode back to their cell, quarter and offset, so a test builds a
 * small map, draws it into a fresh frame and asks which chipset cell landed where. Tests write the
 * map's public fields directly. Scroll, loop, centring and animation speed take effect at the next
 * draw, while sizes and passability reach the cell list only through set_map_data or
 * rebuild_cells, so the order of those calls matters.
 */
#include <gtest/gtest.h>

#include <vector>

#include "gfx/tilemap/tilemap.hpp"
#include "lcf/limits.hpp"
#include "support/gfx/coded_chipset.hpp"

namespace corvalen::gfx {
namespace {

using test::chipset_source;
using test::CodedSource;

// A frame created as non-transparent starts out in this opaque black, so a pixel still equal to it
// was not drawn on.
constexpr Pixel kBackground = 0xff000000u;

// A layer of the coded chipset, `width` x `height` cells of the given ids.
Tilemap make_map(std::int32_t layer, std::int32_t width, std::int32_t height, std::vector<std::int16_t> ids) {
  // The size has to be set before the ids are handed over, because set_map_data builds width x
  // height cells from the values it finds at that moment.
  Tilemap map(layer);
  map.set_chipset(test::coded_chipset());
  map.width = width;
  map.height = height;
  map.set_map_data(std::move(ids));
  return map;
}

// The chipset cell the top-left pixel of the tile drawn at (x, y) came from.
std::array<std::int32_t, 2> cell_at(const Bitmap& frame, std::int32_t x, std::int32_t y) {
  const CodedSource s = chipset_source(frame.pixel(x, y));
  return {s.column, s.row};
}

// Draws only the cells carrying `flag`, into a new frame each time, so nothing from an earlier
// draw can satisfy a check. The default 64 x 32 frame holds 4 x 2 tiles.
std::shared_ptr<Bitmap> draw(Tilemap& map, std::int32_t flag, std::uint32_t counter = 0, std::uint32_t width = 64,
                             std::uint32_t height = 32) {
  auto frame = Bitmap::create(width, height, false);
  map.draw_layer(*frame, flag, counter);
  return frame;
}

// Lower tile i for i < 6 lies at column 12 + i of row 0.
std::vector<std::int16_t> lower_tiles_in_a_row(std::int32_t count) {
  // Rows hold six tiles here, so tile i is at column 12 + i % 6 and row i / 6: tile 9 is cell (15,
  // 1).
  std::vector<std::int16_t> ids;
  for (std::int32_t i = 0; i < count; ++i) ids.push_back(static_cast<std::int16_t>(5000 + i));
  return ids;
}

TEST(TilemapTest, EqualCompositionsShareOneAtlasSlot) {
  // Water 0 and 1000 (both plain body in every quarter) compose alike in
  // each frame; autotile patterns 47 and 48 equal pattern 0.
  auto map = make_map(0, 6, 1, {0, 1000, 4000, 4047, 4048, 2000});
  // Ids 0 and 1000 share one slot in each of the three frames and 2000 takes another, which makes
  // 2 x 3 = 6.
  EXPECT_EQ(map.water_count, 6);
  EXPECT_EQ(map.water_keys.size(), 6u);
  EXPECT_EQ(map.autotile_count, 1);
  for (std::int32_t frame = 0; frame < 3; ++frame) {
    // The pieces are laid out by frame, then three blocks per frame, with 16 x 47 = 752 entries to
    // a block. For frame 1 this compares entry 2256 (block 0) with entry 3008 (block 1), and both
    // must name the same slot.
    const auto a = map.water_pieces[static_cast<std::size_t>(frame * 3 * 16 * 47)];
    const auto b = map.water_pieces[static_cast<std::size_t>((frame * 3 + 1) * 16 * 47)];
    EXPECT_TRUE(a.present && b.present);
    EXPECT_EQ(a.column, b.column);
    EXPECT_EQ(a.row, b.row);
  }
  const auto frame = draw(map, kLowerBelow, 0, 96, 16);
  EXPECT_EQ(cell_at(*frame, 0, 0), (std::array{0, 4}));
  EXPECT_EQ(cell_at(*frame, 16, 0), (std::array{0, 4}));
  EXPECT_EQ(cell_at(*frame, 32, 0), (std::array{1, 10}));
  EXPECT_EQ(cell_at(*frame, 64, 0), (std::array{1, 10}));
  EXPECT_EQ(cell_at(*frame, 80, 0), (std::array{0, 7}));
}

TEST(TilemapTest, WaterFramesRunBackAndForthOrRoundForTheOtherType) {
  Tilemap map(0);
  map.anim_speed = 24;
  struct Case {
    std::uint32_t counter;
    std::int32_t type0;
    std::int32_t type1;
  };
  // The step is counter / 24. Type 0 runs 0, 1, 2, 1 and type 1 runs 0, 1, 2, so they first differ
  // at step 3: counter 72 gives frame 1 for type 0 and frame 0 for type 1.
  for (const Case c : {Case{0, 0, 0}, {23, 0, 0}, {24, 1, 1}, {47, 1, 1}, {48, 2, 2}, {71, 2, 2}, {72, 1, 0},
                       {95, 1, 0}, {96, 0, 1}, {120, 1, 2}}) {
    map.anim_type = 0;
    EXPECT_EQ(map.water_frame(c.counter), c.type0) << c.counter;
    map.anim_type = 1;
    EXPECT_EQ(map.water_frame(c.counter), c.type1) << c.counter;
  }
  // A speed below 1 steps every frame.
  map.anim_speed = -5;
  // The loop leaves type 1 set, which does not matter here: both orders show frame 2 at step 2.
  EXPECT_EQ(map.water_frame(2), 2);

  // Drawn: water 0 shows the body cell of its frame's column.
  auto water = make_map(0, 1, 1, {0});
  water.anim_speed = 24;
  // 50 / 24 is step 2, so column 2; 80 / 24 below is step 3, where the back-and-forth order has
  // returned to column 1.
  EXPECT_EQ(cell_at(*draw(water, kLowerBelow, 50), 0, 0), (std::array{2, 4}));
  EXPECT_EQ(cell_at(*draw(water, kLowerBelow, 80), 0, 0), (std::array{1, 4}));
}

TEST(TilemapTest, AnimatedTilesStepEverySixFramesWhateverTheWaterSpeed) {
  auto map = make_map(0, 1, 1, {3050});
  map.anim_speed = 24;
  // Counters 0, 6, 12, 18 and 24 give rows 4, 5, 6, 7 and 4 again; the fifth pass is there to see
  // the wrap. At speed 24 water would stay on its first frame up to counter 23.
  for (std::uint32_t n = 0; n < 5; ++n) {
    EXPECT_EQ(cell_at(*draw(map, kLowerBelow, n * 6), 0, 0), (std::array{4, static_cast<std::int32_t>(4 + n % 4)}));
  }
}

TEST(TilemapTest, LoopingScrollShowsTheOtherEdge) {
  auto map = make_map(0, 10, 1, lower_tiles_in_a_row(10));
  map.loop_x = true;
  // The map is 160 pixels wide, so frame x 0 shows map x -8, which wraps to 152, halfway into
  // column 9. Map x 0 follows at frame x 8.
  map.scroll_x = -8;
  const auto frame = draw(map, kLowerBelow, 0, 40, 16);
  // Column 9 is lower tile 9: cell (15, 1).
  EXPECT_EQ(cell_at(*frame, 0, 0), (std::array{15, 1}));
  // The decoded x counts from the edge of the 8 pixel quarter, not of the tile, so the quarter has
  // to be checked as well.
  EXPECT_EQ(chipset_source(frame->pixel(0, 0)).x, 0);  // x = 8 of tile 9, its top-right quarter
  EXPECT_EQ(chipset_source(frame->pixel(0, 0)).quarter, 1);
  EXPECT_EQ(cell_at(*frame, 8, 0), (std::array{12, 0}));
  EXPECT_EQ(chipset_source(frame->pixel(8, 0)).quarter, 0);

  // Vertical loop at an odd offset wraps the rows too.
  auto tall = make_map(0, 1, 3, {5000, 5001, 5002});
  tall.loop_y = true;
  tall.scroll_y = 37;  // row 2, 5 pixels down
  const auto rows = draw(tall, kLowerBelow, 0, 16, 32);
  EXPECT_EQ(chipset_source(rows->pixel(0, 0)).row, 0);
  EXPECT_EQ(chipset_source(rows->pixel(0, 0)).y, 5);
  EXPECT_EQ(cell_at(*rows, 0, 0)[0], 14);
  // Row 2 has 16 - 5 = 11 pixels left, so row 0 starts at frame y 11 and row 1 at 11 + 16 = 27.
  EXPECT_EQ(cell_at(*rows, 0, 11)[0], 12);  // row 0 again
  EXPECT_EQ(cell_at(*rows, 0, 27)[0], 13);
}

TEST(TilemapTest, WithoutLoopTheOutsideStaysUntouched) {
  auto map = make_map(0, 2, 1, lower_tiles_in_a_row(2));
  map.scroll_x = -8;
  const auto frame = draw(map, kLowerBelow, 0, 64, 16);
  EXPECT_EQ(frame->pixel(7, 0), kBackground);
  EXPECT_EQ(cell_at(*frame, 8, 0), (std::array{12, 0}));
  EXPECT_EQ(cell_at(*frame, 24, 0), (std::array{13, 0}));
  EXPECT_EQ(frame->pixel(40, 0), kBackground);
  EXPECT_EQ(frame->pixel(8, 16), 0u);  // below the frame: nothing read
}

TEST(TilemapTest, CentringMovesASmallMapRightAndDown) {
  auto map = make_map(0, 2, 1, lower_tiles_in_a_row(2));
  // The sign is opposite to scrolling: a positive centre_x moves the map right, as a negative
  // scroll_x does.
  map.centre_x = 40;
  map.centre_y = 3;
  const auto frame = draw(map, kLowerBelow, 0, 96, 32);
  EXPECT_EQ(frame->pixel(39, 3), kBackground);
  EXPECT_EQ(frame->pixel(40, 2), kBackground);
  EXPECT_EQ(cell_at(*frame, 40, 3), (std::array{12, 0}));
  EXPECT_EQ(cell_at(*frame, 56, 3), (std::array{13, 0}));
}

TEST(TilemapTest, SubstitutionPicksTheDrawnTileAfterARebuild) {
  auto lower = make_map(0, 1, 1, {5002});
  // The list is indexed by the id less the base of its range: 5002 reads entry 2, and 10000 below
  // reads entry 0.
  lower.substitution[2] = 7;  // lower tile 7: cell (13, 1)
  lower.rebuild_cells();
  EXPECT_EQ(cell_at(*draw(lower, kLowerBelow), 0, 0), (std::array{13, 1}));

  auto upper = make_map(1, 1, 1, {10000});
  upper.substitution[0] = 50;  // upper tile 50: cell (26, 0)
  upper.rebuild_cells();
  EXPECT_EQ(cell_at(*draw(upper, kUpperBelow), 0, 0), (std::array{26, 0}));

  // An index past a shortened list maps to itself.
  upper.substitution.resize(0);
  // No rebuild comes before this draw, so the upper layer must look the substitution up while
  // drawing and cope with a list that has since become empty.
  EXPECT_EQ(cell_at(*draw(upper, kUpperBelow), 0, 0), (std::array{18, 8}));
}

TEST(TilemapTest, DrawFlagsComeFromPassability) {
  struct Case {
    std::int32_t layer;
    std::int16_t id;
    std::size_t entry;  // passability byte set
    std::uint8_t bits;
    std::uint8_t flag;
  };
  // Lower ids map to entries by range: 5000 + i to 18 + i, 4000 + n to 6 + n / 50 (4120 gives 8),
  // 3000 + n to 3 + n / 50 (3100 gives 5), and water to its thousand, with -5 read as entry 0.
  // Either of 0x10 and 0x20 raises a lower tile, but only 0x10 raises an upper one.
  const Case cases[] = {
      {0, 5003, 18 + 3, 0x10, kLowerAbove}, {0, 5003, 18 + 3, 0x20, kLowerAbove}, {0, 5003, 18 + 3, 0x0f, kLowerBelow},
      {0, 5003, 18 + 4, 0x30, kLowerBelow}, {0, 4120, 6 + 2, 0x20, kLowerAbove},  {0, 3100, 5, 0x10, kLowerAbove},
      {0, 2001, 2, 0x20, kLowerAbove},      {0, 1001, 1, 0x10, kLowerAbove},      {0, -5, 0, 0x10, kLowerAbove},
      {1, 10005, 5, 0x10, kUpperAbove},     {1, 10005, 5, 0x20, kUpperBelow},     {1, 10005, 6, 0x10, kUpperBelow},
      // Upper ids past the list are kept to 8 bits: 10000 + 300 reads entry 44.
      {1, 10300, 44, 0x10, kUpperAbove},
  };
  for (const Case& c : cases) {
    Tilemap map(c.layer);
    // The lower list is 18 entries longer than the upper one, since its 144 plain tiles start at
    // entry 18. It must be filled before set_map_data, which stores the resulting flag in the
    // cell.
    map.passability.assign(c.layer == 0 ? 162 : 144, 0);
    map.passability[c.entry] = c.bits;
    map.width = 1;
    map.height = 1;
    map.set_map_data({c.id});
    EXPECT_EQ(map.cells.at(0).flag, c.flag) << "id " << c.id << " entry " << c.entry;
  }
}

TEST(TilemapTest, OnlyCellsOfTheAskedFlagAreDrawn) {
  auto map = make_map(0, 2, 1, {5000, 5001});
  map.passability.assign(162, 0);
  // Entry 19 is 18 + 1, so only tile 5001 moves above; the flags kept in the cells change with the
  // rebuild that follows.
  map.passability[19] = 0x10;
  map.rebuild_cells();
  const auto below = draw(map, kLowerBelow, 0, 32, 16);
  EXPECT_EQ(cell_at(*below, 0, 0), (std::array{12, 0}));
  EXPECT_EQ(below->pixel(16, 0), kBackground);
  const auto above = draw(map, kLowerAbove, 0, 32, 16);
  EXPECT_EQ(above->pixel(0, 0), kBackground);
  EXPECT_EQ(cell_at(*above, 16, 0), (std::array{13, 0}));
}

TEST(TilemapTest, EachLayerIgnoresTheOtherLayersIds) {
  auto lower = make_map(0, 1, 1, {10001});
  EXPECT_EQ(draw(lower, kLowerBelow)->pixel(0, 0), kBackground);
  auto upper = make_map(1, 3, 1, {5001, 0, 4000});
  for (const std::int32_t flag : {kLowerBelow, kUpperBelow}) {
    const auto frame = draw(upper, flag);
    for (const Pixel p : frame->pixels()) ASSERT_EQ(p, kBackground);
  }
  // Id 0 is water on the lower layer and stands for no tile here, so the upper layer must not
  // reserve atlas slots for it.
  EXPECT_EQ(upper.water_count, 0);
}

TEST(TilemapTest, TransparentCellsLeaveTheFrameAndTwoLevelCellsShowThrough) {
  auto chipset = test::coded_chipset(test::UpperTiles::TwoLevel);
  auto map = make_map(1, 2, 1, {10000, 10001});
  // Upper tile 1's cell (19, 8) emptied, then classified again.
  for (std::int32_t y = 128; y < 144; ++y) {
    for (std::int32_t x = 304; x < 320; ++x) chipset->set_pixel(x, y, 0x00ffffffu);
  }
  // Has to follow the pixel writes, so that the tile classes describe the emptied cell, and
  // precede the hand-over to the map.
  chipset->analyze(kAnalyzeAlpha | kAnalyzeTileClasses);
  map.set_chipset(chipset);
  const auto frame = draw(map, kUpperBelow, 0, 32, 16);
  EXPECT_EQ(frame->pixel(0, 0), kBackground);  // a gap at x + y = 0
  EXPECT_EQ(cell_at(*frame, 1, 0), (std::array{18, 8}));
  for (std::int32_t x = 16; x < 32; ++x) EXPECT_EQ(frame->pixel(x, 5), kBackground);
}

TEST(TilemapTest, ATonedFrameAndBackToNeutralGiveTheFramesOfBefore) {
  // The ids mix water, autotiles, animated and plain tiles, so one toned draw needs the chipset
  // copy and both atlas copies. The eight cells also fill the 64 x 32 frame, leaving no bare
  // background in the comparison with the tone table.
  auto map = make_map(0, 4, 2, {0, 1005, 4010, 5003, 3000, 2040, 5140, 4599});
  auto upper = make_map(1, 4, 2, {10000, 0, 10050, 0, 0, 10003, 0, 10005});
  const auto frames = [&] {
    auto frame = draw(map, kLowerBelow, 30);
    upper.draw_layer(*frame, kUpperBelow, 30);
    return frame;
  };
  const auto before = frames();
  // Untoned drawing makes no toned copy; the first toned draw makes each.
  for (const auto* copy : {&map.toned_chipset, &map.toned_water_atlas, &map.toned_autotile_atlas}) {
    EXPECT_EQ(*copy, nullptr);
  }
  const Tone red{100, 128, 128, 128};
  map.set_tone(red);
  upper.set_tone(red);
  const auto toned = frames();
  for (const auto* copy : {&map.toned_chipset, &map.toned_water_atlas, &map.toned_autotile_atlas}) {
    EXPECT_NE(*copy, nullptr);
  }
  // Each toned tile is the toned source tile.
  const ToneTable table = ToneTable::build(red);
  for (std::uint32_t i = 0; i < before->pixels().size(); ++i) {
    ASSERT_EQ(toned->pixels()[i], table.apply(before->pixels()[i])) << i;
  }
  EXPECT_FALSE(map.toned_keys.empty());
  const auto again = frames();  // drawn from the toned copies kept
  EXPECT_TRUE(std::ranges::equal(again->pixels(), toned->pixels()));
  map.set_tone(kNeutralTone);
  upper.set_tone(kNeutralTone);
  // The toned draw filled this list; going back to neutral must empty it, so that tiles toned for
  // one colour are not taken as ready for the next.
  EXPECT_TRUE(map.toned_keys.empty());
  const auto after = frames();
  EXPECT_TRUE(std::ranges::equal(after->pixels(), before->pixels()));
}

TEST(TilemapTest, ANewChipsetKeepsTheSlotsAndReRendersTheAtlases) {
  auto map = make_map(0, 3, 1, {0, 1001, 4049});
  // Copied before the chipset changes. Slots follow from the map ids alone, so a new picture must
  // leave both lists as they were.
  const auto keys = map.water_keys;
  const auto pieces = map.water_pieces;
  // A chipset one pixel colour throughout.
  map.set_chipset(Bitmap::create_filled(480, 256, 0xff336699u));
  EXPECT_EQ(map.water_keys, keys);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    ASSERT_EQ(pieces[i].present, map.water_pieces[i].present);
    ASSERT_EQ(pieces[i].column, map.water_pieces[i].column);
  }
  // The three tiles fill the 48 x 16 frame, so any pixel of another colour would come from an
  // atlas still holding the old chipset.
  const auto frame = draw(map, kLowerBelow, 0, 48, 16);
  for (const Pixel p : frame->pixels()) ASSERT_EQ(p, 0xff336699u);
  // No chipset: nothing drawn.
  map.set_chipset(nullptr);
  EXPECT_EQ(map.toned_chipset, nullptr);
  EXPECT_EQ(draw(map, kLowerBelow)->pixel(0, 0), kBackground);
}

TEST(TilemapTest, HostileSizesDrawNothingAndAllocateNoCells) {
  // 2048 x 1024 cells pass the cap by one cell row's worth.
  auto map = make_map(0, 2048, 1024, {5000});
  EXPECT_TRUE(map.cells.empty());
  map.height = 513;  // 1,050,624 cells
  // Confirms the premise of the checks below: were the cap raised past this size, the test would
  // fail here.
  EXPECT_GT(std::int64_t{map.width} * map.height, static_cast<std::int64_t>(limits::kMaxMapCells));
  map.rebuild_cells();
  EXPECT_TRUE(map.cells.empty());
  EXPECT_EQ(draw(map, kLowerBelow)->pixel(0, 0), kBackground);
  // The product of the two largest sizes does not overflow.
  map.width = INT32_MAX;
  map.height = INT32_MAX;
  // INT32_MAX squared is about 4.6e18, which fits in 64 bits but not in 32.
  map.rebuild_cells();
  EXPECT_TRUE(map.cells.empty());
  EXPECT_EQ(draw(map, kLowerBelow)->pixel(0, 0), kBackground);
  // The height is still INT32_MAX, so the product is negative and would pass a check against the
  // upper cap alone.
  map.width = -3;
  map.rebuild_cells();
  EXPECT_EQ(draw(map, kLowerBelow)->pixel(0, 0), kBackground);
}

TEST(TilemapTest, ASizeChangedWithoutARebuildSkipsCellsPastTheList) {
  auto map = make_map(0, 2, 1, {5000, 5001});
  map.width = 4;
  map.height = 2;
  // The list still holds two cells, while four columns by two rows index up to 7. Cell (2, 0) is
  // index 2 and cell (0, 1) is index 4, both past the end, so they must be skipped.
  const auto frame = draw(map, kLowerBelow, 0, 64, 32);
  EXPECT_EQ(cell_at(*frame, 0, 0), (std::array{12, 0}));
  EXPECT_EQ(frame->pixel(32, 0), kBackground);
  EXPECT_EQ(frame->pixel(0, 16), kBackground);
  // Shorter data than the size reads tile 0 (water) for the rest.
  map.set_map_data({5001});
  // The count comes from the size, 4 x 2 = 8, not from the single id supplied.
  EXPECT_EQ(map.cells.size(), 8u);
  EXPECT_EQ(map.cells[5].id, 0);
}

}  // namespace
}  // namespace corvalen::gfx
