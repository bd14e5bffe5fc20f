// The savegame import screen. No other place is searched for savegames:
// it shows a finished scan that found none (the game boot already takes
// over the saves lying in the game folder) and leaves on DECISION or
// CANCEL.
#pragma once

#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/import_save.hpp"

namespace corvalen::scenes {

class ImportSaveScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::ImportSave; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<ImportSaveWindow>& status_window() const { return status_window_; }

 private:
  std::optional<HelpWindow> help_window_;
  std::optional<ImportSaveWindow> status_window_;
};

}  // namespace corvalen::scenes
