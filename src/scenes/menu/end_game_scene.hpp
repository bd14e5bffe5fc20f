// Asks whether to quit to the title: a question and Yes / No, the cursor
// starting on No. Yes fades the music out and returns to the title; No or
// CANCEL closes the question.
#pragma once

#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/command.hpp"
#include "scenes/windows/help.hpp"

namespace corvalen::scenes {

class EndGameScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::EndGame; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<CommandWindow>& command_window() const { return command_window_; }

 private:
  std::optional<HelpWindow> help_window_;
  std::optional<CommandWindow> command_window_;
};

}  // namespace corvalen::scenes
