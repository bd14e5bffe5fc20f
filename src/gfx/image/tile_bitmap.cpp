// The 16 x 16 bitmaps of single upper-layer chipset tiles, which map
// events use as their graphic.
#include <algorithm>
#include <limits>

#include "gfx/image/image_cache.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kFirstUpperTile = 10000;

// Upper-layer tiles 10000 to 10047 lie in columns 18 to 23, rows 8 to 15
// of a chipset; 10048 to 10143 in columns 24 to 29, rows 0 to 15.
PixelRect tile_source(std::int32_t tile_id) {
  std::int32_t o = 0;
  if (__builtin_sub_overflow(tile_id, kFirstUpperTile, &o)) o = std::numeric_limits<std::int32_t>::min();
  std::int64_t column = 0;
  std::int64_t row = 0;
  if (o < 48) {
    column = o % 6 + 18;
    row = o / 6 + 8;
  } else {
    column = (std::int64_t{o} - 48) % 6 + 24;
    row = (std::int64_t{o} - 48) / 6;
  }
  // Far-off ids place the rectangle outside any chipset, where it copies
  // nothing.
  const auto position = [](std::int64_t cell) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(cell * 16, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  };
  return {position(column), position(row), 16, 16};
}

}  // namespace

std::size_t ImageCache::TileKeyHash::operator()(const TileKeyView& key) const {
  return std::hash<std::string_view>{}(key.chipset) ^ (static_cast<std::size_t>(key.tile_id) * 0x9E3779B97F4A7C15ull);
}

std::shared_ptr<Bitmap> ImageCache::tile_bitmap(std::string_view chipset_name, const Bitmap& chipset,
                                                std::int32_t tile_id) {
  if (const auto found = tiles_.find(TileKeyView{chipset_name, tile_id}); found != tiles_.end()) return found->second;
  auto tile = Bitmap::create(16, 16, true);
  tile->blit(0, 0, chipset, tile_source(tile_id), kFullOpacity, BlitMode::Copy);
  tiles_.emplace(TileKey{std::string(chipset_name), tile_id}, tile);
  return tile;
}

}  // namespace corvalen::gfx
