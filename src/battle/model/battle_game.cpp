/*
 * Binds the parts of a game record to references, so that changes made through the view reach the
 * record at once and nothing is copied. The calls that need the whole record are forwarded to it
 * through whole_.
 */
#include "battle/model/battle_game.hpp"

#include "runtime/state/game_state.hpp"
#include "runtime/state/message_context.hpp"

namespace corvalen::battle {

// Each reference is bound here once and cannot be rebound, so a view stays tied to this record for
// its lifetime.
BattleGame::BattleGame(runtime::GameState& game)
    : database(game.database),
      engine_limits(game.engine_limits),
      engine_flags(game.engine_flags),
      game_config(game.game_config),
      party(game.party),
      troop(game.troop),
      actors(game.actors),
      rng(game.rng),
      switches(game.switches),
      variables(game.variables),
      system(game.system),
      input(game.input),
      screen(game.screen),
      pictures(game.pictures),
      windows(game.windows),
      graphics(game.graphics),
      file_system(game.file_system),
      screen_width(game.screen_width),
      screen_height(game.screen_height),
      in_battle(game.in_battle),
      whole_(game) {}

runtime::SoundContext BattleGame::sound_context() const { return whole_.sound_context(); }

runtime::TermContext BattleGame::term_context() const { return runtime::term_context(whole_); }

bool BattleGame::rpg2003_rules() const { return whole_.rpg2003_rules(); }

}  // namespace corvalen::battle
