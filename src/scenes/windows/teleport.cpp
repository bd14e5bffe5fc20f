/*
 * Lists the teleport destinations by map name. refresh copies them from the game state, sizes the
 * contents to fit and draws each entry, so targets and the index agree only as of the last
 * refresh.
 */
#include "scenes/windows/teleport.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "lcf/map/map_tree.hpp"

namespace corvalen::scenes {
namespace {

std::string destination_label(const runtime::GameParts& game, std::int32_t map_id) {
  const auto& maps = game.map_tree.maps;
  const auto node = std::ranges::find(maps, map_id, &lcf::MapInfo::id);
  // The fallback pads the id to four digits: 42 becomes "Map 0042".
  return node != maps.end() ? node->name : fmt::format("Map {:04}", map_id);
}

}  // namespace

TeleportWindow TeleportWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height) {
  TeleportWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::with_system_graphic(game, x, y, width, height);
  w.columns = 2;
  return w;
}

void TeleportWindow::refresh(const runtime::GameParts& game) {
  targets = game.targets.teleport_targets();
  item_count = static_cast<std::int32_t>(targets.size());
  // Rounds up in 64 bits, so the addition cannot overflow: 5 destinations in 2 columns give 6 / 2
  // = 3 rows.
  const std::int64_t rows = (std::int64_t{item_count} + columns - 1) / columns;
  // Never smaller than the visible area, so a short or empty list still fills the window.
  create_contents(width - 16, static_cast<std::int32_t>(std::max<std::int64_t>(height - 16, rows * 16)));
  const std::int32_t column_width = width / columns;
  for (std::int32_t i = 0; i < item_count; ++i) {
    // Entries run left to right, then down: entry 3 of two columns lands in column 1, row 1, at y
    // 18.
    draw_text(game, column_width * (i % columns), 16 * (i / columns) + 2, 0,
              destination_label(game, targets[static_cast<std::size_t>(i)].map_id));
  }
  if (!targets.empty() && index < 0) {
    index = 0;
    update_cursor_rect();
  }
}

}  // namespace corvalen::scenes
