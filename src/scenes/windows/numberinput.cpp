/*
 * Lets the player edit a number digit by digit, with an optional sign in the first cell. The
 * magnitude and the sign are held apart, and signed_value joins them. The digit count limits
 * set_value, so set it first; set_show_sign only moves the cursor, so the sign appears with the
 * next refresh. While active, update turns keys into changes of the digit under the cursor.
 */
#include "scenes/windows/numberinput.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include <fmt/format.h>

#include "runtime/input/input_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::scenes {
namespace {

using runtime::InputButton;

std::int64_t power_of_ten(std::int32_t exponent) {
  std::int64_t p = 1;
  for (std::int32_t i = 0; i < exponent; ++i) {
    // Stops at the largest 64-bit value instead of overflowing.
    if (p > std::numeric_limits<std::int64_t>::max() / 10) return std::numeric_limits<std::int64_t>::max();
    p *= 10;
  }
  return p;
}

}  // namespace

NumberInputWindow NumberInputWindow::make(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
  NumberInputWindow w;
  static_cast<SelectableWindow&>(w) = SelectableWindow::make(x, y, width, height);
  w.opacity = 0;
  w.active = false;
  w.place_cursor();
  return w;
}

std::int32_t NumberInputWindow::cell_count() const { return digits + (show_sign ? 1 : 0); }

std::int32_t NumberInputWindow::signed_value() const {
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  // Ten digits can exceed 32 bits, so 9999999999 comes back as 2147483647, or as -2147483648 with
  // a minus.
  return static_cast<std::int32_t>(positive ? std::min(value, kMax) : std::max(-value, -kMax - 1));
}

std::int64_t NumberInputWindow::place_value(std::int32_t cell) const {
  // With three digits and a sign there are four cells, and cell 1 stands for 100.
  return power_of_ten(cell_count() - 1 - cell);
}

void NumberInputWindow::place_cursor() {
  set_cursor_rect({cursor_pos * (cell_width - 2) + (show_sign ? 0 : 10) - 2, 0, cell_width, 16});
}

void NumberInputWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  std::string text = show_sign ? (positive ? "+" : "-") : "";
  text += fmt::format("{:0{}}", value, std::clamp(digits, 0, 19));
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto cell = static_cast<std::int32_t>(i);
    draw_text(game, cell * (cell_width - 2) + (show_sign ? 2 : 12), 2, 0, std::string_view(text).substr(i, 1));
  }
}

void NumberInputWindow::set_value(const runtime::GameParts& game, std::int32_t v) {
  const std::int64_t most = digits <= 0 ? 0 : power_of_ten(digits) - 1;
  // Negated in 64 bits, as the lowest 32-bit value has no positive counterpart there. With three
  // digits, 1200 becomes 999.
  value = std::min(v < 0 ? -std::int64_t{v} : std::int64_t{v}, most);
  positive = v >= 0;
  cursor_pos = cell_count() - 1;
  place_cursor();
  refresh(game);
}

void NumberInputWindow::set_digits(const runtime::GameParts& game, std::int32_t d) {
  digits = std::clamp(d, 1, 10);
  cursor_pos = cell_count() - 1;
  place_cursor();
  refresh(game);
}

void NumberInputWindow::set_show_sign(bool flag) {
  show_sign = flag;
  cursor_pos = cell_count() - 1;
  place_cursor();
}

void NumberInputWindow::update(const runtime::GameParts& game) {
  Window::update(game);
  if (!active) return;
  const runtime::InputState& in = game.input;
  const std::int32_t n = cell_count();
  const bool on_sign = show_sign && cursor_pos <= 0;
  const bool up = in.is_repeated(InputButton::UP), down = in.is_repeated(InputButton::DOWN);
  if (up || down) {
    play_system_se(game, kCursorSe);
    if (on_sign) {
      // Flips the sign, but zero stays positive.
      positive = !positive || value == 0;
    } else {
      const std::int64_t p = place_value(cursor_pos);
      const std::int64_t m = (value / p) % 10;
      std::int64_t o = up ? (m + 1) % 10 : m;
      if (down) o = (o + 9) % 10;
      // Only this digit changes, without a carry: raising the tens of 190 turns 9 into 0 and gives
      // 100.
      value += p * (o - m);
      if (value == 0) positive = true;
    }
    refresh(game);
  }
  if (n > 1) {
    if (in.is_repeated(InputButton::RIGHT)) {
      play_system_se(game, kCursorSe);
      cursor_pos = (cursor_pos + 1) % n;
    }
    if (in.is_repeated(InputButton::LEFT)) {
      play_system_se(game, kCursorSe);
      cursor_pos = (cursor_pos + n - 1) % n;
    }
  }
  // Tested again because LEFT or RIGHT may just have moved the cursor onto or off the sign, where
  // digit keys do nothing.
  if (!(show_sign && cursor_pos <= 0)) {
    for (std::int32_t h = 0; h <= 9; ++h) {
      const auto key = static_cast<InputButton>(static_cast<std::int32_t>(InputButton::N0) + h);
      if (!in.is_triggered(key)) continue;
      play_system_se(game, kCursorSe);
      const std::int64_t p = place_value(cursor_pos);
      // Replaces the digit: 7 typed on the tens of 250 adds 10 * (7 - 5) and gives 270. The cursor
      // then moves right, wrapping to the first cell, and only one digit key counts per frame.
      value += p * (h - (value / p) % 10);
      cursor_pos = (cursor_pos + 1) % n;
      refresh(game);
      break;
    }
  }
  place_cursor();
}

}  // namespace corvalen::scenes
