/*
 * Paints a small set of test images in memory, saves them as PNGs in a fresh temporary folder and
 * builds a game state that draws from that folder. The free functions fill Canvas objects with
 * flat rectangles; the constructor passes their pixels to write_image, then points the game's file
 * view at the folder and names the images in the database, the map and the player. After that, the
 * set, add and show methods edit the game state in memory and touch no files. The destructor
 * deletes the folder.
 */
#include "support/map/map_view_game.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "gfx/image/png.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::test {
namespace {

constexpr std::uint32_t kCell = 16;
constexpr std::int32_t kCharsetCellWidth = 24;
constexpr std::int32_t kCharsetCellHeight = 32;

// mkdtemp replaces the six X characters inside the string itself, so pattern holds the real path
// once the call succeeds. No fixture can be built without a folder, so failure ends the program.
std::string make_temp_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "corvalen-map-view-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    std::fputs("map view game: no temporary folder\n", stderr);
    std::abort();
  }
  return pattern;
}

// A canvas of transparent pixels to paint rectangles on.
struct Canvas {
  Canvas(std::uint32_t w, std::uint32_t h) : width(w), height(h), pixels(std::size_t{w} * h, 0) {}
  // The rectangle must lie wholly inside the canvas, as pixels are indexed without clipping. Later
  // fills overwrite earlier ones.
  void fill(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, gfx::Pixel colour) {
    for (std::int32_t row = y; row < y + h; ++row)
      for (std::int32_t column = x; column < x + w; ++column)
        pixels[static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column)] = colour;
  }
  std::uint32_t width;
  std::uint32_t height;
  std::vector<gfx::Pixel> pixels;
};

gfx::Pixel darker(gfx::Pixel p) {
  return gfx::rgba(gfx::red(p) / 2, gfx::green(p) / 2, gfx::blue(p) / 2, 255);
}

// Positions are cells of 16 pixels: the roof at cell (19, 8) starts at pixel (304, 128).
// Everything not painted stays transparent, including the tile that kHoleTile names, which lets
// the panorama show through.
Canvas chipset() {
  Canvas canvas(480, 256);
  canvas.fill(12 * kCell, 0, kCell, kCell, kGroundColour);       // lower tile 0
  canvas.fill(19 * kCell, 8 * kCell, kCell, kCell, kRoofColour);  // upper tile 1
  canvas.fill(20 * kCell, 8 * kCell, kCell, kCell, kTreeColour);  // upper tile 2
  return canvas;
}

Canvas charset() {
  Canvas canvas(288, 256);
  for (std::int32_t block = 0; block < 8; ++block) {
    for (std::int32_t row = 0; row < 4; ++row) {
      for (std::int32_t column = 0; column < 3; ++column) {
        // Blocks lie four to a row, each 72 x 128 pixels. Block 5, column 2, row 1 starts at x = 1
        // * 72 + 2 * 24 = 120 and y = 1 * 128 + 1 * 32 = 160.
        const std::int32_t x = block % 4 * 72 + column * kCharsetCellWidth;
        const std::int32_t y = block / 4 * 128 + row * kCharsetCellHeight;
        const gfx::Pixel colour = charset_colour(block, column, row);
        canvas.fill(x, y, kCharsetCellWidth, kCharsetCellHeight, darker(colour));
        // Painted second and inset by 2 pixels a side, so the darker fill survives only as the
        // border.
        canvas.fill(x + 2, y + 2, kCharsetCellWidth - 4, kCharsetCellHeight - 4, colour);
      }
    }
  }
  return canvas;
}

// Digit cells of 7 columns and a gap, the colon as two dots, and the grey
// airship shadow.
Canvas system_graphic() {
  Canvas canvas(160, 80);
  // Digits start 8 pixels apart but are 7 wide, so digit 9 covers x 104 to 110.
  for (std::int32_t digit = 0; digit < 10; ++digit) canvas.fill(32 + 8 * digit, 32, 7, 16, timer_digit_colour(digit));
  canvas.fill(114, 36, 3, 3, kTimerColonColour);
  canvas.fill(114, 42, 3, 3, kTimerColonColour);
  canvas.fill(128, 32, 32, 16, gfx::rgba(40, 40, 40, 255));
  // Ten squares to a row: colour 13 lands at x = 48, y = 64. The second row ends at y = 80, the
  // canvas height.
  for (std::int32_t colour = 0; colour < 20; ++colour)
    canvas.fill(colour % 10 * 16, 48 + colour / 10 * 16, 16, 16, text_colour(colour));
  return canvas;
}

