// Per-case tiles for the map tests: tile ids by chipset index, and the
// passability bytes and terrains of the chipset (id 1) of map_database().
#pragma once

#include <cstddef>
#include <cstdint>

#include "lcf/database/database.hpp"

namespace corvalen::test {

// A plain lower tile of chipset index 18 + n (through the identity
// substitution table).
constexpr std::int16_t plain_tile(std::int32_t n) { return static_cast<std::int16_t>(5000 + n); }
// Piece `piece` (0..49) of autotile kind `kind`, chipset index 6 + kind.
constexpr std::int16_t autotile(std::int32_t kind, std::int32_t piece) {
  return static_cast<std::int16_t>(4000 + 50 * kind + piece);
}
// An upper tile of upper chipset index n.
constexpr std::int16_t upper_tile(std::int32_t n) { return static_cast<std::int16_t>(10000 + n); }

// The upper chipset index that close_walls() closes on every side.
inline constexpr std::int32_t kWallIndex = 2;
void close_walls(lcf::Database& db);

void set_lower_passage(lcf::Database& db, std::size_t index, std::uint8_t bits);
void set_upper_passage(lcf::Database& db, std::size_t index, std::uint8_t bits);
// The lower tiles of chipset index `index` stand on terrain `terrain_id`.
void set_tile_terrain(lcf::Database& db, std::size_t index, std::int16_t terrain_id);
// Terrain record `id`, made (with every record below it) when missing.
lcf::Terrain& terrain_record(lcf::Database& db, std::int32_t id);

}  // namespace corvalen::test
