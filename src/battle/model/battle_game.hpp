// The parts of the running game a battle reads and changes: the database,
// the engine's rules, the cast, the stores, the screen and what draws it.
// The battle's model, rules, words, windows and field take this view
// instead of the whole game record, so each compiles against the headers
// of the parts it uses. It borrows the record it was made from, which
// must outlive it; a caller holding the record passes it as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvalen::lcf {
struct Database;
struct SaveInventory;
struct SaveSystem;
}  // namespace corvalen::lcf

namespace corvalen::gfx {
class GraphicsContext;
}

namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::runtime {
class EngineLimits;
class GameRng;
class GameState;
class GameSwitches;
class GameVariables;
class InputState;
struct GameActor;
struct GameConfig;
struct GamePictures;
struct GameScreen;
struct GameTroop;
struct GameWindows;
struct SoundContext;
struct TermContext;
}  // namespace corvalen::runtime

namespace corvalen::battle {

struct BattleGame {
  // Not explicit: every battle part is called with the record by the scenes
  // and tests that own it.
  BattleGame(runtime::GameState& game);

  const lcf::Database& database;
  const runtime::EngineLimits& engine_limits;
  std::int32_t& engine_flags;
  const runtime::GameConfig& game_config;
  // The runtime's GameParty.
  lcf::SaveInventory& party;
  runtime::GameTroop& troop;
  std::vector<runtime::GameActor>& actors;
  runtime::GameRng& rng;
  runtime::GameSwitches& switches;
  runtime::GameVariables& variables;
  lcf::SaveSystem& system;
  runtime::InputState& input;
  runtime::GameScreen& screen;
  runtime::GamePictures& pictures;
  runtime::GameWindows& windows;
  gfx::GraphicsContext& graphics;
  const vfs::GameFileSystem& file_system;
  std::int32_t& screen_width;
  std::int32_t& screen_height;
  bool& in_battle;

  // The record's sound front end, text context and 2003 rule.
  runtime::SoundContext sound_context() const;
  runtime::TermContext term_context() const;
  bool rpg2003_rules() const;

 private:
  runtime::GameState& whole_;
};

}  // namespace corvalen::battle
