#include <algorithm>
#include <utility>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

namespace {

// A saved vehicle over the current one: the record keeps its own kind and
// frequency, and a route index past the route stands at its end.
void restore_vehicle(GameVehicle& vehicle, const lcf::SaveVehicleLocation& saved) {
  const std::int32_t kind = vehicle.vehicle;
  static_cast<lcf::SaveVehicleLocation&>(vehicle) = saved;
  vehicle.vehicle = kind;
  const auto route_length = lcf::saturating_cast<std::int32_t>(vehicle.move_route.move_commands.size());
  if (vehicle.move_route_index < 0 || vehicle.move_route_index >= route_length) {
    vehicle.move_route_index = route_length;
  }
}

// The saved events over the events fresh from the map file, both in
// ascending id order. A map event without a saved entry was destroyed
// before the save; a saved entry without a map event (a clone) is dropped,
// since games clone again after a load. Events run in ascending id order,
// so the destroyed ids come out sorted.
void restore_events(GameMap& map, const std::vector<lcf::SaveMapEvent>& saved) {
  std::vector<std::int32_t> destroyed;
  auto next = saved.begin();
  for (GameEvent& event : map.events) {
    while (next != saved.end() && next->id < event.event_id) ++next;
    if (next != saved.end() && next->id == event.event_id) {
      event.apply_save(*next);
    } else {
      destroyed.push_back(event.event_id);
    }
  }
  map.destroy_events(destroyed);
}

// The panorama a loaded map shows: the saved override, else the map's own.
void settle_panorama(lcf::SaveMapInfo& info, const lcf::Map& map) {
  if (!info.parallax_name.empty()) return;
  if (map.parallax_flag) {
    info.parallax_name = map.parallax_name;
    info.parallax_horz = map.parallax_loop_x;
    info.parallax_vert = map.parallax_loop_y;
    info.parallax_horz_auto = map.parallax_auto_loop_x;
    info.parallax_vert_auto = map.parallax_auto_loop_y;
    info.parallax_horz_speed = map.parallax_sx;
    info.parallax_vert_speed = map.parallax_sy;
  } else {
    info.parallax_horz = false;
    info.parallax_vert = false;
    info.parallax_horz_auto = false;
    info.parallax_vert_auto = false;
    info.parallax_horz_speed = 0;
    info.parallax_vert_speed = 0;
  }
}

}  // namespace

void GameMap::write_save(lcf::Save& save, const lcf::Database& db, const lcf::TreeMap& tree) const {
  save.foreground_event_execstate = foreground_exec_state;
  save.party_location = player;
  save.boat_location = boat;
  save.ship_location = ship;
  save.airship_location = airship;
  save.map_info = map_info;
  save.map_info.chipset_id = current_chipset == loaded_map.chipset_id ? 0 : current_chipset;
  if (map_info.encounter_steps == default_encounter_rate(tree)) save.map_info.encounter_steps = -1;
  save.map_info.events.clear();
  save.map_info.events.reserve(events.size());
  for (const GameEvent& event : events) save.map_info.events.push_back(event.to_save());
  save.panorama = lcf::SavePanorama{.pan_x = panorama_offset_x, .pan_y = panorama_offset_y};
  save.common_events.clear();
  save.common_events.reserve(common_event_slots.size());
  for (const CommonEventSlot& slot : common_event_slots) {
    save.common_events.push_back(
        lcf::SaveCommonEvent{.id = slot.common_event_id, .parallel_event_execstate = save_common_event_state(slot, db)});
  }
}

void GameMap::load_save(lcf::Map map, const lcf::SaveMapInfo& saved_info, const lcf::SaveVehicleLocation& saved_boat,
                        const lcf::SaveVehicleLocation& saved_ship, const lcf::SaveVehicleLocation& saved_airship,
                        const lcf::SaveEventExecState& saved_foreground, std::int32_t saved_panorama_x,
                        std::int32_t saved_panorama_y, const std::vector<lcf::SaveCommonEvent>& saved_common_events,
                        const lcf::Database& db, const lcf::TreeMap& tree, const EventRefreshContext& refresh,
                        GameRng& rng, std::int32_t screen_width, std::int32_t screen_height) {
  loaded_map = std::move(map);
  map_info = saved_info;
  panorama_offset_x = saved_panorama_x;
  panorama_offset_y = saved_panorama_y;
  setup_events(refresh, rng, screen_width, screen_height);

  const bool map_match = player.map_save_count == map_save_count(refresh.engine_flags);
  const bool db_match = player.database_save_count == db.system.save_count;
  reset_common_event_slots(db);
  if (map_match && db_match) {
    const std::size_t count = std::min(common_event_slots.size(), saved_common_events.size());
    for (std::size_t i = 0; i < count; ++i) {
      restore_common_event_state(common_event_slots[i], saved_common_events[i].parallel_event_execstate);
    }
  }
  const std::vector<lcf::SaveMapEvent> saved_events = std::exchange(map_info.events, {});
  if (map_match) restore_events(*this, saved_events);

  restore_vehicle(boat, saved_boat);
  restore_vehicle(ship, saved_ship);
  restore_vehicle(airship, saved_airship);
  foreground_exec_state = map_match ? saved_foreground : lcf::SaveEventExecState{};
  if (map_info.encounter_steps < 0) map_info.encounter_steps = default_encounter_rate(tree);

  // Only the English update of 2003 keeps a changed tile set in its saves.
  constexpr std::int32_t kKeepsTileset =
      engine_flags::kRpg2003 | engine_flags::kUpdatedRelease | engine_flags::kEnglishRelease;
  change_tileset(has_engine_flags(refresh.engine_flags, kKeepsTileset) ? map_info.chipset_id : 0, db);

  if (!map_match) {
    panorama_offset_x = 0;
    panorama_offset_y = 0;
  }
  settle_panorama(map_info, loaded_map);
  panorama_follows_x = !loops_x() && !map_info.parallax_horz;
  panorama_follows_y = !loops_y() && !map_info.parallax_vert;
}

}  // namespace corvalen::runtime
