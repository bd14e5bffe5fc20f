// The host's input as latched between ticks, and how it reaches the game
// through the player's input operations: every fixed step merges the
// latches into the game's input first and releases the one-step pulses
// afterwards, so a press that starts and ends between two ticks is still
// seen by exactly one step.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/input/input_keys.hpp"

namespace corvalen::player {
class Player;
}

namespace corvalen::ios {

struct HostLatches {
  std::array<bool, runtime::kInputButtonCount> button_held{};
  std::array<bool, runtime::kInputButtonCount> button_pulse{};
  std::array<bool, runtime::kRawKeyCount> key_held{};
  std::array<bool, runtime::kRawKeyCount> key_pulse{};
  std::int32_t pointer_x = 0;
  std::int32_t pointer_y = 0;
  std::uint32_t pointer_held = 0;  // bit 0 left, 1 right, 2 middle
  std::uint32_t pointer_pulse = 0;
  std::int32_t fingers_held = 0;
  std::int32_t finger_pulse = 0;
  bool wheel_up = false;
  bool wheel_down = false;

  // Each releases the key in the game of `player` at once where the host's
  // call asks for it; `player` is null before the start.
  void set_key(player::Player* player, std::int32_t key, bool down);
  void set_button(player::Player* player, std::int32_t button, bool down);
  void pointer(player::Player* player, std::int32_t phase, std::int32_t x, std::int32_t y, std::uint32_t buttons);
  void touch(player::Player* player, std::uint32_t phase, std::int32_t x, std::int32_t y, std::int32_t fingers);
  void wheel(std::int32_t delta);
  // Every latch released; the position stays.
  void clear();

  // Presses in the game what is held or pulsed; `fast_forward` 1 or 2
  // presses that fast-forward button.
  void merge_into(player::Player& player, std::int32_t fast_forward) const;
  // Drops the pulses a step has seen and releases their keys unless held.
  void release_pulses(player::Player& player);
};

}  // namespace corvalen::ios
