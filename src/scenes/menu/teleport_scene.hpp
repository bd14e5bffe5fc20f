// The registered destinations for a teleport skill or item. Choosing one
// pays the cost (the skill's SP or one use of the item), turns on the
// destination's switch when it asks for it, leaves a boarded vehicle and
// posts the teleport; the menus close back to the map.
#pragma once

#include <cstdint>
#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/teleport.hpp"

namespace corvalen::scenes {

class TeleportScene final : public Scene {
 public:
  // `caster`: the using actor's id, or the negated id of the item used.
  TeleportScene(std::int32_t caster, std::int32_t skill_id) : caster_(caster), skill_id_(skill_id) {}

  SceneType scene_type() const override { return SceneType::Teleport; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  const std::optional<TeleportWindow>& teleport_window() const { return teleport_window_; }

 private:
  void pay(const runtime::GameParts& game);

  std::optional<TeleportWindow> teleport_window_;
  std::int32_t caster_;
  std::int32_t skill_id_;
};

}  // namespace corvalen::scenes
