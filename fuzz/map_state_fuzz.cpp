// Sets any bytes up as the current map: read as an LCF map file (a map the
// engine refuses is skipped, events past the cap cut), set up on a small
// database on a wide screen with small maps centred, the player on the
// first event's cell, queried for terrain and tiles around it, written to a
// save and loaded back over the same map, then run for 120 frames of
// character updates with the pages and routes the data holds. Crashes,
// leaks, hangs and allocations beyond what the bytes justify are findings.
//
// The frames run only on maps of at most kMaxFramedEvents events: finding
// the characters on a cell scans every event, so a frame of a map near the
// event cap costs far more than a fuzz input may take.
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "lcf/map/map_file.hpp"
#include "lcf/save/save.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/map_file.hpp"
#include "support/map/map_builder.hpp"

namespace {

constexpr std::size_t kMaxFramedEvents = 500;
constexpr int kFrames = 120;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen;
  auto read = lcf::read_lmu(std::span<const std::uint8_t>(data, size), "windows-1252");
  if (!read) return 0;
  lcf::Map map = std::move(*read);
  test::MapWorld world;
  if (!runtime::admit_map_file(map, "Map0001.lmu", world.log)) return 0;

  for (std::int32_t id = 1; id <= 2; ++id) {
    world.database.commonevents.push_back(lcf::CommonEvent{.id = id, .trigger = 4});
  }
  world.database.system.save_count = 1;
  world.map_tree.maps[1].encounter_steps = 30;
  runtime::GameMap& game_map = world.map;
  game_map = runtime::GameMap::create(world.database, world.map_tree);
  game_map.player.map_id = 1;
  if (!map.events.empty()) {
    game_map.player.position_x = map.events.front().x;
    game_map.player.position_y = map.events.front().y;
  }
  const runtime::EventRefreshContext refresh = world.refresh_context();
  runtime::MapSetupContext context = world.setup_context(refresh, 416, 240);
  context.small_map = true;
  game_map.setup(map, context);
  const std::int32_t x = game_map.player.position_x;
  const std::int32_t y = game_map.player.position_y;
  (void)game_map.terrain_id_at(x, y, world.database);
  (void)game_map.tile_ids_in_rect(x - 1, y - 1, 3, 3, 1);
  runtime::BattleRequest request;
  game_map.fill_battle_setup(request, world.database, world.map_tree);

  lcf::Save save;
  game_map.write_save(save, world.database, world.map_tree);
  game_map.reset(world.database, world.map_tree);
  static_cast<lcf::SavePartyLocation&>(game_map.player) = save.party_location;
  game_map.load_save(std::move(map), save.map_info, save.boat_location, save.ship_location, save.airship_location,
                     save.foreground_event_execstate, save.panorama.pan_x, save.panorama.pan_y, save.common_events,
                     world.database, world.map_tree, refresh, world.rng, 416, 240);
  game_map.write_save(save, world.database, world.map_tree);

  if (game_map.events.size() <= kMaxFramedEvents) {
    for (int frame = 0; frame < kFrames; ++frame) world.update_characters();
  }
  return 0;
}
