// A view of the game record by its parts: the database, the engine's rules,
// the cast, the stores, the screen and what draws it. Code that reaches into
// the running game (the battle, the windows, the bridge's handlers) takes
// this view instead of the whole record, so each file compiles against the
// headers of the parts it touches rather than the record's whole world. The
// view borrows the record it was made from, which must outlive it; a caller
// holding the record passes it as it is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace corvalen::lcf {
struct Database;
struct SaveInventory;
struct SaveSystem;
struct TreeMap;
}  // namespace corvalen::lcf

namespace corvalen::audio {
class AudioService;
}

namespace corvalen::gfx {
class GraphicsContext;
}

namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::runtime {

class Clock;
class EngineLimits;
class GameLog;
class GameMap;
class GameMessage;
class GameStrings;
class GameRng;
class GameState;
class GameSwitches;
class GameTargets;
class GameVariables;
class InputState;
struct GameActor;
struct GameConfig;
struct GlobalSave;
struct KeyPatch;
struct ManiacGameOptions;
struct GamePictures;
struct GameScreen;
struct GameTroop;
struct GameWindows;
struct MapUpdateContext;
struct PendingTeleport;
struct UserConfig;
struct SoundContext;
struct TermContext;

struct GameParts {
  // Not explicit: the scenes and tests that own the record pass it where a
  // part asks for the view.
  GameParts(GameState& game);

  lcf::Database& database;
  const EngineLimits& engine_limits;
  std::int32_t& engine_flags;
  const GameConfig& game_config;
  UserConfig& user_config;
  // The GameParty.
  lcf::SaveInventory& party;
  GameTroop& troop;
  std::vector<GameActor>& actors;
  GameRng& rng;
  GameSwitches& switches;
  GameVariables& variables;
  GameStrings& strings;
  GameTargets& targets;
  GlobalSave& global_save;
  ManiacGameOptions& maniac_game_options;
  GameMessage& message;
  std::string& encoding;
  std::uint32_t& escape_char;
  KeyPatch& key_patch;
  std::int32_t& loaded_frame_count;
  lcf::SaveSystem& system;
  InputState& input;
  const lcf::TreeMap& map_tree;
  GameMap& map;
  PendingTeleport& pending_teleport;
  GameScreen& screen;
  GamePictures& pictures;
  GameWindows& windows;
  gfx::GraphicsContext& graphics;
  const vfs::GameFileSystem& file_system;
  std::unique_ptr<audio::AudioService>& audio;
  std::int32_t& screen_width;
  std::int32_t& screen_height;
  bool& in_battle;
  bool& test_play;
  bool& title_screen_enabled;
  GameLog& log;

  // What the record itself offers: its time source, sound front end, text
  // context and 2003 rule, the event pages chosen again and the context of
  // the map's character updates.
  Clock& time_source() const;
  SoundContext sound_context() const;
  TermContext term_context() const;
  bool rpg2003_rules() const;
  void refresh_event_pages() const;
  MapUpdateContext map_update_context(bool busy) const;
  // The whole record, for the few that act on it as a whole: a new game, a
  // save made or loaded, the map's frame, the interpreter's bridge and the
  // battle. Their files include the record's header.
  GameState& record() const { return whole_; }

 private:
  GameState& whole_;
};

}  // namespace corvalen::runtime
