/*
 * Works out where a character's picture lies in its charset image and how it is to be drawn:
 * opacity, visibility and the rows covered by bush. charset_block finds the character's block, and
 * charset_cell then picks one cell from it by facing and animation frame.
 */
#include "scenes/spriteset_map/character_cells.hpp"

#include <algorithm>

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kBlockWidth = 72;
constexpr std::int32_t kBlockHeight = 128;

// Each step takes off 32: 3 gives 159, and 8 gives -1, clamped to 0. The 64-bit product cannot
// overflow.
std::int32_t transparency_opacity(std::int32_t transparency) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(255 - std::int64_t{32} * transparency, 0, 255));
}

}  // namespace

CharsetBlock charset_block(std::string_view name, std::int32_t image_width, std::int32_t image_height,
                           bool extended, std::int32_t index) {
  std::int32_t width = kBlockWidth;
  std::int32_t height = kBlockHeight;
  // For these names the image itself is divided into 4 by 2 blocks, whatever its size.
  if (extended && name.starts_with('$')) {
    width = image_width / 4;
    height = image_height / 2;
  }
  // Saved sprite ids are untrusted: the block origin is worked in 64 bits
  // and clamped, landing far outside any image.
  const auto clamp = [](std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -(std::int64_t{1} << 30), std::int64_t{1} << 30));
  };
  // Blocks run four to a row: index 5 at the standard size starts at x 72, y 128.
  const gfx::PixelRect block{clamp(std::int64_t{width} * (index % 4)), clamp(std::int64_t{height} * (index / 4)),
                             width, height};
  return {block, width / 3, height / 4};
}

gfx::PixelRect charset_cell(const CharsetBlock& block, std::int32_t facing, std::int32_t anim_frame) {
  // A frame outside 0 to 2 uses the middle column.
  const std::int32_t column = anim_frame >= 0 && anim_frame < 3 ? anim_frame : 1;
  const std::int64_t row = std::clamp(facing, 0, 3);
  return {block.block.x + block.cell_width * column,
          static_cast<std::int32_t>(block.block.y + block.cell_height * row), block.cell_width, block.cell_height};
}

CharacterOpacity character_opacity(std::int32_t transparency) {
  const std::int32_t upper = transparency_opacity(transparency);
  // Half is rounded up, so 255 gives 128.
  return {upper, (upper + 1) / 2};
}

// Steps up to 7 still show (255 - 224 = 31); 8 and above do not.
bool character_visible(bool active, bool hidden, std::int32_t transparency) {
  return active && !hidden && 255 - std::int64_t{32} * transparency > 0;
}

// For a height of 32, bush 1 covers 32 / 3 = 10 rows and bush 2 covers 16. Zero or less covers
// none, and 3 or more covers all, which also keeps a zero divisor out of the division.
std::int32_t bush_rows(std::int32_t height, std::int32_t bush) {
  const std::int64_t divisor = 4 - std::int64_t{bush};
  if (divisor > 3) return 0;
  if (divisor < 2) return height;
  return static_cast<std::int32_t>(height / divisor);
}

}  // namespace corvalen::scenes
