// How a character's charset image is cut into cells and how its
// transparency, animation frame and terrain shape its drawing.
#pragma once

#include <cstdint>
#include <string_view>

#include "gfx/bitmap/rect.hpp"

namespace corvalen::scenes {

// A character's block of the charset (three frames by four facings) and
// the size of one cell of it.
struct CharsetBlock {
  gfx::PixelRect block;
  std::int32_t cell_width = 0;
  std::int32_t cell_height = 0;

  friend bool operator==(const CharsetBlock&, const CharsetBlock&) = default;
};

// Blocks are 72 x 128, except for a charset whose name begins with "$"
// when extended charsets are on: then a quarter of the image wide and half
// of it high. Eight blocks, four a row; `index` picks one.
CharsetBlock charset_block(std::string_view name, std::int32_t image_width, std::int32_t image_height,
                           bool extended, std::int32_t index);

// The cell of a facing and animation frame in the block (frames past 2
// show the middle one).
gfx::PixelRect charset_cell(const CharsetBlock& block, std::int32_t facing, std::int32_t anim_frame);

// The opacity of the sprite above and below the bush line.
struct CharacterOpacity {
  std::int32_t upper = 255;
  std::int32_t lower = 128;

  friend bool operator==(const CharacterOpacity&, const CharacterOpacity&) = default;
};

CharacterOpacity character_opacity(std::int32_t transparency);

// Shown at all: active, not hidden and not wholly transparent.
bool character_visible(bool active, bool hidden, std::int32_t transparency);

// Rows of a cell `height` high hidden in a bush of depth `bush` (1 a
// third, 2 a half, 3 or more the whole, 0 or less none).
std::int32_t bush_rows(std::int32_t height, std::int32_t bush);

}  // namespace corvalen::scenes
