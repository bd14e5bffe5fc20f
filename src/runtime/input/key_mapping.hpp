// Button mappings: which raw keys press which logical button. A mapping is
// a list of (button, raw key) pairs kept sorted by button and then by key,
// with no pair twice, so that lookups and edits can search it; one key may
// press several buttons and one button may have several keys.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "runtime/input/input_keys.hpp"

namespace corvalen::runtime {

struct ButtonKey {
  InputButton button = InputButton::UP;
  RawKey key = RawKey::NONE;

  friend auto operator<=>(const ButtonKey&, const ButtonKey&) = default;
};

using ButtonMapping = std::vector<ButtonKey>;

// A keypad direction code (2 down, 4 left, 6 right, 8 up) and its button.
struct DirectionButton {
  std::uint8_t direction = 0;
  InputButton button = InputButton::UP;

  friend bool operator==(const DirectionButton&, const DirectionButton&) = default;
};

// The mapping that the user configuration starts from (119 pairs).
ButtonMapping default_key_mapping();

// (2, DOWN), (4, LEFT), (6, RIGHT), (8, UP); no entry for the diagonals.
std::vector<DirectionButton> default_direction_buttons();

// Inserts `pair` at its sorted place unless the mapping already holds it.
void insert_button_key(ButtonMapping& mapping, ButtonKey pair);

// Removes every pair of `button`.
void remove_button_keys(ButtonMapping& mapping, InputButton button);

// Gives `button` its default keys again: its pairs are removed and those of
// default_key_mapping() inserted at their sorted places.
void reset_button_keys(ButtonMapping& mapping, InputButton button);

}  // namespace corvalen::runtime
