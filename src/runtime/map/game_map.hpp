// The map being played: the loaded map file, the per-map state a save
// keeps, the run-time events, the player and the three vehicles, the
// chipset's passability tables, the tables of which events watch which
// switch or variable, the panorama, and the flags the map scene reads.
//
// Positions on the map are cells; display positions are 1/16 pixel (256 a
// cell) and panorama offsets 1/32 pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lcf/map/map.hpp"
#include "lcf/save/save_event_exec.hpp"
#include "lcf/save/save_map.hpp"
#include "runtime/map/characters/game_character.hpp"
#include "runtime/map/events/game_event.hpp"
#include "runtime/map/map_update_context.hpp"
#include "runtime/map/movement/path_request.hpp"

namespace corvalen::lcf {
struct Database;
struct TreeMap;
struct MapInfo;
struct Save;
struct SaveSystem;
}  // namespace corvalen::lcf
namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::runtime {

struct BattleRequest;
class GameLog;
struct GameScreen;
struct GamePictures;

// One parallel common event's saved interpreter state, by database order.
struct CommonEventSlot {
  std::optional<lcf::SaveEventExecState> state;
  std::int32_t common_event_id = 0;

  friend bool operator==(const CommonEventSlot&, const CommonEventSlot&) = default;
};

// What loading and setting a map up, and the teleport, work with.
struct MapSetupContext {
  const lcf::Database& database;
  const lcf::TreeMap& map_tree;
  lcf::SaveSystem& system;
  const EventRefreshContext& refresh;
  GameRng& rng;
  const vfs::GameFileSystem& file_system;
  std::string_view encoding;
  bool prefer_xml = false;
  // The game's FakeResolution setting.
  bool small_map = false;
  std::int32_t screen_width = 320;
  std::int32_t screen_height = 240;
  // Map music.
  SoundContext sound;
};

// How a map's tree settings inherit: the node of `map_id`, or none.
const lcf::MapInfo* find_map_info(const lcf::TreeMap& tree, std::int32_t map_id);

class GameMap {
 public:
  // --- State -------------------------------------------------------------
  lcf::Map loaded_map;
  lcf::SaveMapInfo map_info;
  std::vector<std::uint8_t> lower_passability = std::vector<std::uint8_t>(162, 15);
  std::vector<std::uint8_t> upper_passability = std::vector<std::uint8_t>(144, 15);
  // Sorted by event id.
  std::vector<GameEvent> events;
  std::vector<CommonEventSlot> common_event_slots;
  GameVehicle boat;
  GameVehicle ship;
  GameVehicle airship;
  GamePlayer player;
  // The main interpreter's state from a loaded save, until the map scene
  // takes it.
  lcf::SaveEventExecState foreground_exec_state;
  // Switch or variable id -> the events with a page that tests it. Lists
  // hold an id once; only destroy removes ids.
  std::unordered_map<std::uint32_t, std::vector<std::int32_t>> switch_watchers;
  std::unordered_map<std::uint32_t, std::vector<std::int32_t>> variable_watchers;
  std::int32_t panorama_offset_x = 0;
  std::int32_t panorama_offset_y = 0;
  // Pixels of the loaded panorama image; 0 until the spriteset reports it.
  std::int32_t panorama_width = 0;
  std::int32_t panorama_height = 0;
  std::int32_t chipset_animation_type = 0;
  // The database chipset whose tables are loaded; 0 when none is valid.
  std::int32_t current_chipset = 0;
  std::int32_t screen_width_16 = 5120;
  std::int32_t screen_height_16 = 3840;
  bool need_refresh = true;
  bool chipset_animation_fast = false;
  bool panorama_reset_pending = true;
  bool panorama_follows_x = true;
  bool panorama_follows_y = true;

  // --- Map state ---------------------------------------------------------
  static GameMap create(const lcf::Database& db, const lcf::TreeMap& tree);
  void reset(const lcf::Database& db, const lcf::TreeMap& tree);
  void clear();
  // The map file, tried in the preferred form, then the other; none when
  // both fail. A map too large to play counts as unreadable; what was
  // refused or cut is logged.
  static std::optional<lcf::Map> load_map_file(std::int32_t map_id, const vfs::GameFileSystem& files, bool prefer_xml,
                                               std::string_view encoding, GameLog& log);
  // Returns the map save count the player record now holds.
  std::int32_t setup(lcf::Map map, const MapSetupContext& context);
  void setup_events(const EventRefreshContext& refresh, GameRng& rng, std::int32_t screen_width,
                    std::int32_t screen_height);
  void reset_common_event_slots(const lcf::Database& db);
  void change_tileset(std::int32_t chipset_id, const lcf::Database& db);
  std::int32_t terrain_id_at(std::int32_t x, std::int32_t y, const lcf::Database& db) const;
  // Row by row; layer below 1 is the lower layer.
  std::vector<std::int32_t> tile_ids_in_rect(std::int32_t x, std::int32_t y, std::int32_t width,
                                             std::int32_t height, std::int32_t layer) const;
  void fill_battle_setup(BattleRequest& request, const lcf::Database& db, const lcf::TreeMap& tree) const;
  // The encounter steps of the player's map node, 25 without one.
  std::int32_t default_encounter_rate(const lcf::TreeMap& tree) const;
  // The map's save counter under the engine flags.
  std::int32_t map_save_count(std::int32_t engine_flags) const;
  bool loops_x() const;
  bool loops_y() const;

  // --- Events and pages --------------------------------------------------
  void watch_event_pages(const lcf::Event& stored);
  // Chooses every event's page again (none while the player is on no map)
  // and clears need_refresh.
  void refresh_all_pages(const EventRefreshContext& refresh, GameRng& rng);
  // A switch or variable changed: sets need_refresh when an event watches it.
  void on_switch_changed(std::int32_t switch_id);
  void on_variable_changed(std::int32_t variable_id);
  // Copies an event of this map or another one onto (x, y) as `new_id`
  // (below 1: after the last stored event), replacing an event with that
  // id. False, changing nothing, when the source is missing, when the map
  // already holds limits::kMaxMapEvents events or when no id is left (the
  // refusals are logged as warnings).
  bool clone_event(std::int32_t source_map_id, std::int32_t source_event_id, std::int32_t x, std::int32_t y,
                   std::int32_t new_id, std::string_view new_name, const vfs::GameFileSystem& files, bool prefer_xml,
                   std::string_view encoding, const EventRefreshContext& refresh, GameRng& rng, GameLog& log);
  // Removes the event and its watch entries; true even when none matched.
  bool destroy_event(std::int32_t event_id);
  // Removes every event whose id is in `sorted_ids` (ascending) with its
  // watch entries in one pass: the state destroy_event leaves after one
  // call per event with such an id.
  void destroy_events(std::span<const std::int32_t> sorted_ids);
  // The event with the id, or none.
  GameEvent* find_event(std::int32_t event_id);
  static lcf::SaveEventExecState save_common_event_state(const CommonEventSlot& slot, const lcf::Database& db);
  static void restore_common_event_state(CommonEventSlot& slot, const lcf::SaveEventExecState& saved);

  // --- Teleport and map music --------------------------------------------
  void teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::optional<lcf::Map> preloaded,
                const MapSetupContext& context);
  void play_map_music(const lcf::TreeMap& tree, lcf::SaveSystem& system, const SoundContext& sound) const;
  void leave_vehicle_now(lcf::SaveSystem& system, const SoundContext& sound);
  // The display position from the player's cell (set-up and same-map
  // teleport).
  void center_display_on_player(bool small_map, std::int32_t screen_width, std::int32_t screen_height,
                                std::int32_t engine_flags);

  // --- Scroll and panorama -----------------------------------------------
  void scroll_by(std::int32_t dx, std::int32_t dy, GameScreen& screen, GamePictures& pictures, bool small_map,
                 std::int32_t screen_width, std::int32_t screen_height, std::int32_t engine_flags);
  void pan_panorama_x(std::int32_t dx, bool small_map, std::int32_t screen_width, std::int32_t engine_flags);
  void pan_panorama_y(std::int32_t dy, bool small_map, std::int32_t screen_height);
  void update_panorama_x(bool small_map, std::int32_t screen_width, std::int32_t engine_flags);
  void update_panorama_y(bool small_map, std::int32_t screen_height);
  void set_parallax_size(std::int32_t width, std::int32_t height, bool small_map, std::int32_t screen_width,
                         std::int32_t screen_height, std::int32_t engine_flags);
  void update_panorama_scroll();

  // --- Save mapping ------------------------------------------------------
  void write_save(lcf::Save& save, const lcf::Database& db, const lcf::TreeMap& tree) const;
  // The caller has reset the map and put the saved party location in place.
  void load_save(lcf::Map map, const lcf::SaveMapInfo& saved_info, const lcf::SaveVehicleLocation& saved_boat,
                 const lcf::SaveVehicleLocation& saved_ship, const lcf::SaveVehicleLocation& saved_airship,
                 const lcf::SaveEventExecState& saved_foreground, std::int32_t saved_panorama_x,
                 std::int32_t saved_panorama_y, const std::vector<lcf::SaveCommonEvent>& saved_common_events,
                 const lcf::Database& db, const lcf::TreeMap& tree, const EventRefreshContext& refresh, GameRng& rng,
                 std::int32_t screen_width, std::int32_t screen_height);

  // --- Characters --------------------------------------------------------
  GameCharacter* character_mut(CharacterRef ref);
  const GameCharacter* character(CharacterRef ref) const;
  GameVehicle* vehicle_mut(VehicleKind kind);
  const GameVehicle* vehicle(VehicleKind kind) const;
  // The frequency a finished forced route of the character returns to.
  std::int32_t own_move_frequency(CharacterRef ref) const;
  void set_route_index(bool forced, CharacterRef ref, std::int32_t value);
  void halt_all_movement();
  void end_forced_route(CharacterRef ref);
  // Gives the character a forced route at `frequency`, remembering its own
  // frequency when no forced route runs; a route without commands ends at
  // once. Nothing for a reference that names no character.
  void force_move_route(CharacterRef ref, lcf::MoveRoute route, std::int32_t frequency);

  // --- Move routes -------------------------------------------------------
  // Runs the character's forced route, or (not forced) the event's page
  // route, as far as it gets this frame: at most one whole pass, stopping
  // at a wait, a step or jump begun, or a blocked step of a route that
  // may not skip it.
  void run_move_route(CharacterRef ref, bool forced, MapUpdateContext& context);
  // The jump the steps up to the next end jump add up to. `command_index`
  // comes in on the begin jump and comes back where the route rests: the
  // end jump, or the last command when there is none (no jump, success).
  bool begin_jump(CharacterRef ref, std::size_t& command_index, const std::vector<lcf::MoveCommand>& commands,
                  MapUpdateContext& context);
  // Jumps to a cell that passes the landing test; true also for a
  // character already on the move (nothing changes).
  bool jump_to(CharacterRef ref, std::int32_t x, std::int32_t y, MapUpdateContext& context);
  // The turn commands: from the facing, shown unless the facing is locked,
  // then a wait of half the base stop time.
  void face_player(CharacterRef ref);
  void face_away_from_player(CharacterRef ref);
  void turn(CharacterRef ref, std::int32_t command_id, GameRng& rng);
  // The player aboard changes its vehicle's graphic instead.
  void set_graphic(CharacterRef ref, std::string_view name, std::int32_t index);
  // The wait command: half the base stop time and 20 frames.
  void set_wait(CharacterRef ref);

  // --- Steps, passability and collision ----------------------------------
  bool move_character(CharacterRef ref, std::int32_t direction, MapUpdateContext& context);
  bool is_passable(CharacterRef ref, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                   MapUpdateContext& context);
  bool is_tile_passable(std::optional<CharacterRef> ref, std::uint8_t mask, std::int32_t x, std::int32_t y,
                        bool check_events, bool check_tiles, const lcf::Database& db) const;
  bool is_lower_tile_passable(std::uint8_t mask, std::size_t cell_index) const;
  bool is_passable_static(CharacterRef ref, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          bool check_characters, const std::vector<std::int32_t>& ignored_event_ids,
                          const lcf::Database& db) const;
  bool is_cell_free_for_player(std::int32_t x, std::int32_t y, const lcf::Database& db) const;
  bool can_airship_land(std::int32_t x, std::int32_t y, const lcf::Database& db) const;
  // Coordinates reduced onto a looping axis; others unchanged.
  std::int32_t wrap_x(std::int32_t x) const;
  std::int32_t wrap_y(std::int32_t y) const;
  bool is_inside(std::int32_t x, std::int32_t y) const;

  // --- Player, triggers and encounters -----------------------------------
  bool trigger_events_at(const std::vector<std::int32_t>& triggers, std::int32_t x, std::int32_t y,
                         bool by_decision_key, bool turn);
  bool trigger_events_here(const std::vector<std::int32_t>& triggers, bool by_decision_key, bool turn);
  bool check_action_events();
  bool is_event_starting(const lcf::Database& db, const GameSwitches& switches) const;
  bool setup_encounter(BattleRequest& request, MapUpdateContext& context);
  std::vector<std::int32_t> encounter_troops(std::int32_t x, std::int32_t y, const lcf::Database& db,
                                             const lcf::TreeMap& tree) const;

  // --- Vehicles ----------------------------------------------------------
  bool enter_exit_vehicle(MapUpdateContext& context);

  // --- Path search ---------------------------------------------------------
  bool find_path(CharacterRef ref, const PathRequest& request, const lcf::Database& db);
};

}  // namespace corvalen::runtime
