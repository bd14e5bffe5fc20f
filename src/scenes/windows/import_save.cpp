/*
 * Draws the percentage of a savegame scan with a message below it; `make` does not draw these
 * lines, so the caller sets `progress` and `message` and then calls `refresh`.
 */
#include "scenes/windows/import_save.hpp"

#include <fmt/format.h>

namespace corvalen::scenes {

ImportSaveWindow ImportSaveWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                        std::int32_t height) {
  ImportSaveWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  return w;
}

void ImportSaveWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  draw_text(game, 4, 2, 0, fmt::format("Scanning for savegames... {}%", progress));
  draw_text(game, 4, 20, 1, message);
}

}  // namespace corvalen::scenes
