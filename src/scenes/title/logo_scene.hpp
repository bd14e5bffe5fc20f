// The engine's start-up logo, shown centred on black for 60 updates (or
// until DECISION or CANCEL), then replaced by the title, or by a new game
// on the map when the game has no title screen.
#pragma once

#include <cstdint>
#include <memory>

#include "scenes/scene.hpp"

namespace corvalen::scenes {

class LogoScene final : public Scene {
 public:
  static constexpr std::int32_t kShownUpdates = 60;

  SceneType scene_type() const override { return SceneType::Logo; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;

  std::int32_t frame_count() const { return frame_count_; }
  // None when the logo failed to decode.
  const gfx::Bitmap* logo() const { return logo_.get(); }
  std::int32_t logo_x() const { return logo_x_; }
  std::int32_t logo_y() const { return logo_y_; }

 private:
  std::int32_t frame_count_ = 0;
  std::shared_ptr<gfx::Bitmap> logo_;
  std::int32_t logo_x_ = 0;
  std::int32_t logo_y_ = 0;
};

}  // namespace corvalen::scenes
