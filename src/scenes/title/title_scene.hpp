// The title screen: the game's title picture with the commands New Game,
// Continue (enabled while a save file exists), Language (only for games
// with translations) and Shutdown. A game without a title screen starts a
// new game on the first update without showing anything. The command
// texts are published for the host, one block per line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "scenes/scene.hpp"
#include "scenes/windows/command.hpp"

namespace corvalen::scenes {

enum class TitleCommand : std::uint8_t { NewGame = 0, Continue = 1, Language = 2, Shutdown = 4 };

class TitleScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::Title; }
  void start(const runtime::GameParts& game) override;
  void resume(const runtime::GameParts& game, SceneType removed) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  void refresh_layout(const runtime::GameParts& game) override;
  std::int32_t selected_index() const override;
  void publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const override;

  const std::vector<TitleCommand>& command_kinds() const { return command_kinds_; }
  const std::optional<CommandWindow>& command_window() const { return command_window_; }
  bool continue_enabled() const { return continue_enabled_; }
  const gfx::Bitmap* title_picture() const { return title_picture_.get(); }

 private:
  // The title picture; a failure keeps the one shown before.
  void load_picture(const runtime::GameParts& game);
  void build_commands(const runtime::GameParts& game);
  void play_music(const runtime::GameParts& game);
  SceneAction decide(const runtime::GameParts& game);

  std::vector<TitleCommand> command_kinds_;
  std::optional<CommandWindow> command_window_;
  bool continue_enabled_ = false;
  std::shared_ptr<gfx::Bitmap> title_picture_;
};

// A file of slot 1 to 15 in either form lies in the game's save folder.
// The files themselves are not opened.
bool any_save_file_exists(const runtime::GameParts& game);

}  // namespace corvalen::scenes
