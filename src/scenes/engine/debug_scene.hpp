// The test-play tool: eighteen commands to save or load, look at and
// change switches, variables, strings, the global switches and variables,
// gold, items and the party, heal the party, teleport, start a battle or
// a common event, and look at the map, the interpreter stack and the
// pictures. Ids are chosen on pages of a hundred in ranges of ten; values
// are typed in the number window. Everything is changed in memory only.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "scenes/scene.hpp"
#include "scenes/windows/command.hpp"
#include "scenes/windows/debug.hpp"
#include "scenes/windows/numberinput.hpp"

namespace corvalen::scenes {

enum class DebugMode : std::uint8_t {
  Menu = 0,
  Range = 1,
  List = 2,
  Number = 3,
  Info = 4,
  Interpreter = 5,
  Picture = 6,
  String = 7,
};

class DebugScene final : public Scene {
 public:
  SceneType scene_type() const override { return SceneType::Debug; }
  void start(const runtime::GameParts& game) override;
  SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame) override;
  bool is_menu_scene() const override { return true; }

  // Shows and activates exactly the windows of the mode.
  void set_mode(DebugMode mode);
  // The first range of page 0 of the list of `kind`.
  void enter_list(const runtime::GameParts& game, DebugListKind kind);
  void full_heal(const runtime::GameParts& game);

  DebugMode mode() const { return mode_; }
  std::int32_t page() const { return page_; }
  std::int32_t range_index() const { return range_index_; }
  const std::optional<CommandWindow>& command_window() const { return command_window_; }
  const std::optional<CommandWindow>& range_window() const { return range_window_; }
  const std::optional<DebugListWindow>& list_window() const { return list_window_; }
  const std::optional<NumberInputWindow>& number_window() const { return number_window_; }
  const std::optional<DebugTextWindow>& text_window() const { return text_window_; }
  const std::optional<InterpreterStackWindow>& interpreter_window() const { return interpreter_window_; }
  const std::optional<PictureInfoWindow>& picture_window() const { return picture_window_; }

 private:
  SceneAction update_menu(const runtime::GameParts& game);
  SceneAction choose_command(const runtime::GameParts& game, std::uint8_t id);
  void update_range(const runtime::GameParts& game);
  SceneAction update_list(const runtime::GameParts& game);
  SceneAction list_decision(const runtime::GameParts& game, std::int32_t id);
  SceneAction update_number(const runtime::GameParts& game);
  SceneAction number_decision(const runtime::GameParts& game);
  void rebuild_ranges(const runtime::GameParts& game);
  void select_range(const runtime::GameParts& game);
  void ask_number(const runtime::GameParts& game, bool sign, std::int32_t digits, std::int32_t value);
  // The id under the list cursor.
  std::int32_t chosen_id() const;

  std::vector<std::uint8_t> command_ids_;
  std::optional<CommandWindow> command_window_;
  std::optional<CommandWindow> range_window_;
  std::optional<DebugListWindow> list_window_;
  std::optional<NumberInputWindow> number_window_;
  std::optional<DebugTextWindow> text_window_;
  std::optional<InterpreterStackWindow> interpreter_window_;
  std::optional<PictureInfoWindow> picture_window_;
  std::int32_t range_index_ = 0;
  std::int32_t page_ = 0;
  std::int32_t teleport_map_ = 1;
  std::int32_t teleport_x_ = 0;
  DebugMode mode_ = DebugMode::Menu;
  std::uint8_t command_ = 2;
  std::uint8_t teleport_step_ = 0;
};

}  // namespace corvalen::scenes
