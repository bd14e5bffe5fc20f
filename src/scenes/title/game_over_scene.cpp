/*
 * Loads the game-over picture and starts the music once in start, then waits for a key. The
 * picture is the only state kept between calls: start fills it and draw paints it. Leaving happens
 * through the action that update returns.
 */
#include "scenes/title/game_over_scene.hpp"

#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/sound/sound_front.hpp"
#include "scenes/title/screen_picture.hpp"

namespace corvalen::scenes {

void GameOverScene::start(const runtime::GameParts& game) {
  // Null when the name is empty or the load fails; draw then shows plain black and the keys still
  // work.
  picture_ = load_screen_picture(game, gfx::ImageFolder::GameOver, game.database.system.gameover_name);
  // The music an event command chose, else the database's.
  const lcf::Music& music =
      game.system.gameover_music.name.empty() ? game.database.system.gameover_music : game.system.gameover_music;
  runtime::play_bgm(game.system, music, game.sound_context());
}

SceneAction GameOverScene::update(const runtime::GameParts& game) {
  if (game.input.is_triggered(runtime::InputButton::CANCEL) || game.input.is_triggered(runtime::InputButton::DECISION))
    return runtime::scene_actions::ReturnToTitle{};
  return runtime::scene_actions::None{};
}

void GameOverScene::draw(const runtime::GameParts&, gfx::Bitmap& frame) { draw_screen_picture(frame, picture_.get()); }

}  // namespace corvalen::scenes
