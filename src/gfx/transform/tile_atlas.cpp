/*
 * Renders the composed tiles by copying four quarters per key from the chipset, then classifies
 * the result.
 */
#include "gfx/transform/tile_atlas.hpp"

namespace corvalen::gfx {

std::shared_ptr<Bitmap> build_tile_atlas(const Bitmap& chipset, std::int32_t slot_count, const AtlasKeys& keys) {
  // Rounds up: 65 slots need 2 rows.
  const std::int64_t rows = slot_count <= 0 ? 0 : (std::int64_t{slot_count} + kAtlasColumns - 1) / kAtlasColumns;
  auto atlas = Bitmap::create(kAtlasColumns * kTileSize, static_cast<std::uint32_t>(rows * kTileSize), true);
  if (slot_count <= 0 || atlas->empty()) return atlas;
  constexpr std::int32_t kQuarter = kTileSize / 2;
  for (const auto& [key, slot] : keys) {
    for (std::int32_t quarter = 0; quarter < 4; ++quarter) {
      // For key 0x00120000, quarter 1 reads byte 0x12: column 1, row 2, so its source starts at
      // (24, 32).
      const std::uint32_t cell = (key >> (24 - 8 * quarter)) & 0xffu;
      const std::int32_t dx = (quarter % 2) * kQuarter;
      const std::int32_t dy = (quarter / 2) * kQuarter;
      const PixelRect from{static_cast<std::int32_t>((cell >> 4) * kTileSize) + dx,
                           static_cast<std::int32_t>((cell & 0xfu) * kTileSize) + dy, kQuarter, kQuarter};
      atlas->blit(slot.column * static_cast<std::int32_t>(kTileSize) + dx,
                  slot.row * static_cast<std::int32_t>(kTileSize) + dy, chipset, from, kFullOpacity, BlitMode::Copy);
    }
  }
  // Must follow the copies, since `draw_tile` skips a tile or picks its blit mode by these
  // classes.
  atlas->analyze(kAnalyzeTileClasses | kAnalyzeAlpha);
  return atlas;
}

}  // namespace corvalen::gfx
