// The main menu over the map: the command list, the gold and the party.
// It opens the item, skill, equip, status, save, order and end-game
// screens, toggles a member's battle row and the ATB wait mode; the
// screens it opens pop back to it. Skill, Equip, Status and Row first
// pick a member, and the pick stays while the opened screen is up.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scenes/scene.hpp"
#include "scenes/windows/command.hpp"
#include "scenes/windows/menu_status.hpp"

namespace corvalen::scenes {

// The commands by their code in the database's menu list.
enum class MenuCommand : std::uint8_t {
  Item = 1,
  Skill = 2,
  Equip = 3,
  Save = 4,
  Status = 5,
  Row = 6,
  Order = 7,
  AtbMode = 8,
  EndGame = 9,
};

class MenuScene final : public Scene {
 public:
  // The cursor starts on command `remembered_index` (within the list).
  explicit MenuScene(std::uint64_t remembered_index = 0) : remembered_index_(remembered_index) {}

  SceneType scene_type() const override { return SceneType::Menu; }
  void start(const runtime::GameParts& game) override;
  void resume(const runtime::GameParts& game, SceneType removed) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  const std::vector<MenuCommand>& command_codes() const { return command_codes_; }
  const std::optional<CommandWindow>& command_window() const { return command_window_; }
  const std::optional<Window>& gold_window() const { return gold_window_; }
  const std::optional<MenuStatusWindow>& status_window() const { return status_window_; }
  bool selecting_actor() const { return selecting_actor_; }
  std::uint64_t remembered_index() const { return remembered_index_; }

 private:
  SceneAction choose_command(const runtime::GameParts& game);
  SceneAction choose_member(const runtime::GameParts& game);
  void toggle_atb_mode(const runtime::GameParts& game, std::int32_t index);

  std::vector<MenuCommand> command_codes_;
  std::optional<CommandWindow> command_window_;
  std::optional<Window> gold_window_;
  std::optional<MenuStatusWindow> status_window_;
  std::uint64_t remembered_index_;
  bool selecting_actor_ = false;
};

}  // namespace corvalen::scenes
