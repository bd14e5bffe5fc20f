/*
 * Latches the host's keys, buttons, mouse, touch and wheel and replays them into the player. Keys,
 * buttons, mouse and fingers pair a held state with a pulse that outlives an early release.
 * merge_into presses whatever either one marks; after the step has run, release_pulses drops the
 * pulses and lifts their keys unless held. Reversing the two calls would lose short presses.
 */
#include "ios/host/host_latches.hpp"

#include <algorithm>

#include "player/player.hpp"

namespace corvalen::ios {
namespace {

using runtime::InputButton;
using runtime::RawKey;

// Ordered as the bits of the pointer mask: the index is the bit number.
constexpr std::array<RawKey, 3> kPointerKeys = {RawKey::MOUSE_LEFT, RawKey::MOUSE_RIGHT, RawKey::MOUSE_MIDDLE};
// Indexed by the number of fingers minus one.
constexpr std::array<RawKey, 3> kFingerKeys = {RawKey::ONE_FINGER, RawKey::TWO_FINGERS, RawKey::THREE_FINGERS};

RawKey key_at(std::size_t index) { return static_cast<RawKey>(index); }

InputButton button_at(std::size_t index) { return static_cast<InputButton>(index); }

void set_pointer_position(player::Player* player, std::int32_t x, std::int32_t y) {
  if (player != nullptr) player->set_pointer(x, y);
}

}  // namespace

void HostLatches::set_key(player::Player* player, std::int32_t key, bool down) {
  if (key < 0 || static_cast<std::size_t>(key) >= runtime::kRawKeyCount) return;
  const auto index = static_cast<std::size_t>(key);
  key_held[index] = down;
  if (down) key_pulse[index] = true;
  // A release is held back while its pulse is pending. Down then up before a step leaves held
  // false and pulse true, and release_pulses sends the release once the step has seen the press.
  if (player != nullptr && (down || !key_pulse[index])) player->set_key(key_at(index), down);
}

void HostLatches::set_button(player::Player* player, std::int32_t button, bool down) {
  if (button < 0 || static_cast<std::size_t>(button) >= runtime::kInputButtonCount) return;
  const auto index = static_cast<std::size_t>(button);
  button_held[index] = down;
  if (down) button_pulse[index] = true;
  if (player != nullptr && (down || !button_pulse[index])) player->set_button(button_at(index), down);
}

void HostLatches::pointer(player::Player* player, std::int32_t phase, std::int32_t x, std::int32_t y,
                          std::uint32_t buttons) {
  pointer_x = x;
  pointer_y = y;
  // Phase 1 presses and pulses the low three bits, so buttons 5 marks left and middle. Phase 3
  // drops the pulse as well, so a press no step has seen is lost. Other phases replace the held
  // bits and leave a pending pulse alone.
  if (phase == 1) {
    pointer_held = buttons & 7u;
    pointer_pulse |= buttons & 7u;
  } else if (phase == 3) {
    pointer_held = 0;
    pointer_pulse = 0;
    if (player != nullptr) {
      for (RawKey key : kPointerKeys) player->set_key(key, false);
    }
  } else {
    pointer_held = buttons & 7u;
  }
  set_pointer_position(player, x, y);
}

void HostLatches::touch(player::Player* player, std::uint32_t phase, std::int32_t x, std::int32_t y,
                        std::int32_t fingers) {
  pointer_x = x;
  pointer_y = y;
  // Phases 0 and 1 hold one to three fingers, but only 0 pulses, keeping the largest count seen
  // since the last step. Phase 2 leaves the pulse for the next step to see; phase 3 discards it.
  if (phase <= 1) {
    fingers_held = std::clamp(fingers, 1, 3);
    if (phase == 0) finger_pulse = std::max(finger_pulse, fingers_held);
  } else if (phase == 2) {
    fingers_held = 0;
  } else if (phase == 3) {
    fingers_held = 0;
    finger_pulse = 0;
  }
  set_pointer_position(player, x, y);
}

void HostLatches::wheel(std::int32_t delta) {
  // Only the direction is latched: deltas of 1 and 5 both give one press, and opposite turns
  // between steps are both kept.
  if (delta > 0) wheel_up = true;
  if (delta < 0) wheel_down = true;
}

void HostLatches::clear() {
  // Saved because the whole-object reset below would zero the position too.
  const std::int32_t x = pointer_x;
  const std::int32_t y = pointer_y;
  *this = HostLatches{};
  pointer_x = x;
  pointer_y = y;
}

// Leaves the latches as they are, so the pulses last until release_pulses is called.
void HostLatches::merge_into(player::Player& player, std::int32_t fast_forward) const {
  player.set_pointer(pointer_x, pointer_y);
  for (std::size_t button = 0; button < button_held.size(); ++button) {
    if (button_held[button] || button_pulse[button]) player.set_button(button_at(button), true);
  }
  if (fast_forward == 1) player.set_button(InputButton::FAST_FORWARD_A, true);
  if (fast_forward == 2) player.set_button(InputButton::FAST_FORWARD_B, true);
  for (std::size_t key = 0; key < key_held.size(); ++key) {
    if (key_held[key] || key_pulse[key]) player.set_key(key_at(key), true);
  }
  // With left held (1) and middle pulsed (4) the union is 5, and both are pressed.
  const std::uint32_t pointer_down = pointer_held | pointer_pulse;
  for (std::size_t bit = 0; bit < kPointerKeys.size(); ++bit) {
    if ((pointer_down >> bit) & 1u) player.set_key(kPointerKeys[bit], true);
  }
  const std::int32_t fingers = std::max(fingers_held, finger_pulse);
  if (fingers > 0) player.set_key(kFingerKeys[static_cast<std::size_t>(std::min(fingers, 3) - 1)], true);
  if (wheel_up) player.set_key(RawKey::MOUSE_SCROLLUP, true);
  if (wheel_down) player.set_key(RawKey::MOUSE_SCROLLDOWN, true);
}

void HostLatches::release_pulses(player::Player& player) {
  for (std::size_t button = 0; button < button_pulse.size(); ++button) {
    if (!button_pulse[button]) continue;
    button_pulse[button] = false;
    // A key still held stays down; its later release finds no pulse and goes straight through
    // set_button.
    if (!button_held[button]) player.set_button(button_at(button), false);
  }
  for (std::size_t key = 0; key < key_pulse.size(); ++key) {
    if (!key_pulse[key]) continue;
    key_pulse[key] = false;
    if (!key_held[key]) player.set_key(key_at(key), false);
  }
  if (pointer_pulse != 0) {
    // Pulse 3 with held 1 leaves 2, so only the right button is lifted.
    const std::uint32_t released = pointer_pulse & ~pointer_held;
    for (std::size_t bit = 0; bit < kPointerKeys.size(); ++bit) {
      if ((released >> bit) & 1u) player.set_key(kPointerKeys[bit], false);
    }
    pointer_pulse = 0;
  }
  if (finger_pulse != 0) {
    finger_pulse = 0;
    if (fingers_held == 0) {
      // All three are lifted, so the count that merge_into pressed need not be remembered.
      for (RawKey key : kFingerKeys) player.set_key(key, false);
    }
  }
  // The wheel has no held state, so its keys last a single step.
  if (wheel_up) player.set_key(RawKey::MOUSE_SCROLLUP, false);
  if (wheel_down) player.set_key(RawKey::MOUSE_SCROLLDOWN, false);
  wheel_up = false;
  wheel_down = false;
}

}  // namespace corvalen::ios
