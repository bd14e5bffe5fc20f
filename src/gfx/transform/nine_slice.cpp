/*
 * Assembles a frame by tiling the edges, blitting the four corners and then tiling the centre, all
 * clipped to a fresh bitmap that the caller receives.
 */
#include "gfx/transform/nine_slice.hpp"

#include <algorithm>

#include "gfx/transform/transformed_blit.hpp"
#include "lcf/arith.hpp"

namespace corvalen::gfx {

std::shared_ptr<Bitmap> nine_slice(std::int32_t width, std::int32_t height, const Bitmap& sheet,
                                   std::int32_t sheet_x) {
  auto frame = Bitmap::create(static_cast<std::uint32_t>(std::max(width, 0)),
                              static_cast<std::uint32_t>(std::max(height, 0)), true);
  if (frame->empty()) return frame;
  Bitmap& out = *frame;
  // The sheet's columns at offsets 8 and 24 of the block; the block's
  // position comes from game data.
  const std::int32_t x8 = lcf::saturating_add(sheet_x, 8);
  const std::int32_t x24 = lcf::saturating_add(sheet_x, 24);
  // Both sides are at least 1 here, so neither subtraction overflows. Below 16 the corners
  // overlap: width 12 puts the right ones at column 4, over the left ones.
  const std::int32_t right = width - 8;
  const std::int32_t bottom = height - 8;
  const auto tile = [&](std::int32_t pattern_x, std::int32_t pattern_y, PixelRect from, PixelRect to) {
    blit_tiled(out, pattern_x, pattern_y, from, sheet, to, kFullOpacity, BlitMode::Normal);
  };
  // The pattern offset of 8 cancels the target's start at 8, so output column x shows pattern
  // column x mod 16: column 8 begins halfway through the 16-pixel piece.
  if (width > 16) {
    tile(8, 0, {x8, 0, 16, 8}, {8, 0, width - 16, 8});
    tile(8, 0, {x8, 24, 16, 8}, {8, bottom, width - 16, 8});
  }
  if (height > 16) {
    tile(0, 8, {sheet_x, 8, 8, 16}, {0, 8, 8, height - 16});
    tile(0, 8, {x24, 8, 8, 16}, {right, 8, 8, height - 16});
  }
  out.blit(0, 0, sheet, {sheet_x, 0, 8, 8}, kFullOpacity, BlitMode::Normal);
  out.blit(right, 0, sheet, {x24, 0, 8, 8}, kFullOpacity, BlitMode::Normal);
  out.blit(0, bottom, sheet, {sheet_x, 24, 8, 8}, kFullOpacity, BlitMode::Normal);
  out.blit(right, bottom, sheet, {x24, 24, 8, 8}, kFullOpacity, BlitMode::Normal);
  if (width > 16 && height > 16) tile(8, 8, {x8, 8, 16, 16}, {8, 8, width - 16, height - 16});
  return frame;
}

}  // namespace corvalen::gfx
