// Where the tiles of a map layer come from: the number ranges of tile ids,
// the chipset cells of each family, and the four 8 x 8 quarters that water
// tiles and autotiles are put together from. The composition keys use the
// format of `build_tile_atlas`: one byte per quarter (top-left first),
// column in the high nibble and row in the low one.
#pragma once

#include <cstdint>

namespace corvalen::gfx {

// A 16 x 16 cell of the chipset.
struct ChipsetCell {
  std::int32_t column = 0;
  std::int32_t row = 0;

  friend constexpr bool operator==(const ChipsetCell&, const ChipsetCell&) = default;
};

// First ids of the families.
inline constexpr std::int32_t kAnimatedTileBase = 3000;
inline constexpr std::int32_t kAutotileBase = 4000;
inline constexpr std::int32_t kLowerTileBase = 5000;
inline constexpr std::int32_t kUpperTileBase = 10000;

// Lower and upper tiles per chipset, and the entries of a substitution list.
inline constexpr std::int32_t kChipsetTiles = 144;

inline constexpr std::int32_t kWaterKinds = 3;
inline constexpr std::int32_t kWaterDepthFlags = 16;
inline constexpr std::int32_t kWaterPatterns = 47;
inline constexpr std::int32_t kWaterFrames = 3;
inline constexpr std::int32_t kAutotileIds = 600;

// Ids 0..2999 whose depth flags (id mod 1000 <= 799) and pattern (<= 46)
// are valid.
constexpr bool valid_water_id(std::int32_t id) {
  return id >= 0 && id < kAnimatedTileBase && id % 1000 <= 799 && id % 50 < kWaterPatterns;
}

constexpr bool valid_autotile_id(std::int32_t id) { return id >= kAutotileBase && id < kAutotileBase + kAutotileIds; }

// The entry of a water piece in the tilemap's piece list, for a valid id.
constexpr std::int32_t water_piece_index(std::int32_t id, std::int32_t frame) {
  return ((frame * kWaterKinds + id / 1000) * kWaterDepthFlags + (id % 1000) / 50) * kWaterPatterns + id % 50;
}

// The cells of lower tile and upper tile `index` (any value; what lies past
// the chipset draws nothing).
ChipsetCell lower_tile_cell(std::int32_t index);
ChipsetCell upper_tile_cell(std::int32_t index);

// The cell of animated tile `kind` in animation frame `frame` (0..3).
ChipsetCell animated_tile_cell(std::int32_t kind, std::int32_t frame);

// The top-left cell of the 3 x 4 block of autotile `kind` (0..11).
ChipsetCell autotile_block(std::int32_t kind);

// The composition key of water tile `id` (valid) in frame `frame` (0..2).
std::uint32_t water_key(std::int32_t id, std::int32_t frame);

// The composition key of autotile `id` (valid).
std::uint32_t autotile_key(std::int32_t id);

}  // namespace corvalen::gfx