// Cell 0 of a sheet of `size`-pixel cells: a square of a third of the cell
// in its middle.
Canvas animation_sheet(std::int32_t size, gfx::Pixel colour) {
  // Five cells wide and one high, with cells 1 to 4 left transparent. The division drops the
  // remainder: a 96-pixel cell gets a 32-pixel square at offset 32, a 128-pixel cell a 42-pixel
  // square at offset 42.
  Canvas canvas(static_cast<std::uint32_t>(5 * size), static_cast<std::uint32_t>(size));
  canvas.fill(size / 3, size / 3, size / 3, size / 3, colour);
  return canvas;
}

lcf::Animation one_cell_animation(std::string sheet, bool large) {
  lcf::Animation animation;
  animation.animation_name = std::move(sheet);
  animation.large = large;
  animation.frames.resize(10);
  // Each of the ten frames gets one cell with default values, so the frames do not differ from one
  // another.
  for (auto& frame : animation.frames) frame.cells.push_back({});
  return animation;
}

}  // namespace

// Replaces the low five bits of the base colour's green with column * 4 + row, which is at most 11
// for 3 columns and 4 rows and so fits. For block 1, column 2, row 3, green 80 is masked to 64 and
// becomes 75.
gfx::Pixel charset_colour(std::int32_t block, std::int32_t column, std::int32_t row) {
  static constexpr gfx::Pixel kBlocks[] = {
      gfx::rgba(220, 40, 40, 255),  gfx::rgba(40, 80, 220, 255),  gfx::rgba(230, 210, 40, 255),
      gfx::rgba(40, 200, 200, 255), gfx::rgba(200, 40, 200, 255), gfx::rgba(230, 130, 30, 255),
      gfx::rgba(220, 220, 220, 255), gfx::rgba(120, 120, 120, 255)};
  const gfx::Pixel base = kBlocks[block & 7];
  // The cell shows in the low bits of the green channel.
  return gfx::rgba(gfx::red(base), (gfx::green(base) & ~0x1fu) | static_cast<std::uint32_t>(column * 4 + row),
                   gfx::blue(base), 255);
}

gfx::Pixel timer_digit_colour(std::int32_t digit) {
  return gfx::rgba(250, static_cast<std::uint32_t>(25 * digit), 60, 255);
}

// Green rises as blue falls: colour 0 has green 0 and blue 240, colour 19 has green 228 and blue
// 12.
gfx::Pixel text_colour(std::int32_t colour) {
  return gfx::rgba(255, static_cast<std::uint32_t>(12 * colour), static_cast<std::uint32_t>(240 - 12 * colour), 255);
}

