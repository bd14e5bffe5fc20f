// The scene that stands in when no real scene can be made, and the bottom
// of every player's stack: it draws nothing, returns no action and keeps
// only a wait count.
#pragma once

#include <cstdint>

#include "scenes/scene.hpp"

namespace corvalen::player {

class PlaceholderScene final : public scenes::Scene {
 public:
  explicit PlaceholderScene(std::int32_t wait_count = 0) : wait_count_(wait_count) {}

  scenes::SceneType scene_type() const override { return scenes::SceneType::Placeholder; }
  void start(const runtime::GameParts&) override {}
  void transition_in(const runtime::GameParts&, scenes::SceneType) override {}
  void transition_out(const runtime::GameParts&, scenes::SceneType) override {}
  scenes::SceneAction update(const runtime::GameParts&) override { return runtime::scene_actions::None{}; }
  void draw(const runtime::GameParts&, gfx::Bitmap&) override {}
  std::int32_t wait_frames() const override { return wait_count_; }
  void set_wait_frames(std::int32_t frames) override { wait_count_ = frames; }
  void tick_wait() override {
    if (wait_count_ > 0) --wait_count_;
  }

 private:
  std::int32_t wait_count_;
};

}  // namespace corvalen::player
