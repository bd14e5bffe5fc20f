/*
 * Maps tile numbers to cells of the chipset, counted in columns and rows. Simple tiles give one
 * cell by arithmetic. Water and autotiles are put together from four quarters, each picked through
 * a pattern table, and the four cells are packed into one 32-bit key. Equal keys therefore mean
 * the same picture, whatever ids they came from. The functions keep no state and do not check
 * their ranges, so ids must be valid for the kind of tile asked for.
 */
#include "gfx/tilemap/tile_layout.hpp"

#include <array>

namespace corvalen::gfx {
namespace {

// Edge row of each quarter (TL, TR, BL, BR) of the 47 water patterns; -1
// takes the plain body cell.
constexpr std::array<std::array<std::int8_t, 4>, kWaterPatterns> kWaterEdgeRows = {{
    {-1, -1, -1, -1}, {3, -1, -1, -1}, {-1, 3, -1, -1}, {3, 3, -1, -1}, {-1, -1, -1, 3}, {3, -1, -1, 3},
    {-1, 3, -1, 3},   {3, 3, -1, 3},   {-1, -1, 3, -1}, {3, -1, 3, -1}, {-1, 3, 3, -1},  {3, 3, 3, -1},
    {-1, -1, 3, 3},   {3, -1, 3, 3},   {-1, 3, 3, 3},   {3, 3, 3, 3},   {1, -1, 1, -1},  {1, 3, 1, -1},
    {1, -1, 1, 3},    {1, 3, 1, 3},    {2, 2, -1, -1},  {2, 2, -1, 3},  {2, 2, 3, -1},   {2, 2, 3, 3},
    {-1, 1, -1, 1},   {-1, 1, 3, 1},   {3, 1, -1, 1},   {3, 1, 3, 1},   {-1, -1, 2, 2},  {3, -1, 2, 2},
    {-1, 3, 2, 2},    {3, 3, 2, 2},    {1, 1, 1, 1},    {2, 2, 2, 2},   {0, 2, 1, -1},   {0, 2, 1, 3},
    {2, 0, -1, 1},    {2, 0, 3, 1},    {-1, 1, 2, 0},   {3, 1, 2, 0},   {1, -1, 0, 2},   {1, 3, 0, 2},
    {0, 0, 1, 1},     {0, 2, 0, 2},    {1, 1, 0, 0},    {2, 0, 2, 0},   {0, 0, 0, 0},
}};

// Counted in cells from the top-left cell of a block that is 3 wide and 4 high.
struct Offset {
  std::uint8_t dx;
  std::uint8_t dy;
};

// Cell offset within the kind's block of each quarter (TL, TR, BL, BR) of
// the 50 autotile patterns.
constexpr std::array<std::array<Offset, 4>, 50> kAutotileOffsets = {{
    {{{1, 2}, {1, 2}, {1, 2}, {1, 2}}}, {{{2, 0}, {1, 2}, {1, 2}, {1, 2}}}, {{{1, 2}, {2, 0}, {1, 2}, {1, 2}}},
    {{{2, 0}, {2, 0}, {1, 2}, {1, 2}}}, {{{1, 2}, {1, 2}, {1, 2}, {2, 0}}}, {{{2, 0}, {1, 2}, {1, 2}, {2, 0}}},
    {{{1, 2}, {2, 0}, {1, 2}, {2, 0}}}, {{{2, 0}, {2, 0}, {1, 2}, {2, 0}}}, {{{1, 2}, {1, 2}, {2, 0}, {1, 2}}},
    {{{2, 0}, {1, 2}, {2, 0}, {1, 2}}}, {{{1, 2}, {2, 0}, {2, 0}, {1, 2}}}, {{{2, 0}, {2, 0}, {2, 0}, {1, 2}}},
    {{{1, 2}, {1, 2}, {2, 0}, {2, 0}}}, {{{2, 0}, {1, 2}, {2, 0}, {2, 0}}}, {{{1, 2}, {2, 0}, {2, 0}, {2, 0}}},
    {{{2, 0}, {2, 0}, {2, 0}, {2, 0}}}, {{{0, 2}, {0, 2}, {0, 2}, {0, 2}}}, {{{0, 2}, {2, 0}, {0, 2}, {0, 2}}},
    {{{0, 2}, {0, 2}, {0, 2}, {2, 0}}}, {{{0, 2}, {2, 0}, {0, 2}, {2, 0}}}, {{{1, 1}, {1, 1}, {1, 1}, {1, 1}}},
    {{{1, 1}, {1, 1}, {1, 1}, {2, 0}}}, {{{1, 1}, {1, 1}, {2, 0}, {1, 1}}}, {{{1, 1}, {1, 1}, {2, 0}, {2, 0}}},
    {{{2, 2}, {2, 2}, {2, 2}, {2, 2}}}, {{{2, 2}, {2, 2}, {2, 0}, {2, 2}}}, {{{2, 0}, {2, 2}, {2, 2}, {2, 2}}},
    {{{2, 0}, {2, 2}, {2, 0}, {2, 2}}}, {{{1, 3}, {1, 3}, {1, 3}, {1, 3}}}, {{{2, 0}, {1, 3}, {1, 3}, {1, 3}}},
    {{{1, 3}, {2, 0}, {1, 3}, {1, 3}}}, {{{2, 0}, {2, 0}, {1, 3}, {1, 3}}}, {{{0, 2}, {2, 2}, {0, 2}, {2, 2}}},
    {{{1, 1}, {1, 1}, {1, 3}, {1, 3}}}, {{{0, 1}, {0, 1}, {0, 1}, {0, 1}}}, {{{0, 1}, {0, 1}, {0, 1}, {2, 0}}},
    {{{2, 1}, {2, 1}, {2, 1}, {2, 1}}}, {{{2, 1}, {2, 1}, {2, 0}, {2, 1}}}, {{{2, 3}, {2, 3}, {2, 3}, {2, 3}}},
    {{{2, 0}, {2, 3}, {2, 3}, {2, 3}}}, {{{0, 3}, {0, 3}, {0, 3}, {0, 3}}}, {{{0, 3}, {2, 0}, {0, 3}, {0, 3}}},
    {{{0, 1}, {2, 1}, {0, 1}, {2, 1}}}, {{{0, 1}, {0, 1}, {0, 3}, {0, 3}}}, {{{0, 3}, {2, 3}, {0, 3}, {2, 3}}},
    {{{2, 1}, {2, 1}, {2, 3}, {2, 3}}}, {{{0, 1}, {2, 1}, {0, 3}, {2, 3}}}, {{{1, 2}, {1, 2}, {1, 2}, {1, 2}}},
    {{{1, 2}, {1, 2}, {1, 2}, {1, 2}}}, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
}};

// Column in the high four bits, row in the low four: column 11, row 2 gives 0xB2. Both must be
// below 16, which holds for autotile kinds 0 to 11, whose cells reach column 11 and row 15 at
// most.
constexpr std::uint32_t key_byte(ChipsetCell cell) {
  return static_cast<std::uint32_t>(cell.column * 16 + cell.row) & 0xffu;
}

// The key of four quarters, top-left in the most significant byte.
constexpr std::uint32_t compose_key(const std::array<ChipsetCell, 4>& quarters) {
  std::uint32_t key = 0;
  for (const ChipsetCell& cell : quarters) key = (key << 8) | key_byte(cell);
  return key;
}

}  // namespace

// Tiles run six to a row. The first 96 fill 16 rows from column 12, and the rest go on from column
// 18: index 100 gives column 22, row 0.
ChipsetCell lower_tile_cell(std::int32_t index) {
  if (index < 96) return {12 + index % 6, index / 6};
  return {18 + (index - 96) % 6, (index - 96) / 6};
}

// The first 48 start at row 8, below lower tiles 96 to 143, which fill rows 0 to 7 of the same
// columns. Later ones start again at column 24: index 50 gives column 26, row 0.
ChipsetCell upper_tile_cell(std::int32_t index) {
  if (index < 48) return {18 + index % 6, 8 + index / 6};
  return {24 + (index - 48) % 6, (index - 48) / 6};
}

// The kind picks the column and the frame the row: kind 2 in frame 3 is column 5, row 7.
ChipsetCell animated_tile_cell(std::int32_t kind, std::int32_t frame) { return {3 + kind, 4 + frame}; }

// Blocks come in pairs side by side. Kinds 0 to 3 lie in columns 0 to 5 from row 8 down, later
// ones from column 6 and row 0: kind 3 starts at (3, 12) and kind 7 at (9, 4).
ChipsetCell autotile_block(std::int32_t kind) {
  if (kind < 4) return {3 * (kind % 2), 8 + 4 * (kind / 2)};
  return {6 + 3 * (kind % 2), 2 * (kind - kind % 2) - 8};
}

// The id splits into kind (thousands), depth flags (fifties) and edge pattern (the remainder),
// which must be below `kWaterPatterns`. Id 1073 in frame 1 is kind 1, flags 1, pattern 23: the
// top-left quarter is flagged, the others take edge rows 2, 3 and 3 in column 4, and the key is
// 0x15424343.
std::uint32_t water_key(std::int32_t id, std::int32_t frame) {
  const std::int32_t kind = id / 1000;
  const std::int32_t depth_flags = (id % 1000) / 50;
  const std::int32_t pattern = id % 50;
  // Kind 1 has its own edge columns, three to the right of those the other kinds use.
  const std::int32_t edge_column = kind == 1 ? 3 + frame : frame;
  const bool deep = kind == 2;
  const ChipsetCell plain{frame, deep ? 7 : 4};
  const ChipsetCell flagged{frame, deep ? 6 : 5};
  std::array<ChipsetCell, 4> quarters{};
  for (std::size_t q = 0; q < 4; ++q) {
    const std::int8_t edge_row = kWaterEdgeRows[static_cast<std::size_t>(pattern)][q];
    // Bit q belongs to quarter q. It is tested before the edge table, so a flagged quarter shows
    // no edge.
    if ((depth_flags & (1 << q)) != 0) quarters[q] = flagged;
    else if (edge_row >= 0) quarters[q] = {edge_column, edge_row};
    else quarters[q] = plain;
  }
  return compose_key(quarters);
}

// Ids start at `kAutotileBase`, 50 to a kind. Base + 251 is kind 5, pattern 1: its block starts at
// (9, 0), the quarters are (11, 0) and three times (10, 2), and the key is 0xB0A2A2A2.
std::uint32_t autotile_key(std::int32_t id) {
  const std::int32_t kind = (id - kAutotileBase) / 50;
  const std::int32_t pattern = (id - kAutotileBase) % 50;
  const ChipsetCell block = autotile_block(kind);
  std::array<ChipsetCell, 4> quarters{};
  for (std::size_t q = 0; q < 4; ++q) {
    // Patterns 47 and 48 hold the same offsets as pattern 0, so within one kind these three share
    // a key.
    const Offset offset = kAutotileOffsets[static_cast<std::size_t>(pattern)][q];
    quarters[q] = {block.column + offset.dx, block.row + offset.dy};
  }
  return compose_key(quarters);
}

}  // namespace corvalen::gfx
