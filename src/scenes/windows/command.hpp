// A one-column list of command texts, each enabled (colour 0) or disabled
// (colour 3).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {

struct CommandWindow : SelectableWindow {
  std::vector<std::string> commands;
  // An index beyond the list counts as disabled.
  std::vector<bool> enabled;

  // At (0, 0); width < 0: the widest command + 16; rows < 0: one per
  // command.
  static CommandWindow make(const runtime::GameParts& game, std::vector<std::string> commands, std::int32_t width, std::int32_t rows);
  void set_commands(const runtime::GameParts& game, std::vector<std::string> new_commands);
  void refresh(const runtime::GameParts& game);
  void draw_item(const runtime::GameParts& game, std::int32_t i, std::int32_t colour);
  // Replaces one command's text and redraws its row (an index beyond the
  // commands does nothing).
  void set_item_text(const runtime::GameParts& game, std::int32_t i, std::string text);
};

// The terms `yes` and `no`, "Yes" and "No" where a term is empty.
std::vector<std::string> yes_no_commands(const runtime::GameParts& game);

// The row height of lists in the main font: its size + 4, at least 16.
std::int32_t list_line_height(const runtime::GameParts& game);

}  // namespace corvalen::scenes
