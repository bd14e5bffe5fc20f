// One member's skills from the main menu, with a line about the member
// and the highlighted skill's description; PAGE_UP and PAGE_DOWN go
// through the members. Switch and escape skills act at once and close
// the menu, a teleport skill opens the destinations, every other usable
// skill goes to the actor target screen.
#pragma once

#include <cstdint>
#include <optional>

#include "scenes/menu/skill_actor_window.hpp"
#include "scenes/scene.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/skill_list.hpp"

namespace corvalen::scenes {

class SkillScene final : public Scene {
 public:
  SkillScene(std::uint64_t member_index, std::uint64_t remembered_skill)
      : member_index_(member_index), remembered_skill_(remembered_skill) {}

  SceneType scene_type() const override { return SceneType::Skill; }
  void start(const runtime::GameParts& game) override;
  void resume(const runtime::GameParts& game, SceneType removed) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  // The member's line, list and description again.
  void refresh(const runtime::GameParts& game);

  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<SkillActorWindow>& actor_window() const { return actor_window_; }
  const std::optional<SkillListWindow>& skill_window() const { return skill_window_; }
  std::uint64_t member_index() const { return member_index_; }

 private:
  SceneAction use_skill(const runtime::GameParts& game);

  std::optional<HelpWindow> help_window_;
  std::optional<SkillActorWindow> actor_window_;
  std::optional<SkillListWindow> skill_window_;
  std::uint64_t member_index_;
  std::uint64_t remembered_skill_;
};

}  // namespace corvalen::scenes
