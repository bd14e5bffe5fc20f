// The one record of a running game. The player builds it once, resets it
// when a game's data has been loaded and again for every new game, fills it
// from a save and turns it into one; the map scene advances its world one
// frame at a time with update_map. Every other part of the engine works on
// this record: the interpreter through its bridge, the scenes, the battle.
//
// A failed reset, new game or load leaves the record as it was: the only
// failure, a variable range whose lowest value is not below its highest,
// is found before anything changes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/service/audio_service.hpp"
#include "gfx/context/graphics_context.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/battle/battle_test_args.hpp"
#include "runtime/battle/game_troop.hpp"
#include "runtime/config.hpp"
#include "runtime/input/clock.hpp"
#include "runtime/input/frame_clock.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/patch/key_patch.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/pictures/game_windows.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/scene/scene_action.hpp"
#include "runtime/screen/game_screen.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/patch/global_save.hpp"
#include "runtime/state/maniac_game_options.hpp"
#include "runtime/state/runtime_error.hpp"
#include "runtime/values/game_strings.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_targets.hpp"
#include "runtime/values/game_variables.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::lcf {
struct Map;
struct Save;
}  // namespace corvalen::lcf

namespace corvalen::runtime {

// The player's reset countdown; only the player reads and writes it.
struct ResetCountdown {
  static constexpr double kStart = 121.0;
  static constexpr double kStartTestPlay = 120.0;
  static constexpr std::int32_t kWidth = 160;
  static constexpr std::int32_t kHeight = 32;

  std::string text;
  double time_left = kStart;
  // The notice box, centred on the screen.
  std::int32_t x = 320 / 2 - kWidth / 2;
  std::int32_t y = 240 / 2 - kHeight / 2;
  std::int32_t width = kWidth;
  std::int32_t height = kHeight;
  bool shown = false;

  // A countdown not yet started for a screen of the size.
  static ResetCountdown start(bool test_play, std::int32_t screen_width, std::int32_t screen_height);
};

class GameState {
 public:
  // The record with its defaults (an empty game, engine flags 2003, a 320 x
  // 240 screen, the generator seeded with 5489, a SimulatedAudio). Time is
  // read from `time`; none: the system's clocks.
  explicit GameState(std::unique_ptr<Clock> time = nullptr);
  GameState(const GameState&) = delete;
  GameState& operator=(const GameState&) = delete;
  ~GameState();

  // After a game's data has been loaded: empty stores, the system record of
  // a new game, actors and party from the database, the map reset, the
  // frame clock restarted and the PowerMode2003 start rule applied.
  RuntimeResult<void> reset_game_data();
  // Everything a new game starts from, then the party teleported to the
  // map tree's start cell. `start_map`: the start map already read (none:
  // the map file is read).
  RuntimeResult<void> new_game(std::optional<lcf::Map> start_map = std::nullopt);
  // One map frame: page refresh, characters, timers, screen, pictures,
  // panorama and the frame counters, in that order. `busy`: an event runs
  // or a message is pending or shown. Reads no clock.
  void update_map(bool busy);
  // The running game as a save; the player adds 1 to the save count.
  // `timestamp` is in days since 1899-12-30.
  lcf::Save make_save(std::int32_t slot, double timestamp) const;
  // Replaces the running game by a save (untrusted). `map`: the saved map
  // already read (none: the map file is read, else the default map).
  RuntimeResult<void> load_save(lcf::Save save, std::optional<lcf::Map> map = std::nullopt);
  // Moves the party (and a boarded vehicle) to the cell, reading and
  // setting up the map when it is not the current one.
  void teleport(std::int32_t map_id, std::int32_t x, std::int32_t y);

  // Where the game reads time: the frame clock and the input read its
  // monotonic time, the player its wall time.
  Clock& time_source() { return *time_source_; }

  // The sound front end over the game's audio, files, log and failed sounds.
  SoundContext sound_context() { return SoundContext{*audio, file_system, log, sound_files}; }

  // The event pages' view of the stores.
  EventRefreshContext refresh_context() const;
  // The 2003 bit, else the RPG2k3Commands setting.
  bool rpg2003_rules() const;
  // Chooses the event pages again when the map asks for it, unless the
  // anti-lag switch is ON (then the request waits).
  void refresh_event_pages();
  // The record the map's character updates work with. `busy`: an event
  // runs or a message is pending or shown.
  MapUpdateContext map_update_context(bool busy);

  lcf::Database database;
  lcf::TreeMap map_tree;
  vfs::GameFileSystem file_system;
  gfx::GraphicsContext graphics;
  UserConfig user_config;
  GameConfig game_config;
  ResetCountdown reset_countdown;
  GameLog log;
  InputState input;
  GameSwitches switches;
  GameVariables variables;
  // The Maniac global save every interpreter works on; outlives new games
  // and loads, never part of a save slot.
  GlobalSave global_save;
  lcf::SaveSystem system;
  // The saved frame count of the last loaded save (0 before any load): the
  // interpreter tells a game that was just loaded by it.
  std::int32_t loaded_frame_count = 0;
  ManiacGameOptions maniac_game_options;
  GameScreen screen;
  GamePictures pictures;
  GameWindows windows;
  GameTargets targets;
  std::vector<GameActor> actors;
  GameParty party;
  GameTroop troop;
  GameMap map;
  std::string encoding = "1252";
  GameMessage message;
  FrameClock clock;
  GameRng rng{5489};
  // Posted by game code, taken by the scene stack (None when nothing is
  // pending).
  SceneAction pending_scene_action;
  PendingTeleport pending_teleport;
  std::unique_ptr<audio::AudioService> audio;
  // Music and sound files that were missing or could not be played; the
  // host's cache refresh forgets them.
  SoundFiles sound_files;
  EngineLimits engine_limits;
  GameStrings strings;
  // What the key patch's scripts registered; a new game and a load start
  // it empty.
  KeyPatch key_patch;
  // Map frames since the record was built.
  std::uint64_t frame_count = 0;
  // The character that starts a message code (a backslash).
  std::uint32_t escape_char = 92;
  std::int32_t engine_flags = kInitialEngineFlags;
  std::int32_t screen_width = 320;
  std::int32_t screen_height = 240;
  bool test_play = false;
  bool in_battle = false;
  // The PowerMode2003 mouse rule of the input.
  bool power_mode_mouse = false;
  // Whether a return to the title unwinds to a title screen (else the game
  // restarts on its map); the game boot sets it.
  bool title_screen_enabled = true;
  // The battle test of the launch, for the game's start.
  BattleTestArgs battle_test;

 private:
  // The variable range of the game's limits, or the error for an invalid
  // one.
  RuntimeResult<VariableRange> variable_range() const;
  // The stores, the system record, screen, pictures, windows, message,
  // targets and key patch of a new game.
  void reset_values(VariableRange range);
  // Actors and party from the database, no troop, the map reset.
  void reset_cast();
  MapSetupContext setup_context(const EventRefreshContext& refresh);

  std::unique_ptr<Clock> time_source_;
};

}  // namespace corvalen::runtime
