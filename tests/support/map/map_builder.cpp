/*
 * Builds maps, events, databases and map trees in memory and runs them through the map runtime. A
 * test chains MapBuilder calls, hands the result of build() to MapWorld::load, and then advances
 * it with update_characters. MapWorld owns the state; its context functions gather that state for
 * one call into the runtime, so they are called anew for each load, teleport or frame.
 */
#include "support/map/map_builder.hpp"

#include <utility>

#include "runtime/map/characters/character_frame.hpp"

namespace corvalen::test {

namespace {

// Tiles are stored row by row: on a map 20 wide, (3, 2) is 2 * 20 + 3 = 43. Keep x below the
// width, since at() checks only the whole layer and (20, 0) would be the same cell as (0, 1).
std::size_t cell_index(const lcf::Map& map, std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(map.width) + static_cast<std::size_t>(x);
}

}  // namespace

MapBuilder::MapBuilder(std::int32_t width, std::int32_t height) {
  map_.width = width;
  map_.height = height;
  const auto cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  map_.lower_layer.assign(cells, 5000);
  map_.upper_layer.assign(cells, 10000);
}

MapBuilder::MapBuilder(lcf::Map map) : map_(std::move(map)) {}

MapBuilder& MapBuilder::chipset(std::int32_t id) {
  map_.chipset_id = id;
  return *this;
}

MapBuilder& MapBuilder::scroll_type(std::int32_t type) {
  map_.scroll_type = type;
  return *this;
}

MapBuilder& MapBuilder::lower(std::int32_t x, std::int32_t y, std::int16_t tile_id) {
  map_.lower_layer.at(cell_index(map_, x, y)) = tile_id;
  return *this;
}

MapBuilder& MapBuilder::upper(std::int32_t x, std::int32_t y, std::int16_t tile_id) {
  map_.upper_layer.at(cell_index(map_, x, y)) = tile_id;
  return *this;
}

MapBuilder& MapBuilder::event(lcf::Event event) {
  map_.events.push_back(std::move(event));
  return *this;
}

// Also turns the parallax flag on, so naming a panorama is enough to enable it.
MapBuilder& MapBuilder::panorama(std::string name, bool loop_x, bool loop_y) {
  map_.parallax_flag = true;
  map_.parallax_name = std::move(name);
  map_.parallax_loop_x = loop_x;
  map_.parallax_loop_y = loop_y;
  return *this;
}

MapBuilder& MapBuilder::save_counts(std::int32_t count_2k, std::int32_t count_2k3) {
  map_.save_count = count_2k;
  map_.save_count_2k3e = count_2k3;
  return *this;
}

lcf::EventPage event_page(std::int32_t trigger, std::int32_t move_type, std::int32_t layer) {
  lcf::EventPage page;
  page.id = 1;
  page.trigger = trigger;
  page.move_type = move_type;
  page.layer = layer;
  // Any command will do: a page without commands never starts.
  page.event_commands.push_back(lcf::EventCommand{.code = 10110, .indent = 0, .string = "test", .parameters = {}});
  // A default-constructed command closes the list after the real one.
  page.event_commands.push_back(lcf::EventCommand{});
  return page;
}

lcf::Event map_event(std::int32_t id, std::int32_t x, std::int32_t y, std::vector<lcf::EventPage> pages) {
  lcf::Event event;
  event.id = id;
  event.name = "EV" + std::to_string(id);
  event.x = x;
  event.y = y;
  event.pages = std::move(pages);
  // Pages are numbered from 1 by their place in the vector. This replaces the id 1 that event_page
  // gives each page, so two such pages become 1 and 2.
  for (std::size_t i = 0; i < event.pages.size(); ++i) event.pages[i].id = static_cast<std::int32_t>(i + 1);
  return event;
}

lcf::Database map_database(std::uint8_t lower_pass, std::uint8_t upper_pass) {
  lcf::Database db;
  lcf::Chipset chipset;
  chipset.id = 1;
  chipset.name = "Test";
  // Both tables get their full length here, so a test can later change the byte of any tile by
  // index.
  chipset.passable_data_lower = lcf::Bytes(lcf::Chipset::kLowerTiles, lower_pass);
  chipset.passable_data_upper = lcf::Bytes(lcf::Chipset::kUpperTiles, upper_pass);
  db.chipsets.push_back(std::move(chipset));
  lcf::Terrain terrain;
  terrain.id = 1;
  terrain.name = "Ground";
  db.terrains.push_back(std::move(terrain));
  return db;
}

lcf::TreeMap map_tree(std::initializer_list<std::int32_t> map_ids) {
  lcf::TreeMap tree;
  lcf::MapInfo root;
  root.id = 0;
  root.type = 0;
  // The root comes first in both lists, and each map is then added to both, which keeps maps and
  // tree_order in step.
  tree.maps.push_back(root);
  tree.tree_order.push_back(0);
  for (std::int32_t id : map_ids) {
    lcf::MapInfo info;
    info.id = id;
    info.name = "Map" + std::to_string(id);
    info.parent_map = 0;
    info.type = 1;
    tree.maps.push_back(std::move(info));
    tree.tree_order.push_back(id);
  }
  // An empty list leaves the start map at its default, as there is no first id to take.
  if (map_ids.size() > 0) tree.start.party_map_id = *map_ids.begin();
  return tree;
}

runtime::MapUpdateContext MapWorld::context() { return runtime::make_map_update_context(*this, audio, busy); }

// The last argument is worked out from engine_flags at this moment, so a test that changes the
// flags needs a new context afterwards.
runtime::EventRefreshContext MapWorld::refresh_context() {
  return runtime::EventRefreshContext{switches, variables, party, actors, engine_flags,
                                      runtime::has_engine_flags(engine_flags, runtime::engine_flags::kRpg2003)};
}

// The caller makes refresh and keeps it alive while the setup runs.
runtime::MapSetupContext MapWorld::setup_context(const runtime::EventRefreshContext& refresh,
                                                 std::int32_t screen_width, std::int32_t screen_height) {
  return runtime::MapSetupContext{
      .database = database,
      .map_tree = map_tree,
      .system = system,
      .refresh = refresh,
      .rng = rng,
      .file_system = file_system,
      .encoding = "windows-1252",
      .prefer_xml = false,
      .small_map = false,
      .screen_width = screen_width,
      .screen_height = screen_height,
      .sound = runtime::SoundContext{audio, file_system, log, sound_files},
  };
}

void MapWorld::load(const lcf::Map& built, std::int32_t player_x, std::int32_t player_y) {
  // The player is placed before setup runs, so setup already finds map 1 and the wanted position.
  map.player.map_id = 1;
  map.player.position_x = player_x;
  map.player.position_y = player_y;
  const runtime::EventRefreshContext refresh = refresh_context();
  map.setup(built, setup_context(refresh, 320, 240));
}

void MapWorld::teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::optional<lcf::Map> preloaded,
                        std::int32_t screen_width, std::int32_t screen_height) {
  const runtime::EventRefreshContext refresh = refresh_context();
  map.teleport(map_id, x, y, std::move(preloaded), setup_context(refresh, screen_width, screen_height));
}

void MapWorld::update_characters() {
  // A new context each frame picks up what a test changed since the last one, such as busy.
  runtime::MapUpdateContext frame = context();
  runtime::update_characters(map, frame);
}

}  // namespace corvalen::test
