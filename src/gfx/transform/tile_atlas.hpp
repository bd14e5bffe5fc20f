// The atlas of composed 16 x 16 tiles that the tilemap draws water and
// autotiles from: each tile is put together from four 8 x 8 quarters of
// chipset cells.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// The atlas holds 64 slots per row.
inline constexpr std::int32_t kAtlasColumns = 64;

struct AtlasSlot {
  std::uint8_t column = 0;
  std::uint8_t row = 0;

  friend constexpr bool operator==(const AtlasSlot&, const AtlasSlot&) = default;
};

// Composition key -> slot. A key holds four bytes, most significant first,
// for the top-left, top-right, bottom-left and bottom-right quarters; each
// byte names a chipset cell by column (high nibble) and row (low nibble),
// and the quarter takes the same quarter of that cell.
using AtlasKeys = std::map<std::uint32_t, AtlasSlot>;

// A transparent 1024 x 16·ceil(slot_count / 64) bitmap (0 rows when
// slot_count <= 0) with each keyed tile copied to its slot, then analysed
// for its alpha and tile classes. A slot outside the atlas draws nothing; an
// atlas above the decoded-image cap is empty.
std::shared_ptr<Bitmap> build_tile_atlas(const Bitmap& chipset, std::int32_t slot_count, const AtlasKeys& keys);

}  // namespace corvalen::gfx
