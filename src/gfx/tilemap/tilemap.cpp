/*
 * Turns a layer's raw tile ids into cells that carry a draw flag, and prepares the atlases that
 * water tiles and autotiles are drawn from. New map data passes through the cells, then the
 * distinct pieces and their slots, then the atlas bitmaps, each step reading the result of the one
 * before. Toned copies are filled during drawing and tracked in `toned_keys`, so whatever replaces
 * or blanks their pixels must also clear that set.
 */
#include "gfx/tilemap/tilemap.hpp"

#include <algorithm>

#include "gfx/tilemap/tile_layout.hpp"
#include "lcf/limits.hpp"

namespace corvalen::gfx {
namespace {

// Passability bits that put a cell above the characters.
constexpr std::uint8_t kUpperAboveBit = 0x10;
constexpr std::uint8_t kLowerAboveBits = 0x30;

// Passability entries of the lower layer before the lower tiles: three
// water kinds, three animated tiles and twelve autotile kinds.
constexpr std::int32_t kLowerTilePassability = 18;

// Marks a piece present in the slot of its key, handing out the next slot
// for a key not seen before.
void add_piece(TilePiece& piece, std::uint32_t key, AtlasKeys& keys, std::int32_t& count) {
  // `count` is both the next free slot and the number in use: 130 gives column 2, row 2. Even if
  // all 6768 water pieces had keys of their own, the last row would be 105, which fits the byte.
  const AtlasSlot next{static_cast<std::uint8_t>(count % kAtlasColumns),
                       static_cast<std::uint8_t>(count / kAtlasColumns)};
  const auto [it, inserted] = keys.try_emplace(key, next);
  if (inserted) ++count;
  piece = {1, it->second.column, it->second.row};
}

}  // namespace

Tilemap::Tilemap(std::int32_t layer_number)
    : substitution(kChipsetTiles),
      layer(layer_number),
      water_pieces(static_cast<std::size_t>(kWaterFrames * kWaterKinds * kWaterDepthFlags * kWaterPatterns)),
      autotile_pieces(kAutotileIds) {
  // Starts as the identity, so tiles draw as themselves until the renderer writes a list; indices
  // up to 143 fit the byte.
  for (std::size_t i = 0; i < substitution.size(); ++i) substitution[i] = static_cast<std::uint8_t>(i);
}

std::int64_t Tilemap::cell_count() const {
  const std::int64_t count = std::int64_t{std::max(width, 0)} * std::max(height, 0);
  return count > static_cast<std::int64_t>(limits::kMaxMapCells) ? -1 : count;
}

std::int32_t Tilemap::substituted(std::int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= substitution.size()) return index;
  return substitution[static_cast<std::size_t>(index)];
}

std::uint8_t Tilemap::draw_flag(std::int32_t id) const {
  const auto has_bits = [&](std::int32_t p, std::uint8_t bits) {
    return p >= 0 && static_cast<std::size_t>(p) < passability.size() &&
           (passability[static_cast<std::size_t>(p)] & bits) != 0;
  };
  if (id >= kUpperTileBase) {
    const std::int32_t p = substituted(id - kUpperTileBase) & 0xff;
    return has_bits(p, kUpperAboveBit) ? kUpperAbove : kUpperBelow;
  }
  std::int32_t p = 0;
  // Entries 0..2 are water, 3..5 animated tiles and 6..17 autotile kinds, then the lower tiles: id
  // 4125 reads entry 6 + 125 / 50 = 8, and an unsubstituted id 5007 reads entry 25.
  if (id >= kLowerTileBase) p = kLowerTilePassability + substituted(id - kLowerTileBase);
  else if (id >= kAutotileBase) p = 6 + (id - kAutotileBase) / 50;
  else if (id >= kAnimatedTileBase) p = 3 + (id - kAnimatedTileBase) / 50;
  else p = std::max(id / 1000, 0);
  return has_bits(p, kLowerAboveBits) ? kLowerAbove : kLowerBelow;
}

void Tilemap::rebuild_cells() {
  const std::int64_t count = cell_count();
  // An empty or oversized map leaves the old cells in place, so code that walks `cells` must check
  // `cell_count` too.
  if (count <= 0) return;
  const auto size = static_cast<std::size_t>(count);
  if (cells.size() < size) cells.resize(size);
  for (std::size_t i = 0; i < size; ++i) {
    // Short map data is padded with id 0, which a lower layer treats as a water tile.
    const std::int16_t id = i < map_data.size() ? map_data[i] : std::int16_t{0};
    cells[i] = {id, draw_flag(id)};
  }
}

void Tilemap::set_map_data(std::vector<std::int16_t> tiles) {
  map_data = std::move(tiles);
  rebuild_cells();
  std::ranges::fill(water_pieces, TilePiece{});
  std::ranges::fill(autotile_pieces, TilePiece{});
  if (!lower()) return;
  compose_pieces();
  build_atlases();
  toned_keys.clear();
}

void Tilemap::compose_pieces() {
  water_keys.clear();
  autotile_keys.clear();
  water_count = 0;
  autotile_count = 0;
  // `cells` may still hold the tail of a larger earlier map, which must not claim slots; the -1 of
  // an oversized map becomes 0.
  const auto used = std::min<std::int64_t>(static_cast<std::int64_t>(cells.size()), std::max<std::int64_t>(cell_count(), 0));
  for (std::int64_t i = 0; i < used; ++i) {
    const std::int32_t id = cells[static_cast<std::size_t>(i)].id;
    if (valid_water_id(id)) {
      for (std::int32_t frame = 0; frame < kWaterFrames; ++frame) {
        TilePiece& piece = water_pieces[static_cast<std::size_t>(water_piece_index(id, frame))];
        if (piece.present == 0) add_piece(piece, water_key(id, frame), water_keys, water_count);
      }
    } else if (valid_autotile_id(id)) {
      TilePiece& piece = autotile_pieces[static_cast<std::size_t>(id - kAutotileBase)];
      if (piece.present == 0) add_piece(piece, autotile_key(id), autotile_keys, autotile_count);
    }
  }
}

void Tilemap::build_atlases() {
  // Without a chipset the keys and slots are kept, and `set_chipset` renders the atlases from them
  // later.
  if (!chipset) return;
  water_atlas = build_tile_atlas(*chipset, water_count, water_keys);
  autotile_atlas = build_tile_atlas(*chipset, autotile_count, autotile_keys);
  toned_water_atlas.reset();
  toned_autotile_atlas.reset();
}

void Tilemap::set_chipset(std::shared_ptr<Bitmap> bitmap) {
  chipset = std::move(bitmap);
  toned_keys.clear();
  toned_chipset.reset();
  if (!chipset) return;
  if (lower() && (!water_keys.empty() || !autotile_keys.empty())) build_atlases();
}

void Tilemap::set_tone(const Tone& new_tone) {
  if (new_tone == tone) return;
  tone = new_tone;
  for (const auto* toned : {&toned_chipset, &toned_water_atlas, &toned_autotile_atlas}) {
    // Blanks the copies but keeps their bitmaps; with the keys gone, `draw_tile` tones each tile
    // again when it next draws it.
    if (*toned) std::ranges::fill((*toned)->pixels(), Pixel{0});
  }
  toned_keys.clear();
}

}  // namespace corvalen::gfx
