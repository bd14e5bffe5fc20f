// The window toolkit's view (GameView) of the running game for the scenes
// that show only windows and pictures (title, save and load): the screen,
// engine and launch values of GameFields come from the game state; the
// System graphic's name and background colour stay in the scene's own
// fields between frames.
#pragma once

#include "runtime/sound/sound_front.hpp"
#include "scenes/game_view.hpp"

namespace corvalen::runtime {
class GameState;
}

namespace corvalen::scenes {

// The sound front end's context over the game's audio, files and log.
runtime::SoundContext sound_context(runtime::GameState& game);

class SceneGameView {
 public:
  SceneGameView(runtime::GameState& game, GameFields& fields);
  SceneGameView(const SceneGameView&) = delete;
  SceneGameView& operator=(const SceneGameView&) = delete;

  GameView& view() { return view_; }

 private:
  runtime::SoundContext sound_;
  GameView view_;
};

}  // namespace corvalen::scenes
