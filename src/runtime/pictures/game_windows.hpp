// The user text windows that pictures carry: window n belongs to picture
// n. The run-time form of the engine's saved windows, converted both ways
// field for field.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "lcf/save/save_extension.hpp"

namespace corvalen::runtime {

class GameLog;

struct GameWindowText {
  std::string text{};
  std::string font_name{};
  std::int32_t position_x = 0;
  std::int32_t position_y = 0;
  std::int32_t font_size = 12;
  std::int32_t letter_spacing = 0;
  std::int32_t line_spacing = 4;
  bool draw_gradient = true;
  bool draw_shadow = true;
  bool bold = false;
  bool italic = false;

  friend bool operator==(const GameWindowText&, const GameWindowText&) = default;
};

struct GameWindow {
  // Its position in the list, from 1.
  std::int32_t id = 0;
  // The window-skin image.
  std::string system_name{};
  std::vector<GameWindowText> texts{};
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t message_stretch = 0;
  bool draw_frame = true;
  bool border_margin = true;

  // Back to an empty window, keeping the id.
  void clear();
  // The content of `description`, keeping the id.
  void assign(const GameWindow& description);

  static GameWindow from_save(const lcf::SaveCExtWindow& save);
  lcf::SaveCExtWindow to_save() const;

  friend bool operator==(const GameWindow&, const GameWindow&) = default;
};

struct GameWindows {
  std::vector<GameWindow> list{};

  // The window of `id`; none outside the list.
  GameWindow* find(std::int32_t id);
  // Grows the list to hold both ids, then exchanges the contents of
  // windows a and b (each keeps its id); with one id below 1 the other
  // window is cleared instead. Equal ids, both below 1, or an id above the
  // picture cap (logged) change nothing.
  void swap(std::int32_t a, std::int32_t b, GameLog& log);

  std::vector<lcf::SaveCExtWindow> to_save() const;
  // Keeps the first kMaxPictureId windows of the save (the rest logged).
  void load_save(std::span<const lcf::SaveCExtWindow> saved, GameLog& log);
};

}  // namespace corvalen::runtime
