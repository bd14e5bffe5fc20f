// Entering a number digit by digit: up to ten digit cells, optionally
// after a sign cell, with a cursor on one cell. UP and DOWN change the
// digit or the sign, LEFT and RIGHT move, N0..N9 type a digit. The owner
// watches DECISION and CANCEL and reads the value.
#pragma once

#include <cstdint>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {

struct NumberInputWindow : SelectableWindow {
  // The magnitude; the signed value is -value when not `positive`.
  std::int64_t value = 0;
  std::int32_t digits = 10;
  std::int32_t cell_width = 14;
  // 0 is the sign cell when it is shown.
  std::int32_t cursor_pos = 9;
  bool show_sign = false;
  bool positive = true;

  // Invisible frame (opacity 0) and inactive until the owner shows it.
  static NumberInputWindow make(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
  void update(const runtime::GameParts& game);
  void refresh(const runtime::GameParts& game);
  // |v| capped at 10^digits - 1; the cursor on the last cell.
  void set_value(const runtime::GameParts& game, std::int32_t v);
  void set_digits(const runtime::GameParts& game, std::int32_t d);
  // Does not redraw.
  void set_show_sign(bool flag);
  // The cells: the digits and the sign cell when shown.
  std::int32_t cell_count() const;
  // The value as a 32-bit number, saturated.
  std::int32_t signed_value() const;

 private:
  void place_cursor();
  std::int64_t place_value(std::int32_t cell) const;
};

}  // namespace corvalen::scenes
