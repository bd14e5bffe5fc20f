/*
 * Paints small pictures in which the colour of a pixel gives away the image cell it was copied
 * from, and packs them as PNG files for a game folder. Each colour function is shared by the
 * painter and the tests, so a test can ask for the expected colour instead of repeating it. The
 * steps between colours are chosen so that cells of one picture differ and no channel passes 255.
 */
#include "support/gfx/battle_images.hpp"

#include <array>

#include "gfx/image/png.hpp"

namespace corvalen::test {
namespace {

using gfx::rgba;

// The bitmap has an alpha channel and starts transparent; the painters rely on that for whatever
// they leave unpainted.
std::shared_ptr<gfx::Bitmap> blank(std::uint32_t width, std::uint32_t height) {
  return gfx::Bitmap::create(width, height, true);
}

// Overwrites pixels without blending, so a later fill replaces an earlier one. The right and
// bottom edges, x + w and y + h, are not painted.
void fill(gfx::Bitmap& bitmap, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, gfx::Pixel colour) {
  for (std::int32_t row = y; row < y + h; ++row)
    for (std::int32_t column = x; column < x + w; ++column) bitmap.set_pixel(column, row, colour);
}

struct Cell {
  std::int32_t x, y, w, h;
};

// The System2 cells the battle draws from.
constexpr std::array<Cell, 12> kSystem2Cells = {{
    {0, 32, 16, 48},  {16, 32, 16, 48}, {32, 32, 16, 48},  // face panel frame
    {48, 32, 16, 16}, {64, 32, 16, 16},                    // HP fill, full
    {48, 48, 16, 16}, {64, 48, 16, 16},                    // SP fill, full
    {0, 64, 16, 16},  {16, 64, 16, 16}, {32, 64, 16, 16},  // gauge ends and middle
    {48, 64, 16, 16}, {64, 64, 16, 16},                    // gauge fill, full
}};

}  // namespace

gfx::Pixel system2_cell_colour(std::int32_t x, std::int32_t y) {
  // Digit cells differ in red alone, by 25 a digit: digit 0 has 0 and digit 9, at x 72, has 225.
  if (y == 80) return rgba(static_cast<std::uint32_t>(25 * (x / 8)), 255, 255, 255);
  // Column sets red and row sets green, so no two cells match. Cell (64, 48) gets red 232 and
  // green 96.
  return rgba(static_cast<std::uint32_t>(40 + 3 * x), static_cast<std::uint32_t>(2 * y), 90, 255);
}

std::shared_ptr<gfx::Bitmap> coded_system2() {
  auto bitmap = blank(160, 96);
  for (const Cell& cell : kSystem2Cells) {
    fill(*bitmap, cell.x, cell.y, cell.w, cell.h, system2_cell_colour(cell.x, cell.y));
  }
  for (std::int32_t digit = 0; digit < 10; ++digit) {
    // A digit shows as a bar of digit + 1 rows over a dark cell.
    fill(*bitmap, 8 * digit, 80, 8, 16, rgba(20, 20, 20, 255));
    // The bars share their lowest row, 93, and grow upward: digit 0 fills just that row and digit
    // 9 fills rows 84 to 93. One column stays dark on either side, which keeps neighbouring digits
    // apart.
    fill(*bitmap, 8 * digit + 1, 94 - digit - 1, 6, digit + 1, system2_cell_colour(8 * digit, 80));
  }
  return bitmap;
}

std::shared_ptr<gfx::Bitmap> coded_monster() {
  auto bitmap = blank(32, 40);
  for (std::int32_t y = 0; y < 40; ++y)
    for (std::int32_t x = 0; x < 32; ++x) {
      const bool corner = (x < 4 || x >= 28) && (y < 4 || y >= 36);
      // The far corner would reach red 251 and green 196, so neither gradient wraps and each
      // pixel's colour gives its place.
      if (!corner) bitmap->set_pixel(x, y, rgba(static_cast<std::uint32_t>(96 + 5 * x), static_cast<std::uint32_t>(40 + 4 * y), 160, 255));
    }
  return bitmap;
}

gfx::Pixel charset_cell_colour(std::int32_t column, std::int32_t row) {
  return rgba(static_cast<std::uint32_t>(80 + 80 * column), static_cast<std::uint32_t>(60 * row), 200, 255);
}

std::shared_ptr<gfx::Bitmap> numbered_battle_charset() {
  auto bitmap = blank(144, 192);
  for (std::int32_t row = 0; row < 4; ++row)
    for (std::int32_t column = 0; column < 3; ++column) {
      const std::int32_t x = 48 * column;
      const std::int32_t y = 48 * row;
      fill(*bitmap, x + 12, y + 4, 24, 40, charset_cell_colour(column, row));
      // Column 0 gets one white pixel and column 2 gets three, so no cell is without a mark.
      fill(*bitmap, x + 12, y + 4, column + 1, 1, rgba(255, 255, 255, 255));
    }
  return bitmap;
}

gfx::Pixel face_colour(std::int32_t index) {
  // Face 15 ends at red 50 and green 235.
  return rgba(static_cast<std::uint32_t>(200 - 10 * index), static_cast<std::uint32_t>(100 + 9 * index), 60, 255);
}

std::shared_ptr<gfx::Bitmap> coded_face_set() {
  auto bitmap = blank(192, 192);
  for (std::int32_t index = 0; index < 16; ++index) {
    // Faces run left to right, then down: face 6 is in column 2 of row 1, at (96, 48).
    const std::int32_t x = 48 * (index % 4);
    const std::int32_t y = 48 * (index / 4);
    fill(*bitmap, x, y, 48, 48, rgba(0, 0, 0, 255));
    fill(*bitmap, x + 2, y + 2, 44, 44, face_colour(index));
  }
  return bitmap;
}

gfx::Pixel animation_mark_colour(std::int32_t cell) {
  return cell == 0 ? rgba(255, 230, 0, 255) : rgba(0, 230, 230, 255);
}

std::shared_ptr<gfx::Bitmap> coded_animation_sheet() {
  auto bitmap = blank(480, 96);
  // 38 free pixels on each side of the 20 centre the mark in its 96-pixel cell.
  for (std::int32_t cell = 0; cell < 2; ++cell) fill(*bitmap, 96 * cell + 38, 38, 20, 20, animation_mark_colour(cell));
  return bitmap;
}

std::shared_ptr<gfx::Bitmap> flat_picture(std::uint32_t width, std::uint32_t height, gfx::Pixel colour) {
  return gfx::Bitmap::create_filled(width, height, colour);
}

std::string png_file(const gfx::Bitmap& bitmap) {
  const auto bytes = gfx::encode_png(bitmap.width(), bitmap.height(), bitmap.pixels(), true);
  // A failed encoding gives an empty string, and the file is then listed without content.
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

std::vector<std::pair<std::string, std::string>> battle_image_files() {
  // Both face files hold the same picture, so a colour tells the face's index but not its file.
  return {
      {"System2/coded.png", png_file(*coded_system2())},
      {"Monster/coded.png", png_file(*coded_monster())},
      {"BattleCharSet/numbered.png", png_file(*numbered_battle_charset())},
      {"FaceSet/Faces1.png", png_file(*coded_face_set())},
      {"FaceSet/Faces2.png", png_file(*coded_face_set())},
      {"Backdrop/sky.png", png_file(*flat_picture(320, 240, rgba(60, 110, 200, 255)))},
      {"Backdrop/dusk.png", png_file(*flat_picture(320, 240, rgba(120, 60, 140, 255)))},
      {"Battle/marks.png", png_file(*coded_animation_sheet())},
  };
}

}  // namespace corvalen::test
