/*
 * Builds the default list of button and key pairs and edits such lists in place. The default table
 * is flattened into pairs, sorted and stripped of repeats, which gives the order that insertion
 * needs for its binary search and that removal preserves. Resetting a button chains the three: its
 * pairs go, then those of a freshly built default list come back one by one. No state is kept
 * between calls; only the caller's vector changes.
 */
#include "runtime/input/key_mapping.hpp"

#include <algorithm>
#include <initializer_list>

namespace corvalen::runtime {
namespace {

struct ButtonDefaults {
  // The list only views an array that lives as long as the table it initializes, so a row must not
  // be kept past default_key_mapping().
  InputButton button;
  std::initializer_list<RawKey> keys;
};

}  // namespace

ButtonMapping default_key_mapping() {
  using B = InputButton;
  using K = RawKey;
  // Rows and keys may stand in any order, since the pairs are sorted below. A key may recur under
  // another button: KP8 presses both UP and N8.
  const ButtonDefaults table[] = {
      {B::UP, {K::UP, K::K, K::W, K::KP8, K::JOY_DPAD_UP, K::JOY_LSTICK_UP}},
      {B::DOWN, {K::DOWN, K::J, K::S, K::KP2, K::JOY_DPAD_DOWN, K::JOY_LSTICK_DOWN}},
      {B::LEFT, {K::LEFT, K::A, K::H, K::KP4, K::JOY_DPAD_LEFT, K::JOY_LSTICK_LEFT}},
      {B::RIGHT, {K::RIGHT, K::D, K::L, K::KP6, K::JOY_DPAD_RIGHT, K::JOY_LSTICK_RIGHT}},
      {B::DECISION, {K::RETURN, K::SPACE, K::Z, K::SELECT, K::JOY_A}},
      {B::CANCEL, {K::ESCAPE, K::B, K::C, K::N, K::V, K::X, K::KP0, K::AC_BACK, K::JOY_B, K::JOY_X}},
      {B::SHIFT, {K::LSHIFT, K::RSHIFT, K::JOY_Y}},
      {B::N0, {K::N0, K::KP0, K::JOY_LSTICK}},
      {B::N1, {K::N1, K::KP1, K::JOY_RSTICK_DOWN_LEFT}},
      {B::N2, {K::N2, K::KP2, K::JOY_RSTICK_DOWN}},
      {B::N3, {K::N3, K::KP3, K::JOY_RSTICK_DOWN_RIGHT}},
      {B::N4, {K::N4, K::KP4, K::JOY_RSTICK_LEFT}},
      {B::N5, {K::N5, K::KP5, K::JOY_RSTICK}},
      {B::N6, {K::N6, K::KP6, K::JOY_RSTICK_RIGHT}},
      {B::N7, {K::N7, K::KP7, K::JOY_RSTICK_UP_LEFT}},
      {B::N8, {K::N8, K::KP8, K::JOY_RSTICK_UP}},
      {B::N9, {K::N9, K::KP9, K::JOY_RSTICK_UP_RIGHT}},
      {B::PLUS, {K::KP_ADD, K::RIGHT_BRACKET, K::JOY_REAR_RIGHT_1}},
      {B::MINUS, {K::KP_SUBTRACT, K::APOSTROPH, K::JOY_REAR_RIGHT_2}},
      {B::MULTIPLY, {K::KP_MULTIPLY, K::LEFT_BRACKET, K::JOY_REAR_LEFT_1}},
      {B::DIVIDE, {K::KP_DIVIDE, K::SEMICOLON, K::JOY_REAR_LEFT_2}},
      {B::PERIOD, {K::KP_PERIOD, K::PERIOD}},
      {B::DEBUG_MENU, {K::F9, K::JOY_LTRIGGER_FULL}},
      {B::DEBUG_THROUGH, {K::LCTRL, K::RCTRL, K::JOY_LTRIGGER_SOFT}},
      {B::DEBUG_SAVE, {K::F11}},
      {B::DEBUG_ABORT_EVENT, {K::F10, K::JOY_SHOULDER_LEFT}},
      {B::DEBUG_MESSAGE_FAST_FORWARD, {K::RSHIFT}},
      {B::SETTINGS_MENU, {K::F1, K::JOY_START}},
      {B::TOGGLE_FPS, {K::F2, K::JOY_SHOULDER_RIGHT}},
      {B::TAKE_SCREENSHOT, {K::F7}},
      {B::SHOW_LOG, {K::F3}},
      {B::RESET, {K::F12, K::JOY_BACK}},
      {B::PAGE_UP, {K::PGUP}},
      {B::PAGE_DOWN, {K::PGDN}},
      {B::MOUSE_LEFT, {K::MOUSE_LEFT, K::ONE_FINGER}},
      {B::MOUSE_RIGHT, {K::MOUSE_RIGHT, K::TWO_FINGERS}},
      {B::MOUSE_MIDDLE, {K::MOUSE_MIDDLE, K::THREE_FINGERS}},
      {B::SCROLL_UP, {K::MOUSE_SCROLLUP}},
      {B::SCROLL_DOWN, {K::MOUSE_SCROLLDOWN}},
      {B::FAST_FORWARD_A, {K::F, K::JOY_RTRIGGER_SOFT}},
      {B::FAST_FORWARD_B, {K::G, K::JOY_RTRIGGER_FULL}},
      {B::TOGGLE_FULLSCREEN, {K::F4}},
      {B::TOGGLE_ZOOM, {K::F5}},
  };
  ButtonMapping mapping;
  for (const auto& row : table) {
    for (const auto key : row.keys) mapping.push_back({row.button, key});
  }
  // The sort must come first: unique only drops equal neighbours, and insert_button_key() searches
  // by this same order.
  std::ranges::sort(mapping);
  const auto repeated = std::ranges::unique(mapping);
  mapping.erase(repeated.begin(), repeated.end());
  return mapping;
}

std::vector<DirectionButton> default_direction_buttons() {
  return {{2, InputButton::DOWN}, {4, InputButton::LEFT}, {6, InputButton::RIGHT}, {8, InputButton::UP}};
}

void insert_button_key(ButtonMapping& mapping, ButtonKey pair) {
  // Needs a sorted mapping. The search yields the first pair not less than the new one, which is
  // either its equal or the place to insert; the end is tested before that pair is read.
  const auto place = std::ranges::lower_bound(mapping, pair);
  if (place == mapping.end() || *place != pair) mapping.insert(place, pair);
}

void remove_button_keys(ButtonMapping& mapping, InputButton button) {
  std::erase_if(mapping, [button](const ButtonKey& pair) { return pair.button == button; });
}

void reset_button_keys(ButtonMapping& mapping, InputButton button) {
  // Removing first drops keys that are not defaults; inserting alone would merge the defaults into
  // them. Other buttons keep their pairs even where they share a key.
  remove_button_keys(mapping, button);
  for (const ButtonKey& pair : default_key_mapping()) {
    if (pair.button == button) insert_button_key(mapping, pair);
  }
}

}  // namespace corvalen::runtime
