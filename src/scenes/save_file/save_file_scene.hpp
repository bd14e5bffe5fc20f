// The save screen and the load screen: the 15 save slots, three at a time
// under a help line. The save screen writes the chosen slot and closes once
// the file is written (on a failure it sounds the buzzer, shows the slots
// again and stays open); the load screen loads the chosen slot and puts a
// map scene of the loaded game in its own place.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scenes/scene.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/save_file.hpp"

namespace corvalen::scenes {

enum class SaveFileMode : std::uint8_t { Save, Load };

class SaveFileScene final : public Scene {
 public:
  static constexpr std::int32_t kVisibleSlots = 3;

  explicit SaveFileScene(SaveFileMode mode);

  SceneType scene_type() const override { return mode_ == SaveFileMode::Save ? SceneType::Save : SceneType::Load; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  // The help window and the slot windows made anew from the slot files;
  // the cursor goes to the newest save.
  void refresh_slots(const runtime::GameParts& game);
  // The cursor keys of one frame.
  void move_cursor(const runtime::GameParts& game);

  const std::string& help_text() const { return help_text_; }
  const std::vector<SaveFileWindow>& slot_windows() const { return slot_windows_; }
  const std::optional<HelpWindow>& help_window() const { return help_window_; }
  std::int32_t index() const { return index_; }
  std::int32_t top() const { return top_; }

 private:
  SceneAction save_decision(const runtime::GameParts& game);
  SceneAction load_decision(const runtime::GameParts& game);
  // Shows the rows from `top_` and puts the cursor on the slot at `index_`.
  void lay_out();

  SaveFileMode mode_;
  std::string help_text_;
  std::vector<SaveFileWindow> slot_windows_;
  std::optional<HelpWindow> help_window_;
  std::int32_t index_ = 0;
  std::int32_t top_ = 0;
  // Where the screen's 320 x 240 area starts on a larger screen.
  std::int32_t x0_ = 0;
  std::int32_t y0_ = 0;
};

}  // namespace corvalen::scenes
