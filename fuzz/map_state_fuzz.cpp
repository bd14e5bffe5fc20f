// Sets any bytes up as the current map: read as an LCF map file (a map the
// engine refuses is skipped, events past the cap cut), set up on a small
// database with the player on the first event's cell, queried for terrain
// and tiles around it, written to a save and loaded back over the same map.
// Crashes, leaks, hangs and allocations beyond what the bytes justify are
// findings.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/service/audio_service.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/map_file.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/state/engine_rules.hpp"
#include "runtime/state/game_log.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace {

using namespace corvalen;

lcf::Database small_database() {
  lcf::Database db;
  lcf::Chipset chipset;
  chipset.id = 1;
  db.chipsets.push_back(chipset);
  for (std::int32_t id = 1; id <= 2; ++id) {
    lcf::CommonEvent common_event;
    common_event.id = id;
    common_event.trigger = 4;
    db.commonevents.push_back(common_event);
  }
  db.system.save_count = 1;
  return db;
}

lcf::TreeMap small_tree() {
  lcf::TreeMap tree;
  lcf::MapInfo root;
  tree.maps.push_back(root);
  lcf::MapInfo node;
  node.id = 1;
  node.encounter_steps = 30;
  tree.maps.push_back(node);
  return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto read = lcf::read_lmu(std::span<const std::uint8_t>(data, size), "windows-1252");
  if (!read) return 0;
  lcf::Map map = std::move(*read);
  runtime::GameLog log;
  if (!runtime::admit_map_file(map, "Map0001.lmu", log)) return 0;

  static const lcf::Database db = small_database();
  static const lcf::TreeMap tree = small_tree();
  vfs::GameFileSystem files;
  audio::SimulatedAudio audio;
  runtime::GameSwitches switches;
  runtime::GameVariables variables;
  runtime::GameParty party;
  std::vector<runtime::GameActor> actors;
  lcf::SaveSystem system;
  runtime::GameRng rng;
  const runtime::EventRefreshContext refresh{switches, variables, party, actors, runtime::engine_flags::kRpg2003, true};
  const runtime::MapSetupContext context{
      .database = db,
      .map_tree = tree,
      .system = system,
      .refresh = refresh,
      .rng = rng,
      .file_system = files,
      .encoding = "windows-1252",
      .prefer_xml = false,
      .small_map = true,
      .screen_width = 416,
      .screen_height = 240,
      .sound = runtime::SoundContext{audio, files, log},
  };

  runtime::GameMap game_map = runtime::GameMap::create(db, tree);
  game_map.player.map_id = 1;
  if (!map.events.empty()) {
    game_map.player.position_x = map.events.front().x;
    game_map.player.position_y = map.events.front().y;
  }
  game_map.setup(map, context);
  const std::int32_t x = game_map.player.position_x;
  const std::int32_t y = game_map.player.position_y;
  (void)game_map.terrain_id_at(x, y, db);
  (void)game_map.tile_ids_in_rect(x - 1, y - 1, 3, 3, 1);
  runtime::BattleRequest request;
  game_map.fill_battle_setup(request, db, tree);

  lcf::Save save;
  game_map.write_save(save, db, tree);
  game_map.reset(db, tree);
  static_cast<lcf::SavePartyLocation&>(game_map.player) = save.party_location;
  game_map.load_save(std::move(map), save.map_info, save.boat_location, save.ship_location, save.airship_location,
                     save.foreground_event_execstate, save.panorama.pan_x, save.panorama.pan_y, save.common_events,
                     db, tree, refresh, rng, 416, 240);
  game_map.write_save(save, db, tree);
  return 0;
}
