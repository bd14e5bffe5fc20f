// The inventory from the main menu, with the highlighted item's
// description. Switch items and items carrying a switch, escape or
// teleport skill act at once (the first two close the menu); every other
// usable item goes to the actor target screen.
#pragma once

#include <optional>

#include "scenes/scene.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/item_list.hpp"

namespace corvalen::scenes {

class ItemScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::Item; }
  void start(const runtime::GameParts& game) override;
  // The list again: counts change and used-up items go.
  void resume(const runtime::GameParts& game, SceneType removed) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  const std::optional<ItemListWindow>& item_window() const { return item_window_; }

 private:
  SceneAction use_item(const runtime::GameParts& game);

  std::optional<HelpWindow> help_window_;
  std::optional<ItemListWindow> item_window_;
};

}  // namespace corvalen::scenes
