/*
 * Shows the browser's current folder as rows of text. `make` gives an empty window without a
 * cursor position of its own choosing; `set_entries` then replaces the folder and entries, places
 * the cursor and redraws.
 */
#include "scenes/windows/gamelist.hpp"

#include <fmt/format.h>

#include <utility>

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kGameRowHeight = 16;

}  // namespace

GameListWindow GameListWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height) {
  GameListWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.line_height = kGameRowHeight;
  w.item_count = 0;
  return w;
}

void GameListWindow::set_entries(const runtime::GameParts& game, std::string folder, std::vector<GameEntry> new_entries) {
  directory = std::move(folder);
  entries = std::move(new_entries);
  // The count and index are set before the cursor rectangle is updated, since it has to match the
  // new list. An empty list gets index -1, no selection.
  item_count = static_cast<std::int32_t>(entries.size());
  index = entries.empty() ? -1 : 0;
  update_cursor_rect();
  refresh(game);
}

void GameListWindow::refresh(const runtime::GameParts& game) {
  size_contents(game, false, "game");
  if (entries.empty()) {
    draw_text(game, 4, 2, 3, "No games found in the current directory.");
    return;
  }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const GameEntry& entry = entries[i];
    // The row step equals the `line_height` set in `make`, which keeps text and cursor rows
    // together.
    const std::int32_t y = 2 + kGameRowHeight * static_cast<std::int32_t>(i);
    if (entry.is_game) {
      draw_text(game, 0, y, 0, entry.name);
    } else {
      draw_text(game, 0, y, 1, fmt::format("[{}]", entry.name));
    }
  }
}

}  // namespace corvalen::scenes
