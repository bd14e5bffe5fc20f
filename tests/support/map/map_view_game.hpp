// A game state over a temporary game folder of flat-colour images made in
// code, for the map renderer's pixel tests, its golden and its benchmark:
// a 20 x 15 map of ground tiles on the chipset "Flat", a charset, a
// panorama, pictures, a System graphic and a battle animation sheet, every
// region in a colour of its own so a probe of a drawn frame tells which
// layer landed where. Free of GoogleTest.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "gfx/bitmap/pixel.hpp"
#include "runtime/map/events/game_event.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/state/game_parts.hpp"
#include "support/game/record_owner.hpp"

namespace corvalen::test {

inline constexpr std::int32_t kMapViewWidth = 20;
inline constexpr std::int32_t kMapViewHeight = 15;

inline constexpr gfx::Pixel kPanoramaColour = gfx::rgba(90, 40, 140, 255);
inline constexpr gfx::Pixel kGroundColour = gfx::rgba(60, 150, 70, 255);
inline constexpr gfx::Pixel kRoofColour = gfx::rgba(170, 110, 50, 255);
inline constexpr gfx::Pixel kTreeColour = gfx::rgba(20, 80, 40, 255);
inline constexpr gfx::Pixel kPictureColour = gfx::rgba(250, 140, 20, 255);
inline constexpr gfx::Pixel kAnimationColour = gfx::rgba(40, 220, 230, 255);
inline constexpr gfx::Pixel kLargeAnimationColour = gfx::rgba(230, 40, 200, 255);

// Tiles of the chipset "Flat": opaque ground, a hole that shows the
// panorama, and upper tiles: none, a roof below the characters and a tree
// above them.
inline constexpr std::int16_t kGroundTile = 5000;
inline constexpr std::int16_t kHoleTile = 5001;
inline constexpr std::int16_t kNoUpperTile = 10000;
inline constexpr std::int16_t kRoofTile = 10001;
inline constexpr std::int16_t kTreeTile = 10002;

// The charset "Flat" (288 x 256): every cell of every block is a 24 x 32
// rectangle of its own colour with a 2-pixel darker border.
gfx::Pixel charset_colour(std::int32_t block, std::int32_t column, std::int32_t row);
// The colour of digit d (0..9) and of the colon of the System graphic "Flat".
gfx::Pixel timer_digit_colour(std::int32_t digit);
inline constexpr gfx::Pixel kTimerColonColour = gfx::rgba(255, 255, 255, 255);
// The flat square of text colour i (0..19) of the System graphic "Flat".
gfx::Pixel text_colour(std::int32_t colour);

class MapViewGame {
 public:
  // Writes the images, mounts the folder and sets up the map: every cell
  // ground, no upper tiles, the player at (0, 0) on map 1 in block 1 of
  // "Flat", the vehicles elsewhere, the System graphic "Flat".
  MapViewGame();
  MapViewGame(const MapViewGame&) = delete;
  MapViewGame& operator=(const MapViewGame&) = delete;
  ~MapViewGame();

  // A PNG of RGBA pixels (rows from the top) at <folder>/<name>.png.
  void write_image(std::string_view folder, std::string_view name, std::uint32_t width, std::uint32_t height,
                   std::span<const gfx::Pixel> pixels) const;
  void write_flat_image(std::string_view folder, std::string_view name, std::uint32_t width, std::uint32_t height,
                        gfx::Pixel colour) const;

  void set_lower(std::int32_t x, std::int32_t y, std::int16_t tile);
  void set_upper(std::int32_t x, std::int32_t y, std::int16_t tile);
  // An event drawn with block `block` of "Flat" at (x, y) on `layer`.
  runtime::GameEvent& add_event(std::int32_t x, std::int32_t y, std::int32_t block, std::int32_t layer);
  // Picture `id` showing `name` centred at (x, y) on map layer `layer`.
  runtime::GamePicture& show_picture(std::int32_t id, std::string name, double x, double y, std::int32_t layer);

  RecordOwner record;
  runtime::GameParts game;

 private:
  std::string folder_;
};

}  // namespace corvalen::test
