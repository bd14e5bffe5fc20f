// The game-over screen: the game's game-over picture over black with the
// game-over music, until CANCEL or DECISION returns to the title.
#pragma once

#include <memory>

#include "scenes/scene.hpp"

namespace corvalen::scenes {

class GameOverScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::GameOver; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;

 private:
  std::shared_ptr<gfx::Bitmap> picture_;
};

}  // namespace corvalen::scenes
