/*
 * Checks the default button mapping, the default direction buttons and the edits on a mapping. The
 * expected mapping is a readable table of names, which read_table turns into button and key pairs
 * through the name lookups, so a wrong name shows up as well as a wrong pair. A mapping is a list
 * sorted by button and then by key without doubles, and the edit functions have to keep it that
 * way.
 */
#include "runtime/input/key_mapping.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace corvalen::runtime {
namespace {

// The default mapping written out by name, one button a line.
constexpr std::string_view kDefaultTable = R"(
UP UP K W KP8 JOY_DPAD_UP JOY_LSTICK_UP
DOWN DOWN J S KP2 JOY_DPAD_DOWN JOY_LSTICK_DOWN
LEFT LEFT A H KP4 JOY_DPAD_LEFT JOY_LSTICK_LEFT
RIGHT RIGHT D L KP6 JOY_DPAD_RIGHT JOY_LSTICK_RIGHT
DECISION RETURN SPACE Z SELECT JOY_A
CANCEL ESCAPE B C N V X KP0 AC_BACK JOY_B JOY_X
SHIFT LSHIFT RSHIFT JOY_Y
N0 N0 KP0 JOY_LSTICK
N1 N1 KP1 JOY_RSTICK_DOWN_LEFT
N2 N2 KP2 JOY_RSTICK_DOWN
N3 N3 KP3 JOY_RSTICK_DOWN_RIGHT
N4 N4 KP4 JOY_RSTICK_LEFT
N5 N5 KP5 JOY_RSTICK
N6 N6 KP6 JOY_RSTICK_RIGHT
N7 N7 KP7 JOY_RSTICK_UP_LEFT
N8 N8 KP8 JOY_RSTICK_UP
N9 N9 KP9 JOY_RSTICK_UP_RIGHT
PLUS KP_ADD RIGHT_BRACKET JOY_REAR_RIGHT_1
MINUS KP_SUBTRACT APOSTROPH JOY_REAR_RIGHT_2
MULTIPLY KP_MULTIPLY LEFT_BRACKET JOY_REAR_LEFT_1
DIVIDE KP_DIVIDE SEMICOLON JOY_REAR_LEFT_2
PERIOD KP_PERIOD PERIOD
DEBUG_MENU F9 JOY_LTRIGGER_FULL
DEBUG_THROUGH LCTRL RCTRL JOY_LTRIGGER_SOFT
DEBUG_SAVE F11
DEBUG_ABORT_EVENT F10 JOY_SHOULDER_LEFT
DEBUG_MESSAGE_FAST_FORWARD RSHIFT
SETTINGS_MENU F1 JOY_START
TOGGLE_FPS F2 JOY_SHOULDER_RIGHT
TAKE_SCREENSHOT F7
SHOW_LOG F3
RESET F12 JOY_BACK
PAGE_UP PGUP
PAGE_DOWN PGDN
MOUSE_LEFT MOUSE_LEFT ONE_FINGER
MOUSE_RIGHT MOUSE_RIGHT TWO_FINGERS
MOUSE_MIDDLE MOUSE_MIDDLE THREE_FINGERS
SCROLL_UP MOUSE_SCROLLUP
SCROLL_DOWN MOUSE_SCROLLDOWN
FAST_FORWARD_A F JOY_RTRIGGER_SOFT
FAST_FORWARD_B G JOY_RTRIGGER_FULL
TOGGLE_FULLSCREEN F4
TOGGLE_ZOOM F5
)";

// Each line holds a button and its keys in raw key code order, and the
// buttons come in code order, so reading the table in order gives the
// sorted list.
ButtonMapping read_table() {
  ButtonMapping mapping;
  std::istringstream lines{std::string(kDefaultTable)};
  std::string line;
  std::size_t button = 0;
  while (std::getline(lines, line)) {
    // The raw string opens with a line break, so its first line is empty. It must not raise the
    // button count, or every later line would be off by one.
    if (line.empty()) continue;
    std::istringstream words(line);
    std::string button_name, key_name;
    words >> button_name;
    // The code comes from the line's position, so a line that is missing or out of place fails
    // here by name.
    EXPECT_EQ(input_button_name(static_cast<InputButton>(button)), button_name);
    while (words >> key_name) {
      // The first word was the button and the rest are keys. Names such as UP or PERIOD exist in
      // both sets, so position alone tells them apart.
      const auto key = find_raw_key(key_name);
      EXPECT_TRUE(key.has_value()) << key_name;
      // An unknown name has already failed the check above and is left out, as an empty optional
      // must not be read.
      if (key) mapping.push_back({static_cast<InputButton>(button), *key});
    }
    ++button;
  }
  // Every button needs a line, even when it has a single key.
  EXPECT_EQ(button, kInputButtonCount);
  return mapping;
}

