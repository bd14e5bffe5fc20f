// The cell tests of the vehicles: where the player may step off a boat or
// ship, and where the airship may come down.
#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/passability/tile_passability.hpp"

namespace corvalen::runtime {

namespace {

bool event_stands_on(const GameEvent& event, std::int32_t x, std::int32_t y) {
  return event.character.active && event.page() != nullptr && event.character.position_x == x &&
         event.character.position_y == y;
}

// The way from `from` to `to` on an axis, the near way round when it loops.
std::int64_t near_delta(std::int32_t from, std::int32_t to, bool loops, std::int32_t size) {
  std::int64_t delta = static_cast<std::int64_t>(to) - from;
  if (loops && size > 0 && 2 * (delta < 0 ? -delta : delta) > size) delta += delta > 0 ? -size : size;
  return delta;
}

}  // namespace

bool GameMap::is_cell_free_for_player(std::int32_t x, std::int32_t y, const lcf::Database& db) const {
  if (!is_inside(x, y)) return false;
  for (const GameEvent& event : events) {
    if (event_stands_on(event, x, y) && event.character.layer == 1) return false;
  }
  const std::int64_t dx = near_delta(player.position_x, x, loops_x(), loaded_map.width);
  const std::int64_t dy = near_delta(player.position_y, y, loops_y(), loaded_map.height);
  return is_tile_passable(std::nullopt, entry_mask(dx, dy), x, y, true, true, db);
}

bool GameMap::can_airship_land(std::int32_t x, std::int32_t y, const lcf::Database& db) const {
  if (!is_inside(x, y)) return false;
  const lcf::Terrain* terrain = find_record(db.terrains, terrain_id_at(x, y, db));
  if (terrain == nullptr || !terrain->airship_land) return false;
  for (const GameEvent& event : events) {
    if (event_stands_on(event, x, y)) return false;
  }
  for (const GameVehicle* vehicle : {&boat, &ship}) {
    if (vehicle->map_id == player.map_id && vehicle->position_x == x && vehicle->position_y == y) return false;
  }
  return is_lower_tile_passable(passage::kSides, cell_index(*this, x, y)) &&
         (upper_passage(*this, x, y) & passage::kSides) != 0;
}

}  // namespace corvalen::runtime
