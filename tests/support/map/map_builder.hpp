// Maps, map trees and databases built in code for the map tests, and
// MapWorld: every part a character update works with, owned together so a
// test can hand a MapUpdateContext to the updates.
//
// Tiles: the builder fills the lower layer with 5000 (chipset index 18)
// and the upper layer with 10000 (upper index 0); the chipset of
// map_database() passes every side on every tile unless a test changes its
// tables.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/map/map.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/config.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/scene/scene_action.hpp"
#include "runtime/screen/game_screen.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"
#include "support/audio/recording_audio.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::test {

class MapBuilder {
 public:
  MapBuilder(std::int32_t width, std::int32_t height);
  // Goes on from a map built before (a map file edited since, say).
  explicit MapBuilder(lcf::Map map);

  MapBuilder& chipset(std::int32_t id);
  MapBuilder& scroll_type(std::int32_t type);
  MapBuilder& lower(std::int32_t x, std::int32_t y, std::int16_t tile_id);
  MapBuilder& upper(std::int32_t x, std::int32_t y, std::int16_t tile_id);
  MapBuilder& event(lcf::Event event);
  MapBuilder& panorama(std::string name, bool loop_x, bool loop_y);
  MapBuilder& save_counts(std::int32_t count_2k, std::int32_t count_2k3);

  const lcf::Map& build() const { return map_; }

 private:
  lcf::Map map_;
};

// A page with one command (so it can start), no conditions, the given
// trigger, move type (0 fixed) and layer (1 same as the player).
lcf::EventPage event_page(std::int32_t trigger = 0, std::int32_t move_type = 0, std::int32_t layer = 1);
lcf::Event map_event(std::int32_t id, std::int32_t x, std::int32_t y,
                     std::vector<lcf::EventPage> pages = {event_page()});

// A database with one chipset (id 1) whose lower and upper passability
// bytes are all `lower_pass` and `upper_pass`, terrain 1 on every tile,
// and one terrain record.
lcf::Database map_database(std::uint8_t lower_pass = 15, std::uint8_t upper_pass = 15);

// A tree with a root (id 0) and one map node per id, each a child of the
// root; the party starts on the first id at (0, 0).
lcf::TreeMap map_tree(std::initializer_list<std::int32_t> map_ids);

// Everything a MapUpdateContext refers to, named as the game state names
// it, with defaults: engine flags 2003, a 320 x 240 screen, busy and test
// play off, seed 5489.
struct MapWorld {
  lcf::Database database = map_database();
  lcf::TreeMap map_tree = test::map_tree({1});
  vfs::GameFileSystem file_system;
  runtime::GameConfig game_config{};
  RecordingAudio audio;
  runtime::SoundFiles sound_files;
  runtime::EngineLimits engine_limits{};
  runtime::GameSwitches switches{};
  runtime::GameVariables variables{};
  std::vector<runtime::GameActor> actors;
  runtime::GameParty party{};
  lcf::SaveSystem system{};
  runtime::GameScreen screen{};
  runtime::GamePictures pictures{};
  runtime::GameMessage message{};
  runtime::InputState input;
  runtime::GameRng rng{5489};
  runtime::GameLog log{};
  runtime::SceneAction pending_scene_action{};
  runtime::GameMap map;
  std::int32_t engine_flags = runtime::engine_flags::kRpg2003;
  std::int32_t screen_width = 320;
  std::int32_t screen_height = 240;
  bool busy = false;
  bool test_play = false;

  runtime::MapUpdateContext context();
  runtime::EventRefreshContext refresh_context();
  // What load() and teleport() set a map up with, reading pages through
  // `refresh`, on a screen of the given size.
  runtime::MapSetupContext setup_context(const runtime::EventRefreshContext& refresh,
                                         std::int32_t screen_width = 320, std::int32_t screen_height = 240);
  // Puts `built` in place as the current map (set up on map id 1 with the
  // player at (x, y)), events built and pages chosen.
  void load(const lcf::Map& built, std::int32_t player_x = 0, std::int32_t player_y = 0);
  // The teleport with this world's parts, on a screen of the given size.
  void teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::optional<lcf::Map> preloaded = std::nullopt,
                std::int32_t screen_width = 320, std::int32_t screen_height = 240);
  // One frame of the characters as the map frame runs them: the
  // updated-this-frame marks cleared, the events in list order, the
  // player, then the vehicles on the player's map.
  void update_characters();
};

}  // namespace corvalen::test
