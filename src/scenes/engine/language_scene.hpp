// The choice of the language the game's texts are shown in: the game's
// own ("Default") or one of the translations found in its translation
// folder. A choice takes effect at once on the database and map-tree
// texts; CANCEL leaves everything as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scenes/scene.hpp"
#include "scenes/windows/command.hpp"
#include "scenes/windows/help.hpp"

namespace corvalen::scenes {

class LanguageScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::Language; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  // Per entry: the language identifier (empty for the game's own texts)
  // and the help line.
  const std::vector<std::string>& codes() const { return codes_; }
  const std::vector<std::string>& helps() const { return helps_; }
  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<CommandWindow>& command_window() const { return command_window_; }

 private:
  // The cursor's entry, the first one while there is no cursor.
  std::size_t current_entry() const;

  std::vector<std::string> codes_;
  std::vector<std::string> helps_;
  std::optional<HelpWindow> help_window_;
  std::optional<CommandWindow> command_window_;
};

}  // namespace corvalen::scenes
