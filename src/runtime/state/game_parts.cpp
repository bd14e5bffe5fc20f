/*
 * Binds references to one GameState's members and forwards the calls that need the record itself.
 * Data is reached straight through the references, so a write through the view changes the record
 * at once, and several views of one record agree. The methods go through whole_ instead.
 */
#include "runtime/state/game_parts.hpp"

#include "runtime/state/game_state.hpp"
#include "runtime/state/message_context.hpp"

namespace corvalen::runtime {

// The audio member is bound to the record's unique_ptr, not to the service in it, so a service put
// there later is seen here too.
GameParts::GameParts(GameState& game)
    : database(game.database),
      engine_limits(game.engine_limits),
      engine_flags(game.engine_flags),
      game_config(game.game_config),
      user_config(game.user_config),
      party(game.party),
      troop(game.troop),
      actors(game.actors),
      rng(game.rng),
      switches(game.switches),
      variables(game.variables),
      strings(game.strings),
      targets(game.targets),
      global_save(game.global_save),
      maniac_game_options(game.maniac_game_options),
      message(game.message),
      encoding(game.encoding),
      escape_char(game.escape_char),
      key_patch(game.key_patch),
      loaded_frame_count(game.loaded_frame_count),
      system(game.system),
      input(game.input),
      map_tree(game.map_tree),
      map(game.map),
      pending_teleport(game.pending_teleport),
      screen(game.screen),
      pictures(game.pictures),
      windows(game.windows),
      graphics(game.graphics),
      file_system(game.file_system),
      audio(game.audio),
      screen_width(game.screen_width),
      screen_height(game.screen_height),
      in_battle(game.in_battle),
      test_play(game.test_play),
      title_screen_enabled(game.title_screen_enabled),
      log(game.log),
      whole_(game) {}

Clock& GameParts::time_source() const { return whole_.time_source(); }

SoundContext GameParts::sound_context() const { return whole_.sound_context(); }

// The qualifier is needed: a plain term_context would find this member, which takes no argument.
TermContext GameParts::term_context() const { return runtime::term_context(whole_); }

bool GameParts::rpg2003_rules() const { return whole_.rpg2003_rules(); }

// Const here covers only the view: whole_ is a reference, so the call may still change the record.
void GameParts::refresh_event_pages() const { whole_.refresh_event_pages(); }

MapUpdateContext GameParts::map_update_context(bool busy) const { return whole_.map_update_context(busy); }

}  // namespace corvalen::runtime
