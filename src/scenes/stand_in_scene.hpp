// The scene made for a request whose real scene does not exist yet: it
// reports the requested type and leaves again (Pop) on its first update,
// so a player never ends on it. A battle stand-in hands down its result.
#pragma once

#include <cstdint>

#include "scenes/scene.hpp"

namespace corvalen::scenes {

class StandInScene final : public Scene {
 public:
  explicit StandInScene(SceneType type, std::uint8_t battle_result = kNoBattleResult)
      : type_(type), battle_result_(battle_result) {}

  SceneType scene_type() const override { return type_; }
  void start(const runtime::GameParts&) override {}
  SceneAction update(const runtime::GameParts&) override { return runtime::scene_actions::Pop{}; }
  void draw(const runtime::GameParts&, gfx::Bitmap&) override {}
  std::uint8_t battle_result() const override { return battle_result_; }

 private:
  SceneType type_;
  std::uint8_t battle_result_;
};

}  // namespace corvalen::scenes
