/*
 * Answers the map's movement and passability questions with constants, reading neither the map nor
 * the database: every test, the move itself and the path search return false, and nothing is
 * changed. A caller such as a route step therefore sees a refusal whatever cell it asks about.
 */
#include "lcf/database/database.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

bool GameMap::move_character(CharacterRef, std::int32_t, MapUpdateContext&) { return false; }
bool GameMap::is_passable(CharacterRef, std::int32_t, std::int32_t, std::int32_t, std::int32_t, MapUpdateContext&) {
  return false;
}
bool GameMap::is_tile_passable(std::optional<CharacterRef>, std::uint8_t, std::int32_t, std::int32_t, bool, bool,
                               const lcf::Database&) const {
  return false;
}
bool GameMap::is_lower_tile_passable(std::uint8_t, std::size_t) const { return false; }
bool GameMap::is_passable_static(CharacterRef, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool,
                                 const std::vector<std::int32_t>&, const lcf::Database&) const {
  return false;
}
bool GameMap::is_cell_free_for_player(std::int32_t, std::int32_t, const lcf::Database&) const { return false; }
bool GameMap::can_airship_land(std::int32_t, std::int32_t, const lcf::Database&) const { return false; }
// Hands the coordinate back as given, even when it lies outside the map or the axis loops.
std::int32_t GameMap::wrap_x(std::int32_t x) const { return x; }
std::int32_t GameMap::wrap_y(std::int32_t y) const { return y; }
bool GameMap::is_inside(std::int32_t, std::int32_t) const { return false; }
bool GameMap::find_path(CharacterRef, const PathRequest&, const lcf::Database&) { return false; }

}  // namespace corvalen::runtime