// game is built from the record that the member record owns, so record must stay declared before
// game in the class.
MapViewGame::MapViewGame() : game(*record.owned_record), folder_(make_temp_folder()) {
  const Canvas chips = chipset();
  write_image("ChipSet", "Flat", chips.width, chips.height, chips.pixels);
  const Canvas chars = charset();
  write_image("CharSet", "Flat", chars.width, chars.height, chars.pixels);
  const Canvas system = system_graphic();
  write_image("System", "Flat", system.width, system.height, system.pixels);
  const Canvas small = animation_sheet(96, kAnimationColour);
  write_image("Battle", "Flat", small.width, small.height, small.pixels);
  const Canvas large = animation_sheet(128, kLargeAnimationColour);
  write_image("Battle2", "Flat", large.width, large.height, large.pixels);
  write_flat_image("Panorama", "Flat", 64, 64, kPanoramaColour);
  write_flat_image("Picture", "Square", 32, 32, kPictureColour);

  game.record().file_system.game_view = *game.file_system.root_view.open_archive_view("file://" + folder_);
  game.engine_flags = runtime::engine_flags::kRpg2003 | runtime::engine_flags::kUpdatedRelease;
  game.database.chipsets.resize(1);
  game.database.chipsets[0].chipset_name = "Flat";
  game.database.system.system_name = "Flat";
  game.database.animations = {one_cell_animation("Flat", false), one_cell_animation("Flat", true)};
  // Chipset numbers count from 1, so this selects chipsets[0].
  game.map.current_chipset = 1;
  // Index 2 belongs to kTreeTile (10002 - 10000). The 0x10 bit puts that tile above the
  // characters; the roof at index 1 is not given it.
  game.map.upper_passability[2] |= 0x10;
  auto& map = game.map.loaded_map;
  map.width = kMapViewWidth;
  map.height = kMapViewHeight;
  map.lower_layer.assign(static_cast<std::size_t>(kMapViewWidth * kMapViewHeight), kGroundTile);
  map.upper_layer.assign(static_cast<std::size_t>(kMapViewWidth * kMapViewHeight), kNoUpperTile);
  auto& player = game.map.player;
  player.map_id = 1;
  player.sprite_name = "Flat";
  player.sprite_id = 1;
  // The player is on map 1, so vehicles on map 2 stay out of the drawn frame.
  for (runtime::GameVehicle* vehicle : {&game.map.boat, &game.map.ship, &game.map.airship}) vehicle->map_id = 2;
}

MapViewGame::~MapViewGame() {
  // The error_code overload reports a failed removal here instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void MapViewGame::write_image(std::string_view folder, std::string_view name, std::uint32_t width,
                              std::uint32_t height, std::span<const gfx::Pixel> pixels) const {
  const auto bytes = gfx::encode_png(width, height, pixels, true);
  if (!bytes) {
    std::fputs("map view game: a fixture image does not encode\n", stderr);
    std::abort();
  }
  const std::filesystem::path file = std::filesystem::path(folder_) / folder / (std::string(name) + ".png");
  // ofstream does not create folders, so the subfolder has to exist before the file is opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

void MapViewGame::write_flat_image(std::string_view folder, std::string_view name, std::uint32_t width,
                                   std::uint32_t height, gfx::Pixel colour) const {
  const std::vector<gfx::Pixel> pixels(std::size_t{width} * height, colour);
  write_image(folder, name, width, height, pixels);
}

// Cells are stored row by row: (3, 2) is index 2 * 20 + 3 = 43. The caller must keep x in 0 to 19
// and y in 0 to 14.
void MapViewGame::set_lower(std::int32_t x, std::int32_t y, std::int16_t tile) {
  game.map.loaded_map.lower_layer[static_cast<std::size_t>(y * kMapViewWidth + x)] = tile;
}

void MapViewGame::set_upper(std::int32_t x, std::int32_t y, std::int16_t tile) {
  game.map.loaded_map.upper_layer[static_cast<std::size_t>(y * kMapViewWidth + x)] = tile;
}

runtime::GameEvent& MapViewGame::add_event(std::int32_t x, std::int32_t y, std::int32_t block, std::int32_t layer) {
  runtime::GameEvent event;
  // Ids follow the list size, so the first event gets 1.
  event.event_id = static_cast<std::int32_t>(game.map.events.size()) + 1;
  event.character.map_id = 1;
  event.character.position_x = x;
  event.character.position_y = y;
  event.character.sprite_name = "Flat";
  event.character.sprite_id = block;
  event.character.layer = layer;
  return game.map.events.emplace_back(std::move(event));
}

runtime::GamePicture& MapViewGame::show_picture(std::int32_t id, std::string name, double x, double y,
                                                std::int32_t layer) {
  runtime::GamePicture& picture = *game.pictures.get_picture(id, game.log);
  picture.name = std::move(name);
  // Start, current and finish get the same value on each axis, so the picture has no distance left
  // to move.
  picture.start_x = picture.current_x = picture.finish_x = x;
  picture.start_y = picture.current_y = picture.finish_y = y;
  picture.map_layer = layer;
  return picture;
}

}  // namespace corvalen::test
