// The game browser: shown when the player was started on a folder without
// a game. It lists the sub-folders of the folder the player opened (never
// anything outside it), walks into them, and hands a picked game's folder
// to the frame loop; its commands open the settings or quit.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "scenes/scene.hpp"
#include "scenes/windows/command.hpp"
#include "scenes/windows/gamelist.hpp"
#include "scenes/windows/help.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::scenes {

class GameBrowserScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::GameBrowser; }
  // The root is the game folder of the game's file system.
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }
  // The picked game's folder relative to the root.
  std::optional<std::string> take_selected_game() override { return std::exchange(selected_game_, std::nullopt); }

  const std::string& directory() const { return directory_; }
  bool commands_focused() const { return commands_focused_; }
  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<CommandWindow>& command_window() const { return command_window_; }
  const std::optional<GameListWindow>& list_window() const { return list_window_; }

 private:
  SceneAction update_commands(const runtime::GameParts& game);
  SceneAction update_list(const runtime::GameParts& game);
  void focus_commands(bool on);
  void show_directory(const runtime::GameParts& game, std::string folder);

  std::optional<vfs::FileSystemView> root_;
  std::string directory_;
  std::optional<HelpWindow> help_window_;
  std::optional<CommandWindow> command_window_;
  std::optional<GameListWindow> list_window_;
  std::optional<std::string> selected_game_;
  bool commands_focused_ = false;
};

}  // namespace corvalen::scenes
