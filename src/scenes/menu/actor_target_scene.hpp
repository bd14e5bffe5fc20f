// Applies an item from the item screen or a skill from the skill screen
// to the member the player picks, or to the whole party when the item's
// or skill's scope says so. It stays open for further uses and closes once
// the item is no longer held.
#pragma once

#include <cstdint>
#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/target.hpp"

namespace corvalen::scenes {

class ActorTargetScene final : public Scene {
 public:
  // `member_index`: the user's party position (0 for an item).
  ActorTargetScene(std::uint64_t member_index, std::int32_t item_id, std::int32_t skill_id)
      : member_index_(member_index), item_id_(item_id), skill_id_(skill_id), is_item_(item_id > 0) {}

  SceneType scene_type() const override { return SceneType::ActorTarget; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  const std::optional<TargetInfoWindow>& info_window() const { return info_window_; }
  const std::optional<TargetStatusWindow>& target_window() const { return target_window_; }

 private:
  bool whole_party(const runtime::GameParts& game) const;
  // The actor id under the cursor, or 0 for the whole party.
  std::int32_t chosen_target(const runtime::GameParts& game) const;
  SceneAction use_item(const runtime::GameParts& game);
  SceneAction use_skill(const runtime::GameParts& game);
  void redraw(const runtime::GameParts& game);

  std::optional<TargetInfoWindow> info_window_;
  std::optional<TargetStatusWindow> target_window_;
  std::uint64_t member_index_;
  std::int32_t item_id_;
  std::int32_t skill_id_;
  bool is_item_;
};

}  // namespace corvalen::scenes
