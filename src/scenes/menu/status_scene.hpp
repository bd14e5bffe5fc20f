// One member's status from the main menu: profile, HP, SP and EXP, the
// battle parameters and the equipment. LEFT, RIGHT and the page buttons
// go through the members; it changes nothing in the game.
#pragma once

#include <cstdint>
#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/equip.hpp"
#include "scenes/windows/status.hpp"

namespace corvalen::scenes {

class StatusScene final : public Scene {
 public:
  explicit StatusScene(std::uint64_t member_index) : member_index_(member_index) {}

  SceneType scene_type() const override { return SceneType::Status; }
  void start(const runtime::GameParts& game) override { build(game); }
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  // Every window anew for the member.
  void build(const runtime::GameParts& game);

  const std::optional<StatusProfileWindow>& profile_window() const { return profile_window_; }
  const std::optional<StatusGaugeWindow>& gauge_window() const { return gauge_window_; }
  const std::optional<StatusParamWindow>& param_window() const { return param_window_; }
  const std::optional<EquipWindow>& equip_window() const { return equip_window_; }
  std::uint64_t member_index() const { return member_index_; }

 private:
  std::optional<StatusProfileWindow> profile_window_;
  std::optional<StatusGaugeWindow> gauge_window_;
  std::optional<StatusParamWindow> param_window_;
  std::optional<EquipWindow> equip_window_;
  std::uint64_t member_index_;
};

}  // namespace corvalen::scenes
