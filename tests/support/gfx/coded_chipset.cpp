/*
 * Gives each pixel of a 480 x 256 bitmap a colour that encodes its own position, punches
 * transparent gaps into the upper-tile cells when asked, and runs the analysis last, once every
 * pixel is final.
 */
#include "support/gfx/coded_chipset.hpp"

namespace corvalen::test {
namespace {

// The cells of the 144 upper tiles: columns 18..23 of rows 8..15 and
// columns 24..29 of every row.
bool upper_tile_cell(std::int32_t column, std::int32_t row) {
  return (column >= 18 && column < 24 && row >= 8) || column >= 24;
}

}  // namespace

std::shared_ptr<gfx::Bitmap> coded_chipset(UpperTiles upper) {
  auto chipset = gfx::Bitmap::create(kChipsetWidth, kChipsetHeight, true);
  for (std::uint32_t py = 0; py < kChipsetHeight; ++py) {
    for (std::uint32_t px = 0; px < kChipsetWidth; ++px) {
      const CodedSource source{static_cast<std::int32_t>(px / 16), static_cast<std::int32_t>(py / 16),
                               static_cast<std::int32_t>((px / 8) % 2 + 2 * ((py / 8) % 2)),
                               static_cast<std::int32_t>(px % 8), static_cast<std::int32_t>(py % 8)};
      // x and y restart in each quarter, so the diagonal pattern does too: (0, 0) and (1, 2) are
      // cleared, (1, 0) stays.
      const bool gap = upper == UpperTiles::TwoLevel && upper_tile_cell(source.column, source.row) &&
                       (source.x + source.y) % 3 == 0;
      chipset->set_pixel(px, py, gap ? 0 : chipset_pixel(source));
    }
  }
  chipset->analyze(gfx::kAnalyzeAlpha | gfx::kAnalyzeTileClasses);
  return chipset;
}

}  // namespace corvalen::test
