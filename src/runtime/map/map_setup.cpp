/*
 * Turns a parsed map into the running one: old state goes out, events are built, and encounter
 * rate, tile set, permissions and display follow from the new map. The player's map id must
 * already name the new map, because event creation and the tree lookups read it. Event building
 * stands apart from the rest so that loading a save can run it over map info of its own.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/map_tree_walk.hpp"

namespace corvalen::runtime {

namespace {

// Tree settings of teleport, escape and save: 0 as the parent, 1 allowed,
// 2 forbidden.
constexpr std::int32_t kAsParent = 0;
constexpr std::int32_t kForbidden = 2;

// The three permissions of the map, each inherited up the tree until a
// node sets it. A setting no node sets allows.
void apply_permissions(const lcf::TreeMap& tree, std::int32_t map_id, lcf::SaveSystem& system) {
  std::array<std::int32_t, 3> settings{kAsParent, kAsParent, kAsParent};
  // The nearest node that sets a value wins: with save 0 on the map and 2 on its parent, saving is
  // forbidden even if the grandparent has 1.
  walk_up_map_tree(tree, map_id, [&settings](const lcf::MapInfo& node) {
    const std::array<std::int32_t, 3> own{node.teleport, node.escape, node.save};
    for (std::size_t i = 0; i < settings.size(); ++i) {
      if (settings[i] == kAsParent) settings[i] = own[i];
    }
    // The walk ends at a node whose parent is 0, or early once all three settings are found.
    return node.parent_map != 0 && std::ranges::find(settings, kAsParent) != settings.end();
  });
  system.teleport_allowed = settings[0] != kForbidden;
  system.escape_allowed = settings[1] != kForbidden;
  system.save_allowed = settings[2] != kForbidden;
}

}  // namespace

std::int32_t GameMap::setup(lcf::Map map, const MapSetupContext& context) {
  // The default map info this leaves has no panorama override and the
  // identity substitution tables.
  clear();
  // Must follow the clearing, which empties the loaded map, and precede the event setup, which
  // reads its events.
  loaded_map = std::move(map);
  setup_events(context.refresh, context.rng, context.screen_width, context.screen_height);
  panorama_reset_pending = true;
  panorama_follows_x = !loops_x();
  panorama_follows_y = !loops_y();
  map_info.encounter_steps = default_encounter_rate(context.map_tree);
  change_tileset(loaded_map.chipset_id, context.database);
  apply_permissions(context.map_tree, player.map_id, context.system);
  center_display_on_player(context.small_map, context.screen_width, context.screen_height,
                           context.refresh.engine_flags);
  // Both counts are stamped on the player so that loading a save can tell whether the map or
  // database has changed since.
  player.database_save_count = context.database.system.save_count;
  player.map_save_count = map_save_count(context.refresh.engine_flags);
  return player.map_save_count;
}

void GameMap::setup_events(const EventRefreshContext& refresh, GameRng& rng, std::int32_t screen_width,
                           std::int32_t screen_height) {
  // Multiplied as a double and then saturated, so a huge screen size cannot overflow; 320 pixels
  // give 5120.
  screen_width_16 = lcf::saturating_cast<std::int32_t>(static_cast<double>(screen_width) * 16.0);
  screen_height_16 = lcf::saturating_cast<std::int32_t>(static_cast<double>(screen_height) * 16.0);
  need_refresh = true;
  // Cleared here as well because loading a save comes this way without calling clear.
  switch_watchers.clear();
  variable_watchers.clear();
  events.clear();
  events.reserve(loaded_map.events.size());
  for (const lcf::Event& stored : loaded_map.events) {
    watch_event_pages(stored);
    events.push_back(GameEvent::create(player.map_id, stored, refresh, rng));
  }
}

}  // namespace corvalen::runtime
