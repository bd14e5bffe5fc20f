#include <algorithm>
#include <cstdint>

#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/map_tree.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/map_tree_walk.hpp"

namespace corvalen::runtime {

namespace {

// The chipset index of a tile id: water and animated tiles first, then the
// autotile blocks of 50 ids each, then the plain lower tiles (18..161) and
// the upper tiles (162..305). Ids no editor writes give 0.
std::int32_t chipset_index(std::int32_t tile_id) {
  if (tile_id < 1000) return 0;
  if (tile_id < 2000) return 1;
  if (tile_id < 3000) return 2;
  if (tile_id < 3150) return 3 + (tile_id - 3000) / 50;
  if (tile_id >= 4000 && tile_id < 4600) return 6 + (tile_id - 4000) / 50;
  if (tile_id >= 5000 && tile_id < 5144) return tile_id - 4982;
  if (tile_id >= 10000 && tile_id < 10144) return tile_id - 9838;
  return 0;
}

// First and last chipset index of the plain lower tiles, which the lower
// substitution table can replace.
constexpr std::int32_t kFirstPlainLower = 18;
constexpr std::int32_t kLastPlainLower = 161;

// The index of the cell in a row-major layer, or none outside the map or
// past the layer's data.
std::optional<std::size_t> cell_index(const lcf::Map& map, std::int64_t x, std::int64_t y, std::size_t layer_size) {
  if (x < 0 || y < 0 || x >= map.width || y >= map.height) return std::nullopt;
  const auto index = static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(map.width) +
                     static_cast<std::uint64_t>(x);
  if (index >= layer_size) return std::nullopt;
  return static_cast<std::size_t>(index);
}

}  // namespace

std::int32_t GameMap::terrain_id_at(std::int32_t x, std::int32_t y, const lcf::Database& db) const {
  if (current_chipset <= 0 || static_cast<std::size_t>(current_chipset) > db.chipsets.size()) return 1;
  const auto& terrains = db.chipsets[static_cast<std::size_t>(current_chipset) - 1].terrain_data;
  if (terrains.empty()) return 1;
  std::int64_t cell_x = x;
  std::int64_t cell_y = y;
  if (loops_x() && loaded_map.width > 0) cell_x = (cell_x % loaded_map.width + loaded_map.width) % loaded_map.width;
  if (loops_y() && loaded_map.height > 0) {
    cell_y = (cell_y % loaded_map.height + loaded_map.height) % loaded_map.height;
  }
  std::int32_t index = 0;
  if (const auto cell = cell_index(loaded_map, cell_x, cell_y, loaded_map.lower_layer.size())) {
    const std::int32_t tile_id = loaded_map.lower_layer[*cell];
    index = chipset_index(tile_id);
    const bool animated = tile_id >= 2000 && tile_id < 3000;
    const auto& substitutes = map_info.lower_tiles;
    if (!animated && index >= kFirstPlainLower && index <= kLastPlainLower &&
        static_cast<std::size_t>(index - kFirstPlainLower) < substitutes.size()) {
      index = substitutes[static_cast<std::size_t>(index - kFirstPlainLower)] + kFirstPlainLower;
    }
  }
  return static_cast<std::size_t>(index) < terrains.size() ? terrains[static_cast<std::size_t>(index)] : 1;
}

std::vector<std::int32_t> GameMap::tile_ids_in_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                                                    std::int32_t height, std::int32_t layer) const {
  std::vector<std::int32_t> tiles;
  if (width <= 0 || height <= 0) return tiles;
  // The caller stores the ids in variables: no more than there can be.
  constexpr auto cap = static_cast<std::int64_t>(limits::kMaxVariableId);
  const std::int64_t area = static_cast<std::int64_t>(width) * height;
  tiles.reserve(static_cast<std::size_t>(std::min(area, cap)));
  const bool upper = layer >= 1;
  const auto& tile_layer = upper ? loaded_map.upper_layer : loaded_map.lower_layer;
  // Upper-layer ids are answered 162 lower, the count of lower chipset tiles.
  const std::int32_t base = upper ? 162 : 0;
  for (std::int64_t row = y; row < static_cast<std::int64_t>(y) + height; ++row) {
    for (std::int64_t column = x; column < static_cast<std::int64_t>(x) + width; ++column) {
      if (static_cast<std::int64_t>(tiles.size()) >= cap) return tiles;
      const auto cell = cell_index(loaded_map, column, row, tile_layer.size());
      tiles.push_back(cell ? tile_layer[*cell] - base : 0);
    }
  }
  return tiles;
}

void GameMap::fill_battle_setup(BattleRequest& request, const lcf::Database& db, const lcf::TreeMap& tree) const {
  // Tree setting of the battle background: 0 as the parent, 2 named.
  constexpr std::int32_t kAsParent = 0;
  constexpr std::int32_t kNamed = 2;
  request.terrain_id = terrain_id_at(player.position_x, player.position_y, db);
  const lcf::MapInfo* node = walk_up_map_tree(
      tree, player.map_id, [](const lcf::MapInfo& info) { return info.background_type == kAsParent; });
  if (node != nullptr && node->background_type == kNamed) request.background_name = node->background_name;
}

}  // namespace corvalen::runtime
