// The four-line message log of the 2000 battle. Lines are pushed with
// their control characters removed; in template style a line wider than
// the window is broken (text/line_wrap.hpp). The scene moves
// `first_line` to scroll and calls `refresh` when `needs_refresh` is set.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::battle {

struct BattleMessageWindow : scenes::Window {
  static constexpr std::int32_t kShownLines = 4;

  std::vector<std::string> lines;
  // The index of the top line shown.
  std::int32_t first_line = 0;
  bool needs_refresh = false;

  static BattleMessageWindow make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                  std::int32_t height);

  // The template said about `name` in the current style, split at line
  // feeds, each piece pushed as a line.
  void push_message(std::string_view template_text, std::string_view name, const runtime::GameParts& game);
  // The text split at line feeds, each piece pushed unformatted.
  void push_text(std::string_view text, const runtime::GameParts& game);
  // One line, broken to the window's width in template style.
  void push_line(std::string_view line, const runtime::GameParts& game);
  // Draws the shown lines.
  void refresh(const runtime::GameParts& game);
};

}  // namespace corvalen::battle
