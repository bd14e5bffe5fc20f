// One tile layer of a map drawn into the frame. The map renderer owns two:
// a lower-layer tilemap (water, animated tiles, autotiles and lower tiles)
// and an upper-layer one (upper tiles), and draws each twice a frame: the
// cells below the characters, then the cells that cover them.
//
// Water tiles and autotiles are put together from quarters of chipset
// cells. `set_map_data` composes each distinct combination once into an
// atlas; drawing only copies whole 16 x 16 tiles. Under a non-neutral tone
// each source tile is toned the first time it is drawn, into a toned copy
// of its source made at the first toned draw, and reused until the tone
// changes.
//
// The renderer writes the public settings directly (passability,
// substitution, size, loops, animation, scroll, centring) and calls
// `rebuild_cells` after changing the lists or the size. Map sizes come from
// map files: a layer of more than `limits::kMaxMapCells` cells draws
// nothing and allocates no cells.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/transform/tile_atlas.hpp"
#include "gfx/effects/tone.hpp"

namespace corvalen::gfx {

// Draw flags of a cell.
inline constexpr std::int32_t kLowerBelow = 0;
inline constexpr std::int32_t kLowerAbove = 100;
inline constexpr std::int32_t kUpperBelow = 1;
inline constexpr std::int32_t kUpperAbove = 101;

struct TileCell {
  std::int16_t id = 0;
  std::uint8_t flag = 0;

  friend constexpr bool operator==(const TileCell&, const TileCell&) = default;
};

// A composed water tile or autotile and its atlas slot.
struct TilePiece {
  std::uint8_t present = 0;
  std::uint8_t column = 0;
  std::uint8_t row = 0;
};

class Tilemap {
 public:
  // Layer 0 makes a lower-layer tilemap, any other value an upper-layer one.
  explicit Tilemap(std::int32_t layer);

  // Takes the chipset image (or none). A lower layer that already holds
  // composed tiles re-renders its atlases from it; slots stay valid.
  void set_chipset(std::shared_ptr<Bitmap> bitmap);

  // Takes the layer's tile ids (row-major), rebuilds the cells and, in a
  // lower layer, composes the water tiles and autotiles the map uses.
  void set_map_data(std::vector<std::int16_t> tiles);

  // Recomputes each cell's tile id and draw flag from the data, the size,
  // the passability and the substitution. `cells` grows to the map's size
  // but never shrinks.
  void rebuild_cells();

  // Draws the visible cells whose draw flag is `flag`, animated for the
  // frame counter.
  void draw_layer(Bitmap& frame, std::int32_t flag, std::uint32_t counter);

  // A new tone discards every toned tile.
  void set_tone(const Tone& new_tone);

  // The water animation frame (0..2) and the animated-tile frame (0..3)
  // shown at a frame counter.
  std::int32_t water_frame(std::uint32_t counter) const;
  static std::int32_t animated_frame(std::uint32_t counter);

  // Settings the renderer writes.
  // Lower layer: 162 bytes (water kinds, animated tiles, autotile kinds,
  // lower tiles); upper layer: 144.
  std::vector<std::uint8_t> passability;
  // Tile index -> the tile index drawn; an index past the list maps to itself.
  std::vector<std::uint8_t> substitution;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t scroll_x = 0;
  std::int32_t scroll_y = 0;
  // Move the map right and down when it is smaller than the screen.
  std::int32_t centre_x = 0;
  std::int32_t centre_y = 0;
  // Frames per water animation step.
  std::int32_t anim_speed = 1;
  // 0: water frames run 0, 1, 2, 1; otherwise 0, 1, 2.
  std::int32_t anim_type = 0;
  bool loop_x = false;
  bool loop_y = false;

  // State, readable for the renderer's checks.
  std::int32_t layer = 0;
  std::vector<std::int16_t> map_data;
  std::vector<TileCell> cells;
  std::vector<TilePiece> water_pieces;
  std::vector<TilePiece> autotile_pieces;
  AtlasKeys water_keys;
  AtlasKeys autotile_keys;
  std::int32_t water_count = 0;
  std::int32_t autotile_count = 0;
  std::shared_ptr<Bitmap> chipset;
  std::shared_ptr<Bitmap> toned_chipset;
  std::shared_ptr<Bitmap> water_atlas;
  std::shared_ptr<Bitmap> toned_water_atlas;
  std::shared_ptr<Bitmap> autotile_atlas;
  std::shared_ptr<Bitmap> toned_autotile_atlas;
  std::unordered_set<std::uint32_t> toned_keys;
  Tone tone;

 private:
  bool lower() const { return layer == 0; }
  // width x height in 64 bits, or -1 when the size passes the cell cap.
  std::int64_t cell_count() const;
  // The tile index drawn for a tile index.
  std::int32_t substituted(std::int32_t index) const;
  std::uint8_t draw_flag(std::int32_t id) const;
  void compose_pieces();
  void build_atlases();
  void draw_cell(Bitmap& frame, std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t water,
                 std::int32_t animated);
  void draw_tile(Bitmap& frame, const Bitmap& source, std::shared_ptr<Bitmap>& toned, std::int32_t column,
                 std::int32_t row, std::uint32_t key, std::int32_t x, std::int32_t y);
};

}  // namespace corvalen::gfx
