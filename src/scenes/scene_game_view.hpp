// The window toolkit's view (GameView) of the running game, built for one
// use by a scene: the values of GameFields are taken from the game state,
// except the System graphic's name and background colour, which the
// windows keep in the scene's own fields between frames. A page refresh a
// window asks for reaches the game's map when the view is dropped.
#pragma once

#include "runtime/sound/sound_front.hpp"
#include "scenes/game_view.hpp"

namespace corvalen::runtime {
class GameState;
}

namespace corvalen::scenes {

class SceneGameView {
 public:
  SceneGameView(runtime::GameState& game, GameFields& fields);
  ~SceneGameView();
  SceneGameView(const SceneGameView&) = delete;
  SceneGameView& operator=(const SceneGameView&) = delete;

  GameView& view() { return view_; }

 private:
  runtime::GameState& game_;
  runtime::SoundContext sound_;
  GameView view_;
};

}  // namespace corvalen::scenes
