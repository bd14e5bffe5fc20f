// The party's new order: members are picked one after another from the
// left list into the right one; once all are picked a Yes/No window
// confirms. CANCEL takes back the last pick (or leaves with none), No
// starts again from an empty right list.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scenes/scene.hpp"
#include "scenes/windows/command.hpp"

namespace corvalen::scenes {

class OrderScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::Order; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  // The right list: the names picked so far, then empty rows.
  void refresh_new_order(const runtime::GameParts& game);

  const std::vector<std::int32_t>& start_order() const { return start_order_; }
  const std::vector<std::int32_t>& new_order() const { return new_order_; }
  const std::optional<CommandWindow>& left_window() const { return left_window_; }
  const std::optional<CommandWindow>& right_window() const { return right_window_; }
  const std::optional<CommandWindow>& confirm_window() const { return confirm_window_; }
  bool confirming() const { return confirming_; }

 private:
  SceneAction pick(const runtime::GameParts& game);
  SceneAction confirm(const runtime::GameParts& game);
  // The last pick goes back to the left list.
  void take_back_last(const runtime::GameParts& game);
  // The confirm window closes and picking goes on.
  void leave_confirming(const runtime::GameParts& game);
  void enable_row(const runtime::GameParts& game, std::size_t row, bool enabled);

  std::vector<std::int32_t> start_order_;
  std::vector<std::int32_t> new_order_;
  std::optional<CommandWindow> left_window_;
  std::optional<CommandWindow> right_window_;
  std::optional<CommandWindow> confirm_window_;
  bool confirming_ = false;
};

}  // namespace corvalen::scenes
