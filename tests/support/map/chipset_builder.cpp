/*
 * Edits a test database in place. The setters write to the first chipset through at(), so a
 * missing chipset or an index past the table throws std::out_of_range.
 */
#include "support/map/chipset_builder.hpp"

#include <string>

namespace corvalen::test {

void close_walls(lcf::Database& db) { set_upper_passage(db, kWallIndex, 0x00); }

void set_lower_passage(lcf::Database& db, std::size_t index, std::uint8_t bits) {
  db.chipsets.at(0).passable_data_lower.at(index) = bits;
}

void set_upper_passage(lcf::Database& db, std::size_t index, std::uint8_t bits) {
  db.chipsets.at(0).passable_data_upper.at(index) = bits;
}

void set_tile_terrain(lcf::Database& db, std::size_t index, std::int16_t terrain_id) {
  db.chipsets.at(0).terrain_data.at(index) = terrain_id;
}

lcf::Terrain& terrain_record(lcf::Database& db, std::int32_t id) {
  // Ids are positions counted from 1, so id must be at least 1. With one record present, id 3
  // appends records 2 and 3.
  while (db.terrains.size() < static_cast<std::size_t>(id)) {
    lcf::Terrain terrain;
    terrain.id = static_cast<std::int32_t>(db.terrains.size()) + 1;
    terrain.name = "Terrain" + std::to_string(terrain.id);
    db.terrains.push_back(std::move(terrain));
  }
  return db.terrains.at(static_cast<std::size_t>(id - 1));
}

}  // namespace corvalen::test
