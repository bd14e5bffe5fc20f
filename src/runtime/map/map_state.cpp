/*
 * Creates and empties the map state, and derives from the map, the database and the tree the
 * values that setup and loading need. A full reset builds on clear and also replaces the vehicles,
 * the common event slots and the player. The tile set, save count and loop tests read the loaded
 * map, and the encounter rate reads the player's map id, so those must be in place first.
 */
#include <algorithm>

#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

namespace {

// Encounter steps of a map without a node in the tree.
constexpr std::int32_t kDefaultEncounterRate = 25;

}  // namespace

// A linear search that yields the first node with the id. The pointer leads into the tree's own
// list, so it holds only while that list is unchanged.
const lcf::MapInfo* find_map_info(const lcf::TreeMap& tree, std::int32_t map_id) {
  const auto found = std::ranges::find(tree.maps, map_id, &lcf::MapInfo::id);
  return found == tree.maps.end() ? nullptr : &*found;
}

GameMap GameMap::create(const lcf::Database& db, const lcf::TreeMap& tree) {
  GameMap map;
  map.reset(db, tree);
  return map;
}

void GameMap::reset(const lcf::Database& db, const lcf::TreeMap& tree) {
  clear();
  need_refresh = true;
  foreground_exec_state = {};
  reset_common_event_slots(db);
  boat = for_vehicle(VehicleKind::Boat, db, tree);
  ship = for_vehicle(VehicleKind::Ship, db, tree);
  airship = for_vehicle(VehicleKind::Airship, db, tree);
  player = GamePlayer{};
}

// Leaves the player, vehicles and common event slots alone, since setup calls this on every change
// of map.
void GameMap::clear() {
  events.clear();
  loaded_map = lcf::Map{};
  map_info = lcf::SaveMapInfo{};
  panorama_offset_x = 0;
  panorama_offset_y = 0;
  switch_watchers.clear();
  variable_watchers.clear();
}

// Slots keep the database order, because loading a save restores their states by index.
void GameMap::reset_common_event_slots(const lcf::Database& db) {
  common_event_slots.clear();
  common_event_slots.reserve(db.commonevents.size());
  for (const lcf::CommonEvent& common_event : db.commonevents) {
    common_event_slots.push_back(CommonEventSlot{.state = std::nullopt, .common_event_id = common_event.id});
  }
}

void GameMap::change_tileset(std::int32_t chipset_id, const lcf::Database& db) {
  // Zero asks for the map's own tile set; a save written without a changed tile set stores that
  // zero.
  const std::int32_t id = chipset_id == 0 ? loaded_map.chipset_id : chipset_id;
  map_info.chipset_id = id;
  if (id >= 1 && static_cast<std::size_t>(id) <= db.chipsets.size()) {
    // Ids count from 1 and the list from 0, so id 3 reads entry 2; the range test above keeps id 0
    // from wrapping round.
    const lcf::Chipset& chipset = db.chipsets[static_cast<std::size_t>(id) - 1];
    current_chipset = id;
    lower_passability = chipset.passable_data_lower;
    upper_passability = chipset.passable_data_upper;
    chipset_animation_type = chipset.animation_type;
    chipset_animation_fast = chipset.animation_speed != 0;
  } else {
    current_chipset = 0;
  }
  // Short tables from the database pass every side on the tiles they miss.
  if (lower_passability.size() < lcf::Chipset::kLowerTiles) lower_passability.resize(lcf::Chipset::kLowerTiles, 15);
  if (upper_passability.size() < lcf::Chipset::kUpperTiles) upper_passability.resize(lcf::Chipset::kUpperTiles, 15);
}

// Saves store -1 when the current steps equal this rate, and loading turns a negative value back
// into it.
std::int32_t GameMap::default_encounter_rate(const lcf::TreeMap& tree) const {
  const lcf::MapInfo* node = find_map_info(tree, player.map_id);
  return node == nullptr ? kDefaultEncounterRate : node->encounter_steps;
}

// The second count is used only under the 2003 flag and when above 0: with 0 there and 12 in the
// plain count, the result is 12.
std::int32_t GameMap::map_save_count(std::int32_t engine_flags) const {
  if (has_engine_flags(engine_flags, engine_flags::kRpg2003) && loaded_map.save_count_2k3e > 0) {
    return loaded_map.save_count_2k3e;
  }
  return loaded_map.save_count;
}

bool GameMap::loops_x() const { return loaded_map.scroll_type == 2 || loaded_map.scroll_type == 3; }
bool GameMap::loops_y() const { return loaded_map.scroll_type == 1 || loaded_map.scroll_type == 3; }

}  // namespace corvalen::runtime