TEST(DefaultKeyMapping, MatchesTheTable) {
  const auto mapping = default_key_mapping();
  EXPECT_EQ(mapping, read_table());
  // Stops here if the size is wrong, since front and back must not be called on an empty list.
  ASSERT_EQ(mapping.size(), 119u);
  EXPECT_EQ(mapping.front(), (ButtonKey{InputButton::UP, RawKey::UP}));
  EXPECT_EQ(mapping.back(), (ButtonKey{InputButton::TOGGLE_ZOOM, RawKey::F5}));
  EXPECT_TRUE(std::ranges::is_sorted(mapping));
  // In a sorted list equal pairs stand side by side, so no equal neighbours means that no pair
  // occurs twice.
  EXPECT_EQ(std::ranges::adjacent_find(mapping), mapping.end());
}

TEST(DefaultKeyMapping, KeysServingSeveralButtons) {
  const auto mapping = default_key_mapping();
  // Collects buttons in the order of the mapping, so they come out in code order.
  const auto buttons_of = [&mapping](RawKey key) {
    std::vector<InputButton> buttons;
    for (const auto& pair : mapping) {
      if (pair.key == key) buttons.push_back(pair.button);
    }
    return buttons;
  };
  using B = InputButton;
  // One key may press several buttons at once: KP8 is both UP and the digit 8.
  EXPECT_EQ(buttons_of(RawKey::KP8), (std::vector{B::UP, B::N8}));
  EXPECT_EQ(buttons_of(RawKey::KP0), (std::vector{B::CANCEL, B::N0}));
  EXPECT_EQ(buttons_of(RawKey::RSHIFT), (std::vector{B::SHIFT, B::DEBUG_MESSAGE_FAST_FORWARD}));
}

TEST(DefaultDirectionButtons, CardinalCodesOnly) {
  // The list is in the order of the direction codes and has no entry for the diagonals 1, 3, 7 and
  // 9.
  EXPECT_EQ(default_direction_buttons(),
            (std::vector<DirectionButton>{
                {2, InputButton::DOWN}, {4, InputButton::LEFT}, {6, InputButton::RIGHT}, {8, InputButton::UP}}));
}

TEST(ButtonMappingEdits, KeepOrderAndUniqueness) {
  using B = InputButton;
  using K = RawKey;
  ButtonMapping mapping = {{B::UP, K::UP}, {B::UP, K::W}, {B::DOWN, K::S}, {B::LEFT, K::A}};
  // Goes between the pairs of UP and the S of DOWN: the button decides first, then the key code.
  insert_button_key(mapping, {B::DOWN, K::DOWN});
  // This pair is already there and must not be doubled.
  insert_button_key(mapping, {B::UP, K::W});
  insert_button_key(mapping, {B::TOGGLE_ZOOM, K::F5});
  EXPECT_EQ(mapping, (ButtonMapping{{B::UP, K::UP},
                                    {B::UP, K::W},
                                    {B::DOWN, K::DOWN},
                                    {B::DOWN, K::S},
                                    {B::LEFT, K::A},
                                    {B::TOGGLE_ZOOM, K::F5}}));
  // Both pairs of UP go, while RIGHT has none and its removal changes nothing.
  remove_button_keys(mapping, B::UP);
  remove_button_keys(mapping, B::RIGHT);
  EXPECT_EQ(mapping, (ButtonMapping{{B::DOWN, K::DOWN}, {B::DOWN, K::S}, {B::LEFT, K::A}, {B::TOGGLE_ZOOM, K::F5}}));
}

}  // namespace
}  // namespace corvalen::runtime
