#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

const lcf::MapInfo* find_map_info(const lcf::TreeMap&, std::int32_t) { return nullptr; }
GameMap GameMap::create(const lcf::Database&, const lcf::TreeMap&) { return GameMap{}; }
void GameMap::reset(const lcf::Database&, const lcf::TreeMap&) {}
void GameMap::clear() {}
std::optional<lcf::Map> GameMap::load_map_file(std::int32_t, const vfs::GameFileSystem&, bool, std::string_view) {
  return std::nullopt;
}
std::int32_t GameMap::setup(lcf::Map, const MapSetupContext&) { return 0; }
void GameMap::setup_events(const EventRefreshContext&, GameRng&, std::int32_t, std::int32_t) {}
void GameMap::reset_common_event_slots(const lcf::Database&) {}
void GameMap::change_tileset(std::int32_t, const lcf::Database&) {}
std::int32_t GameMap::terrain_id_at(std::int32_t, std::int32_t, const lcf::Database&) const { return 1; }
std::vector<std::int32_t> GameMap::tile_ids_in_rect(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                                    std::int32_t) const {
  return {};
}
void GameMap::fill_battle_setup(BattleRequest&, const lcf::Database&, const lcf::TreeMap&) const {}
std::int32_t GameMap::default_encounter_rate(const lcf::TreeMap&) const { return 25; }
std::int32_t GameMap::map_save_count(std::int32_t) const { return 0; }
bool GameMap::loops_x() const { return false; }
bool GameMap::loops_y() const { return false; }
void GameMap::write_save(lcf::Save&, const lcf::Database&, const lcf::TreeMap&) const {}
void GameMap::load_save(lcf::Map, const lcf::SaveMapInfo&, const lcf::SaveVehicleLocation&,
                        const lcf::SaveVehicleLocation&, const lcf::SaveVehicleLocation&,
                        const lcf::SaveEventExecState&, std::int32_t, std::int32_t,
                        const std::vector<lcf::SaveCommonEvent>&, const lcf::Database&, const lcf::TreeMap&,
                        const EventRefreshContext&, GameRng&, std::int32_t, std::int32_t) {}

}  // namespace corvalen::runtime
