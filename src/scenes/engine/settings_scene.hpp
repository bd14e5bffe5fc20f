// The engine's settings screen: seven commands on the left, and on the
// right the rows of a settings page, the keys of the DECISION button or
// the About lines. It edits the running game's user configuration in
// place and writes no file; "Save & Exit" and CANCEL leave it.
#pragma once

#include <cstdint>
#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/command.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/settings.hpp"

namespace corvalen::scenes {

class SettingsScene final : public Scene {
 public:
  enum class Mode : std::uint8_t { Commands = 0, Options = 1, KeyBindings = 2, About = 3 };

  SceneType scene_type() const override { return SceneType::Settings; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  Mode mode() const { return mode_; }
  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<CommandWindow>& command_window() const { return command_window_; }
  const std::optional<SettingsOptionWindow>& option_window() const { return option_window_; }
  const std::optional<KeyBindingWindow>& key_binding_window() const { return key_binding_window_; }
  const std::optional<AboutWindow>& about_window() const { return about_window_; }

 private:
  SceneAction update_commands(const runtime::GameParts& game);
  void update_options(const runtime::GameParts& game);
  void update_key_bindings(const runtime::GameParts& game);
  void enter(const runtime::GameParts& game, Mode mode);
  void back_to_commands(const runtime::GameParts& game);
  void show_option_help(const runtime::GameParts& game);

  std::optional<HelpWindow> help_window_;
  std::optional<CommandWindow> command_window_;
  std::optional<SettingsOptionWindow> option_window_;
  std::optional<KeyBindingWindow> key_binding_window_;
  std::optional<AboutWindow> about_window_;
  Mode mode_ = Mode::Commands;
};

}  // namespace corvalen::scenes
