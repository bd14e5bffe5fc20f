// What the per-frame character updates work with: the parts of the game
// state they read and change, handed over as one record that the map frame
// builds each frame (tests build it from a world of their own).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/map/events/game_event.hpp"
#include "runtime/scene/scene_action.hpp"
#include "runtime/sound/sound_front.hpp"

namespace corvalen::lcf {
struct Database;
struct TreeMap;
struct SaveSystem;
}  // namespace corvalen::lcf

namespace corvalen::runtime {

class EngineLimits;
class GameLog;
class GameMessage;
class InputState;
struct GameConfig;
struct GameScreen;
struct GamePictures;

struct MapUpdateContext {
  const lcf::Database& database;
  const lcf::TreeMap& map_tree;
  const vfs::GameFileSystem& file_system;
  const GameConfig& game_config;
  audio::AudioService& audio;
  SoundFiles& sound_files;
  const EngineLimits& limits;
  GameSwitches& switches;
  GameVariables& variables;
  std::vector<GameActor>& actors;
  GameParty& party;
  lcf::SaveSystem& system;
  GameScreen& screen;
  GamePictures& pictures;
  const GameMessage& message;
  InputState& input;
  GameRng& rng;
  GameLog& log;
  // A scene that the updates ask for (battle, menu, game over): Push of
  // its request. None while nothing is asked.
  SceneAction& pending_scene_action;
  std::int32_t engine_flags = 0;
  // The logical screen in pixels.
  std::int32_t screen_width = 320;
  std::int32_t screen_height = 240;
  bool test_play = false;
  // An event runs or a message is pending or shown.
  bool busy = false;
  // How deep the passability test has nested character updates this frame.
  std::int32_t nested_updates = 0;

  // The 2003 bit, else the game's RPG2k3Commands setting.
  bool rpg2003_rules() const;
  // The game's FakeResolution setting: maps narrower than the screen are
  // centred.
  bool small_map() const;
  SoundContext sound() const { return SoundContext{audio, file_system, log, sound_files}; }
  EventRefreshContext refresh_context() const;
};

// The context over a world whose parts carry the game state's names (the
// game state itself, or a test's stand-in for it); `audio` is passed apart
// because the game state owns its service through a pointer.
template <class World>
MapUpdateContext make_map_update_context(World& world, audio::AudioService& audio, bool busy) {
  return MapUpdateContext{
      .database = world.database,
      .map_tree = world.map_tree,
      .file_system = world.file_system,
      .game_config = world.game_config,
      .audio = audio,
      .sound_files = world.sound_files,
      .limits = world.engine_limits,
      .switches = world.switches,
      .variables = world.variables,
      .actors = world.actors,
      .party = world.party,
      .system = world.system,
      .screen = world.screen,
      .pictures = world.pictures,
      .message = world.message,
      .input = world.input,
      .rng = world.rng,
      .log = world.log,
      .pending_scene_action = world.pending_scene_action,
      .engine_flags = world.engine_flags,
      .screen_width = world.screen_width,
      .screen_height = world.screen_height,
      .test_play = world.test_play,
      .busy = busy,
  };
}

}  // namespace corvalen::runtime
