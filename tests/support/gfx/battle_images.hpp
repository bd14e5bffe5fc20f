// Coded pictures of the battle field and its windows, whose pixels tell
// which cell of which image they came from: a System2 graphic whose every
// gauge, frame and digit cell has its own colour, a monster, a
// BattleCharSet of numbered 48 x 48 cells, a face set and flat backdrops.
// Free of GoogleTest.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::test {

// The colour of System2 cell (x, y) (in pixels of its top-left corner):
// the frame pieces, fills, gauge parts and digits (x 8 d, y 80) each get
// their own.
gfx::Pixel system2_cell_colour(std::int32_t x, std::int32_t y);
// 160 x 96; transparent outside the cells.
std::shared_ptr<gfx::Bitmap> coded_system2();

// A 32 x 40 monster: red growing to the right, green downward, blue 160,
// with transparent corners of 4 x 4.
std::shared_ptr<gfx::Bitmap> coded_monster();

// The colour of BattleCharSet cell (column, row).
gfx::Pixel charset_cell_colour(std::int32_t column, std::int32_t row);
// 144 x 192: 3 columns and 4 rows of 48 x 48 cells, each a 24 x 40 figure
// in its cell's colour on a transparent ground, with the cell's column
// marked by that many white pixels in its top row.
std::shared_ptr<gfx::Bitmap> numbered_battle_charset();

// The colour of face (index 0..15).
gfx::Pixel face_colour(std::int32_t index);
// 192 x 192: 16 faces of 48 x 48, each of one colour with a black border.
std::shared_ptr<gfx::Bitmap> coded_face_set();

// The colour of animation cell 0 and 1.
gfx::Pixel animation_mark_colour(std::int32_t cell);
// 480 x 96: battle animation cells 0 and 1, each a 20 x 20 square of its
// mark colour in the middle of its 96 x 96 cell; the rest transparent.
std::shared_ptr<gfx::Bitmap> coded_animation_sheet();

std::shared_ptr<gfx::Bitmap> flat_picture(std::uint32_t width, std::uint32_t height, gfx::Pixel colour);

// A picture as a PNG file's bytes (RGBA).
std::string png_file(const gfx::Bitmap& bitmap);

// The files of a game folder holding the pictures above: "System2/coded",
// "Monster/coded", "BattleCharSet/numbered", "FaceSet/Faces1" and
// "FaceSet/Faces2", and the flat backdrops "Backdrop/sky" (blue) and
// "Backdrop/dusk" (purple) and the animation sheet "Battle/marks", all PNG.
std::vector<std::pair<std::string, std::string>> battle_image_files();

}  // namespace corvalen::test
