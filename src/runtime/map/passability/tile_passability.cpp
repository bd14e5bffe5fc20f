// The tile side of passability: looping coordinates, both tile layers with
// their substitution tables, tile-graphic events and the terrain flags of
// vehicles.
#include "runtime/map/passability/tile_passability.hpp"

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

namespace {

constexpr std::int32_t kUpperTileBase = 10000;
constexpr std::int32_t kSubstitutedLowerBase = 18;

std::int32_t wrap(std::int32_t value, bool loops, std::int32_t size) {
  if (!loops || size <= 0) return value;
  return lcf::floor_mod(value, size);
}

// The lower passability table's index of a lower-layer tile id: the three
// water kinds, the three animated tiles, the twelve autotile kinds, then
// the plain tiles through the lower substitution table.
std::int32_t lower_chipset_index(std::int32_t tile_id, const lcf::Bytes& substitution) {
  if (tile_id < 3000) return tile_id / 1000;
  if (tile_id < 4000) return (tile_id - 3000) / 50 + 3;
  if (tile_id < 5000) return (tile_id - 4000) / 50 + 6;
  const auto plain = static_cast<std::size_t>(tile_id - 5000);
  const std::int32_t substituted =
      plain < substitution.size() ? substitution[plain] : static_cast<std::int32_t>(plain & 0xFF);
  return substituted + kSubstitutedLowerBase;
}

// The edge pieces of a wall autotile that characters walk on: its top and
// bottom rows.
bool is_walkable_wall_piece(std::int32_t piece) {
  return (piece >= 20 && piece <= 23) || (piece >= 33 && piece <= 37) || piece == 42 || piece == 43 || piece == 45 ||
         piece == 46;
}

VehicleKind vehicle_of(std::optional<CharacterRef> ref) {
  if (!ref || !ref->is_vehicle()) return VehicleKind::None;
  const VehicleKind kind = ref->vehicle_kind();
  return kind == VehicleKind::Boat || kind == VehicleKind::Ship || kind == VehicleKind::Airship ? kind
                                                                                                : VehicleKind::None;
}

// The event drawn as a lower-layer tile on the cell that decides it: the
// last one in list order, other than the mover.
const GameEvent* tile_event_at(const GameMap& map, std::int32_t x, std::int32_t y, std::optional<CharacterRef> mover) {
  const GameEvent* found = nullptr;
  for (std::size_t i = 0; i < map.events.size(); ++i) {
    if (mover && *mover == CharacterRef::event(i)) continue;
    const GameEvent& event = map.events[i];
    const GameCharacter& character = event.character;
    if (character.position_x != x || character.position_y != y) continue;
    if (!character.active || event.page() == nullptr || character.through) continue;
    if (character.layer != 0 || !character.sprite_name.empty()) continue;
    found = &event;
  }
  return found;
}

}  // namespace

std::int32_t GameMap::wrap_x(std::int32_t x) const { return wrap(x, loops_x(), loaded_map.width); }

std::int32_t GameMap::wrap_y(std::int32_t y) const { return wrap(y, loops_y(), loaded_map.height); }

bool GameMap::is_inside(std::int32_t x, std::int32_t y) const {
  return x >= 0 && x < loaded_map.width && y >= 0 && y < loaded_map.height;
}

std::uint8_t exit_mask(std::int64_t dx, std::int64_t dy) {
  std::uint8_t mask = 0;
  if (dx > 0) mask |= passage::kRight;
  if (dx < 0) mask |= passage::kLeft;
  if (dy > 0) mask |= passage::kDown;
  if (dy < 0) mask |= passage::kUp;
  return mask;
}

std::uint8_t entry_mask(std::int64_t dx, std::int64_t dy) { return exit_mask(-dx, -dy); }

std::size_t cell_index(const GameMap& map, std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(map.loaded_map.width) + static_cast<std::size_t>(x);
}

std::uint8_t upper_passage(const GameMap& map, std::int32_t x, std::int32_t y) {
  const auto& layer = map.loaded_map.upper_layer;
  const std::size_t cell = cell_index(map, x, y);
  const std::int32_t tile_id = cell < layer.size() ? layer[cell] : kUpperTileBase;
  const auto tile = static_cast<std::size_t>(tile_id > kUpperTileBase ? tile_id - kUpperTileBase : 0);
  const auto& substitution = map.map_info.upper_tiles;
  const std::size_t index = tile < substitution.size() ? substitution[tile] : 0;
  return index < map.upper_passability.size() ? map.upper_passability[index] : 0;
}

bool GameMap::is_lower_tile_passable(std::uint8_t mask, std::size_t cell) const {
  const auto& layer = loaded_map.lower_layer;
  const std::int32_t tile_id = cell < layer.size() ? layer[cell] : 0;
  const std::int32_t index = cell < layer.size() ? lower_chipset_index(tile_id, map_info.lower_tiles) : 0;
  if (index < 0 || static_cast<std::size_t>(index) >= lower_passability.size()) return false;
  const std::uint8_t byte = lower_passability[static_cast<std::size_t>(index)];
  const bool autotile = tile_id >= 4000 && tile_id < 5000;
  if (autotile && (byte & passage::kWall) != 0 && is_walkable_wall_piece((tile_id - 4000) % 50)) return true;
  return (byte & mask) != 0;
}

bool GameMap::is_tile_passable(std::optional<CharacterRef> ref, std::uint8_t mask, std::int32_t x, std::int32_t y,
                               bool check_events, bool check_tiles, const lcf::Database& db) const {
  if (!is_inside(x, y)) return false;
  const VehicleKind vehicle = vehicle_of(ref);
  if (vehicle != VehicleKind::None) {
    const lcf::Terrain* terrain = find_record(db.terrains, terrain_id_at(x, y, db));
    if (terrain == nullptr) return false;
    if (vehicle == VehicleKind::Airship) return terrain->airship_pass;
    if (!(vehicle == VehicleKind::Ship ? terrain->ship_pass : terrain->boat_pass)) return false;
  }
  if (check_events) {
    const GameEvent* tile_event = tile_event_at(*this, x, y, ref);
    if (tile_event != nullptr && tile_event->character.sprite_id > 0) {
      const auto tile = static_cast<std::size_t>(tile_event->character.sprite_id);
      const std::uint8_t byte = tile < upper_passability.size() ? upper_passability[tile] : 0;
      if ((byte & passage::kStar) == 0) {
        // Boats and ships float only under star tiles.
        if (vehicle != VehicleKind::None) return false;
        return (byte & mask) != 0;
      }
    }
  }
  if (!check_tiles) return true;
  const std::uint8_t upper = upper_passage(*this, x, y);
  if (vehicle != VehicleKind::None) return (upper & passage::kStar) != 0;
  if ((upper & mask) == 0) return false;
  if ((upper & passage::kStar) == 0) return true;
  return is_lower_tile_passable(mask, cell_index(*this, x, y));
}

}  // namespace corvalen::runtime
