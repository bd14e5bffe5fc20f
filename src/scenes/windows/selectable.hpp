// A window with a cursor over items laid out in columns and rows, moved by
// the direction, page and scroll buttons, with a smooth one-row scroll and
// blinking scroll arrows. Owners set `item_count`, `columns`, `index` and
// `line_height` and call `update_cursor_rect` after changing them.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

struct SelectableWindow : Window {
  std::int32_t item_count = 1;
  // Below 1 counts as 1.
  std::int32_t columns = 1;
  // -1: no cursor.
  std::int32_t index = -1;
  std::int32_t line_height = 16;
  // The scroll arrows show while it is below 20 (0..39).
  std::int32_t arrow_blink = 0;
  // A smooth scroll: -1 up, +1 down, 0 none; four frames a row.
  std::int32_t scroll_dir = 0;
  std::int32_t scroll_frame = 0;
  // LEFT and RIGHT move the cursor from this many columns on.
  std::int32_t min_columns_lr = 2;
  // A held UP/DOWN wraps around the list too.
  bool wrap_on_repeat = true;
  // PAGE_UP/PAGE_DOWN move a one-column list by a page; off where the
  // screen pages through party members with them instead.
  bool page_moves_cursor = true;

  static SelectableWindow make(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  static SelectableWindow with_system_graphic(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                              std::int32_t height);

  // The window's frame, then the cursor input, smooth scroll and arrows;
  // true when the index changed.
  bool update(const runtime::GameParts& game);
  // Scrolls the cursor's row into view and places the cursor rectangle.
  void update_cursor_rect();

 private:
  void update_arrows();
};

}  // namespace corvalen::scenes
