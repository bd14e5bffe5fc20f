// Drawing a tile layer: the visible window of cells, their animation
// frames, and each 16 x 16 tile copied from its source or its toned copy.
#include <cstdint>

#include "gfx/tilemap/tile_layout.hpp"
#include "gfx/tilemap/tilemap.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kTile = static_cast<std::int32_t>(kTileSize);

// Tile key families: keys of different families never collide.
constexpr std::uint32_t kUpperFamily = 0;
constexpr std::uint32_t kLowerFamily = 1;
constexpr std::uint32_t kAutotileFamily = 2;
constexpr std::uint32_t kAnimatedFamily = 3;
constexpr std::uint32_t kWaterFamily = 4;

constexpr std::uint32_t tile_key(std::uint32_t family, std::int32_t value) {
  return (family << 24) | static_cast<std::uint32_t>(value);
}

// The visible span of map columns (or rows) for a view offset.
struct Span {
  std::int64_t first = 0;  // map index of the first cell
  std::int32_t start = 0;  // its screen position
  std::int32_t count = 0;
};

Span visible(std::int64_t offset, std::uint32_t screen) {
  const auto remainder = static_cast<std::int32_t>(offset & (kTile - 1));
  return {offset >> 4, -remainder,
          static_cast<std::int32_t>((screen + kTileSize - 1) / kTileSize) + (remainder != 0 ? 1 : 0)};
}

// The map index a visible cell shows, or -1 when it lies off a map that
// does not loop.
std::int64_t wrap(std::int64_t index, std::int32_t size, bool loops) {
  if (loops) return ((index % size) + size) % size;
  return index >= 0 && index < size ? index : -1;
}

}  // namespace

std::int32_t Tilemap::water_frame(std::uint32_t counter) const {
  const std::uint32_t step = counter / static_cast<std::uint32_t>(std::max(anim_speed, 1));
  if (anim_type != 0) return static_cast<std::int32_t>(step % 3);
  const std::uint32_t phase = step % 4;
  return phase == 3 ? 1 : static_cast<std::int32_t>(phase);
}

std::int32_t Tilemap::animated_frame(std::uint32_t counter) { return static_cast<std::int32_t>((counter / 6) % 4); }

void Tilemap::draw_layer(Bitmap& frame, std::int32_t flag, std::uint32_t counter) {
  if (!chipset || width <= 0 || height <= 0 || cell_count() < 0) return;
  const std::int32_t water = water_frame(counter);
  const std::int32_t animated = animated_frame(counter);
  const Span columns = visible(std::int64_t{scroll_x} - centre_x, frame.width());
  const Span rows = visible(std::int64_t{scroll_y} - centre_y, frame.height());
  for (std::int32_t v = 0; v < rows.count; ++v) {
    const std::int64_t map_row = wrap(rows.first + v, height, loop_y);
    if (map_row < 0) continue;
    for (std::int32_t u = 0; u < columns.count; ++u) {
      const std::int64_t map_column = wrap(columns.first + u, width, loop_x);
      if (map_column < 0) continue;
      // A size changed without `rebuild_cells` may point past the cells.
      const auto index = static_cast<std::uint64_t>(map_row * width + map_column);
      if (index >= cells.size()) continue;
      const TileCell cell = cells[index];
      if (cell.flag != flag) continue;
      draw_cell(frame, cell.id, columns.start + u * kTile, rows.start + v * kTile, water, animated);
    }
  }
}

void Tilemap::draw_cell(Bitmap& frame, std::int32_t id, std::int32_t x, std::int32_t y, std::int32_t water,
                        std::int32_t animated) {
  const auto in_range = [&](std::int32_t base) { return id >= base && id < base + kChipsetTiles; };
  if (!lower()) {
    if (!in_range(kUpperTileBase)) return;
    const std::int32_t index = substituted(id - kUpperTileBase);
    const ChipsetCell cell = upper_tile_cell(index);
    draw_tile(frame, *chipset, toned_chipset, cell.column, cell.row, tile_key(kUpperFamily, index), x, y);
  } else if (in_range(kLowerTileBase)) {
    const std::int32_t index = substituted(id - kLowerTileBase);
    const ChipsetCell cell = lower_tile_cell(index);
    draw_tile(frame, *chipset, toned_chipset, cell.column, cell.row, tile_key(kLowerFamily, index), x, y);
  } else if (id >= kAnimatedTileBase && id < kAutotileBase) {
    const ChipsetCell cell = animated_tile_cell((id - kAnimatedTileBase) / 50, animated);
    draw_tile(frame, *chipset, toned_chipset, cell.column, cell.row, tile_key(kAnimatedFamily, id + 4096 * animated),
              x, y);
  } else if (valid_water_id(id)) {
    const TilePiece piece = water_pieces[static_cast<std::size_t>(water_piece_index(id, water))];
    if (piece.present != 0 && water_atlas) {
      draw_tile(frame, *water_atlas, toned_water_atlas, piece.column, piece.row,
                tile_key(kWaterFamily, id + 4096 * water), x, y);
    }
  } else if (valid_autotile_id(id)) {
    const TilePiece piece = autotile_pieces[static_cast<std::size_t>(id - kAutotileBase)];
    if (piece.present != 0 && autotile_atlas) {
      draw_tile(frame, *autotile_atlas, toned_autotile_atlas, piece.column, piece.row, tile_key(kAutotileFamily, id),
                x, y);
    }
  }
}

void Tilemap::draw_tile(Bitmap& frame, const Bitmap& source, std::shared_ptr<Bitmap>& toned, std::int32_t column,
                        std::int32_t row, std::uint32_t key, std::int32_t x, std::int32_t y) {
  const AlphaClass cell_class = source.tile_class(column, row);
  if (cell_class == AlphaClass::Transparent) return;
  const PixelRect rect{column * kTile, row * kTile, kTile, kTile};
  const Bitmap* from = &source;
  if (!tone.neutral()) {
    // The copy is made on the first toned draw: most maps are never toned,
    // and a blank copy of every chipset and atlas cost their size again.
    if (!toned) toned = Bitmap::create(source.width(), source.height(), true);
    if (toned_keys.insert(key).second) apply_tone(*toned, rect.x, rect.y, &source, rect, tone, kFullOpacity);
    from = toned.get();
  }
  frame.blit(x, y, *from, rect, kFullOpacity, cell_class == AlphaClass::Opaque ? BlitMode::Copy : BlitMode::Normal);
}

}  // namespace corvalen::gfx
