#include "scenes/scene_game_view.hpp"

#include "runtime/state/game_state.hpp"

namespace corvalen::scenes {

runtime::SoundContext sound_context(runtime::GameState& game) {
  return runtime::SoundContext{*game.audio, game.file_system, game.log};
}

SceneGameView::SceneGameView(runtime::GameState& game, GameFields& fields)
    : sound_(sound_context(game)),
      view_{game.graphics, game.file_system, game.database, game.system, game.input,
            game.message,  game.variables,   game.game_config, fields,  &sound_} {
  fields.screen_width = game.screen_width;
  fields.screen_height = game.screen_height;
  fields.engine_flags = game.engine_flags;
  fields.escape_char = static_cast<char32_t>(game.escape_char);
  fields.battle_active = game.in_battle;
  fields.test_play = game.test_play;
}

}  // namespace corvalen::scenes
