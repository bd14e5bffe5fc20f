/*
 * Copies values from the game state into a scene's fields and bundles them with the game's parts
 * for the windows. The copy is made once, at construction; on destruction a page refresh asked for
 * in the fields is passed on to the map.
 */
#include "scenes/scene_game_view.hpp"

#include "lcf/arith.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/spriteset_map/map_view.hpp"

namespace corvalen::scenes {
namespace {

// Fields not assigned here keep what the scene last had in them.
void fill_fields(const runtime::GameState& game, GameFields& fields) {
  fields.screen_width = game.screen_width;
  fields.screen_height = game.screen_height;
  fields.engine_flags = game.engine_flags;
  fields.escape_char = static_cast<char32_t>(game.escape_char);
  fields.battle_active = game.in_battle;
  fields.test_play = game.test_play;
  fields.game_option1 = game.maniac_game_options.option1;
  fields.game_option4 = game.maniac_game_options.option4;
  fields.party_gold = game.party.gold;
  // Where the message window keeps clear of the hero: the cell's top on
  // the screen without the jump, wrapped on a vertically looping map.
  fields.player_screen_y =
      lcf::saturating_cast<std::int32_t>(screen_position(game.map.player, current_map_view(game)).y);
  fields.map_height = game.map.loaded_map.height;
  fields.map_loops_vertically = game.map.loops_y();
  // Cleared for each new view, so a request left from an earlier one is not passed on again.
  fields.map_need_refresh = false;
}

}  // namespace

// The view holds the address of sound_, so sound_ must stay declared before view_.
SceneGameView::SceneGameView(runtime::GameState& game, GameFields& fields)
    : game_(game),
      sound_(game.sound_context()),
      view_{game.graphics, game.file_system, game.database, game.system, game.input,
            game.message,  game.variables,   game.game_config, fields,  &sound_} {
  fill_fields(game, fields);
}

// Sets the map's flag but does not clear it, so a refresh already pending there survives.
SceneGameView::~SceneGameView() {
  if (view_.fields.map_need_refresh) game_.map.need_refresh = true;
}

}  // namespace corvalen::scenes
