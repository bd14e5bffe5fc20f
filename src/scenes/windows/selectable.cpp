/*
 * Moves a cursor through a grid of items and keeps its row in view. Each `update` runs the base
 * window's frame, finishes a running scroll before it reads input, then moves `index` and either
 * starts a smooth scroll or snaps the view. The scroll offset `oy`, in pixels, is the shared
 * state: the grid figures are derived from it anew, and both the cursor rectangle and the arrows
 * follow them.
 */
#include "scenes/windows/selectable.hpp"

#include <algorithm>
#include <cstdlib>

#include "runtime/input/input_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;

struct Layout {
  std::int32_t c;   // columns
  std::int32_t lh;  // row height for divisions
  std::int32_t rows;
  std::int32_t visible;
  std::int32_t top;
};

// Columns and row height are raised to at least 1 here because all later divisions use them.
Layout layout_of(const SelectableWindow& w) {
  Layout l;
  l.c = std::max(w.columns, 1);
  l.lh = std::max(w.line_height, 1);
  // Rounds up so a part-filled last row counts: 7 items in 2 columns give (7 + 1) / 2 = 4 rows.
  l.rows = static_cast<std::int32_t>((std::int64_t{std::max(w.item_count, 0)} + l.c - 1) / l.c);
  l.visible = std::max((w.height - 2 * w.padding_y) / l.lh, 1);
  l.top = w.oy / l.lh;
  return l;
}

}  // namespace

SelectableWindow SelectableWindow::make(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  SelectableWindow w;
  static_cast<Window&>(w) = Window::make(x, y, width, height);
  return w;
}

SelectableWindow SelectableWindow::with_system_graphic(const runtime::GameParts& game, std::int32_t x, std::int32_t y,
                                                       std::int32_t width, std::int32_t height) {
  SelectableWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  return w;
}

void SelectableWindow::update_cursor_rect() {
  if (index < 0) {
    set_cursor_rect({0, 0, 0, 0});
    return;
  }
  const Layout l = layout_of(*this);
  const std::int32_t row = index / l.c, column = index % l.c;
  const std::int32_t last_row = std::max(l.rows - 1, 0);
  // Scrolls only as far as needed. With 4 rows visible from row 0, a cursor on row 6 makes row 3
  // the top, so rows 3 to 6 show.
  if (row < l.top)
    oy = std::min(row, last_row) * line_height;
  else if (row > l.top + l.visible - 1)
    oy = std::clamp(row - l.visible + 1, 0, last_row) * line_height;
  const std::int32_t cw = width / l.c;
  set_cursor_rect({column * cw - 4, row * line_height - oy, cw - 8, line_height});
}

void SelectableWindow::update_arrows() {
  const Layout l = layout_of(*this);
  const std::int32_t m = l.rows - l.visible;
  if (l.top > 0 || l.top < m) {
    arrow_blink = (arrow_blink + 1) % 40;
    up_arrow = l.top > 0 && arrow_blink < 20;
    down_arrow = l.top < m && arrow_blink < 20;
  } else {
    up_arrow = down_arrow = false;
  }
}

bool SelectableWindow::update(const runtime::GameParts& game) {
  const std::int32_t old = index;
  Window::update(game);
  if (index >= 0 && active && item_count > 0) {
    const Layout l = layout_of(*this);
    if (scroll_dir != 0) {
      const std::int32_t n = scroll_frame;
      scroll_frame = n + 1;
      // Differences of running totals make four frames add up to exactly one row, even when the
      // height does not divide by 4: 18 moves by 4, 5, 4, 5.
      oy += scroll_dir * ((n + 1) * line_height / 4 - n * line_height / 4);
      update_arrows();
      // Input waits until the fourth frame, so the index cannot change during a scroll.
      if (scroll_frame < 4) return false;
      scroll_dir = scroll_frame = 0;
      update_cursor_rect();
    }
    const runtime::InputState& in = game.input;
    const auto move_to = [&](std::int32_t target) {
      play_system_se(game, kCursorSe);
      index = target;
    };
    const std::int32_t n = item_count;
    const std::int32_t down = static_cast<std::int32_t>((std::int64_t{index} + l.c) % n);
    // Adding n keeps the remainder from going negative: from item 0 of 5 in one column, -1 becomes
    // 4.
    const std::int32_t up = static_cast<std::int32_t>(((std::int64_t{index} - l.c) % n + n) % n);
    const bool multi = columns >= 2;
    if (in.is_triggered(InputButton::DOWN) || in.is_triggered(InputButton::SCROLL_DOWN)) {
      // A grid does not wrap: with 7 items in 2 columns, items 5 and 6 have nothing below and stay
      // put.
      if (!(multi && index >= n - l.c)) move_to(down);
    } else if (in.is_repeated(InputButton::DOWN) && (wrap_on_repeat || down > index)) {
      if (!(multi && index >= n - l.c)) move_to(down);
    }
    if (in.is_triggered(InputButton::UP) || in.is_triggered(InputButton::SCROLL_UP) ||
        (in.is_repeated(InputButton::UP) && (wrap_on_repeat || up < index))) {
      if (!(multi && index < l.c)) move_to(up);
    }
    if (columns < 2 && page_moves_cursor) {
      if (in.is_repeated(InputButton::PAGE_DOWN) && index < n - 1)
        move_to(static_cast<std::int32_t>(std::min<std::int64_t>(n - 1, std::int64_t{index} + l.visible)));
      if (in.is_repeated(InputButton::PAGE_UP) && index > 0) move_to(std::max(index - l.visible, 0));
    }
    if (l.c >= min_columns_lr) {
      if (in.is_repeated(InputButton::RIGHT) && index < n - 1) move_to(index + 1);
      if (in.is_repeated(InputButton::LEFT) && index > 0) move_to(index - 1);
    }
    // Only a move of at most one row's worth of items may scroll smoothly; longer jumps fall
    // through and snap. The top row is read again from `oy`, since a scroll that ended above has
    // changed it.
    if (std::abs(std::int64_t{index} - old) <= l.c) {
      const std::int32_t new_row = index / l.c;
      const std::int32_t t = oy / l.lh;
      if (new_row < t && old < n - 1) {
        // Returns before `update_cursor_rect`, which would put `oy` at its final place at once.
        scroll_dir = -1;
        return index != old;
      }
      if (old != 0 && new_row > t + l.visible - 1) {
        scroll_dir = 1;
        return index != old;
      }
    }
  }
  update_cursor_rect();
  update_arrows();
  return index != old;
}

}  // namespace corvalen::scenes
