// Every water tile and autotile, drawn from the coded chipset, shows exactly
// the quarters its pattern names, quarter by quarter.
#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

#include "gfx/tilemap/tilemap.hpp"
#include "support/gfx/coded_chipset.hpp"

namespace corvalen::gfx {
namespace {

using test::CodedSource;

// Edge row per quarter (TL, TR, BL, BR) of each water pattern; '-' takes
// the plain body cell.
constexpr std::array<std::string_view, 47> kWaterPatterns = {
    "----", "3---", "-3--", "33--", "---3", "3--3", "-3-3", "33-3",
    "--3-", "3-3-", "-33-", "333-", "--33", "3-33", "-333", "3333",
    "1-1-", "131-", "1-13", "1313", "22--", "22-3", "223-", "2233",
    "-1-1", "-131", "31-1", "3131", "--22", "3-22", "-322", "3322",
    "1111", "2222", "021-", "0213", "20-1", "2031", "-120", "3120",
    "1-02", "1302", "0011", "0202", "1100", "2020", "0000"};

// Cell offset (dx dy) in the kind's block per quarter of each autotile
// pattern.
constexpr std::array<std::string_view, 50> kAutotilePatterns = {
    "12121212", "20121212", "12201212", "20201212", "12121220", "20121220", "12201220", "20201220", "12122012",
    "20122012", "12202012", "20202012", "12122020", "20122020", "12202020", "20202020", "02020202", "02200202",
    "02020220", "02200220", "11111111", "11111120", "11112011", "11112020", "22222222", "22222022", "20222222",
    "20222022", "13131313", "20131313", "13201313", "20201313", "02220222", "11111313", "01010101", "01010120",
    "21212121", "21212021", "23232323", "20232323", "03030303", "03200303", "01210121", "01010303", "03230323",
    "21212323", "01210323", "12121212", "12121212", "00000000"};

// Top-left cells of the twelve autotile blocks.
constexpr std::array<std::array<std::int32_t, 2>, 12> kAutotileBlocks = {
    {{0, 8}, {3, 8}, {0, 12}, {3, 12}, {6, 0}, {9, 0}, {6, 4}, {9, 4}, {6, 8}, {9, 8}, {6, 12}, {9, 12}}};

// Draws a lower layer `columns` cells wide holding `ids` row by row and
// returns the frame.
std::shared_ptr<Bitmap> draw_ids(const std::vector<std::int16_t>& ids, std::int32_t columns, std::uint32_t counter,
                                 std::int32_t anim_type) {
  Tilemap map(0);
  map.set_chipset(test::coded_chipset());
  map.width = columns;
  map.height = static_cast<std::int32_t>(ids.size()) / columns;
  map.anim_type = anim_type;
  map.set_map_data(ids);
  auto frame = Bitmap::create(static_cast<std::uint32_t>(map.width * 16), static_cast<std::uint32_t>(map.height * 16),
                              false);
  map.draw_layer(*frame, kLowerBelow, counter);
  return frame;
}

// Every pixel of quarter q of the tile at cell (u, v) came from quarter q
// of `cell`, at the same place.
::testing::AssertionResult quarter_from(const Bitmap& frame, std::int32_t u, std::int32_t v, std::int32_t q,
                                        std::array<std::int32_t, 2> cell) {
  for (std::int32_t y = 0; y < 8; ++y) {
    for (std::int32_t x = 0; x < 8; ++x) {
      const CodedSource want{cell[0], cell[1], q, x, y};
      const auto got = test::chipset_source(frame.pixel(u * 16 + (q % 2) * 8 + x, v * 16 + (q / 2) * 8 + y));
      if (got != want) {
        return ::testing::AssertionFailure() << "quarter " << q << " pixel (" << x << ", " << y << ") came from cell ("
                                             << got.column << ", " << got.row << ") quarter " << got.quarter
                                             << ", not (" << cell[0] << ", " << cell[1] << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(TileLayoutTest, EveryWaterPatternWithEveryDepthFlagCombination) {
  // One row per kind and depth-flag combination, one column per pattern.
  std::vector<std::int16_t> ids;
  for (std::int32_t kind = 0; kind < 3; ++kind) {
    for (std::int32_t flags = 0; flags < 16; ++flags) {
      for (std::int32_t pattern = 0; pattern < 47; ++pattern) {
        ids.push_back(static_cast<std::int16_t>(kind * 1000 + flags * 50 + pattern));
      }
    }
  }
  for (std::int32_t b = 0; b < 3; ++b) {
    // Animation type 1 with speed 1 shows water frame counter mod 3.
    const auto frame = draw_ids(ids, 47, static_cast<std::uint32_t>(b), 1);
    for (std::int32_t kind = 0; kind < 3; ++kind) {
      const std::int32_t edge_column = kind == 1 ? 3 + b : b;
      const std::int32_t plain_row = kind == 2 ? 7 : 4;
      const std::int32_t flagged_row = kind == 2 ? 6 : 5;
      for (std::int32_t flags = 0; flags < 16; ++flags) {
        const std::int32_t v = kind * 16 + flags;
        for (std::int32_t pattern = 0; pattern < 47; ++pattern) {
          for (std::int32_t q = 0; q < 4; ++q) {
            const char edge = kWaterPatterns[static_cast<std::size_t>(pattern)][static_cast<std::size_t>(q)];
            std::array<std::int32_t, 2> cell{b, plain_row};
            if ((flags & (1 << q)) != 0) cell = {b, flagged_row};
            else if (edge != '-') cell = {edge_column, edge - '0'};
            ASSERT_TRUE(quarter_from(*frame, pattern, v, q, cell))
                << "water kind " << kind << " flags " << flags << " pattern " << pattern << " frame " << b;
          }
        }
      }
    }
  }
}

TEST(TileLayoutTest, EveryAutotilePattern) {
  std::vector<std::int16_t> ids;
  for (std::int32_t id = 4000; id < 4600; ++id) ids.push_back(static_cast<std::int16_t>(id));
  const auto frame = draw_ids(ids, 50, 0, 0);
  for (std::int32_t kind = 0; kind < 12; ++kind) {
    const auto [column, row] = kAutotileBlocks[static_cast<std::size_t>(kind)];
    for (std::int32_t pattern = 0; pattern < 50; ++pattern) {
      const std::string_view offsets = kAutotilePatterns[static_cast<std::size_t>(pattern)];
      for (std::int32_t q = 0; q < 4; ++q) {
        const std::array<std::int32_t, 2> cell{column + offsets[static_cast<std::size_t>(2 * q)] - '0',
                                               row + offsets[static_cast<std::size_t>(2 * q + 1)] - '0'};
        ASSERT_TRUE(quarter_from(*frame, pattern, kind, q, cell)) << "autotile kind " << kind << " pattern " << pattern;
      }
    }
  }
}

TEST(TileLayoutTest, InvalidWaterIdsComposeAndDrawNothing) {
  // Depth flags 16 (id mod 1000 = 800) and pattern 47 are not water tiles.
  Tilemap map(0);
  map.set_chipset(test::coded_chipset());
  map.width = 3;
  map.height = 1;
  map.set_map_data({800, 47, 4600});
  EXPECT_EQ(map.water_count, 0);
  EXPECT_EQ(map.autotile_count, 0);
  auto frame = Bitmap::create(48, 16, false);
  map.draw_layer(*frame, kLowerBelow, 0);
  for (const Pixel p : frame->pixels()) ASSERT_EQ(p, 0xff000000u);
}

}  // namespace
}  // namespace corvalen::gfx
