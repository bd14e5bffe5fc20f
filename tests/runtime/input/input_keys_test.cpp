/*
 * Pins the numeric codes of raw keys and input buttons to their names, and checks the lookup from
 * a name back to its key. The tables sample the ends of each run of codes, while the lookup test
 * walks through every raw key, so the two together catch a shifted, doubled or misspelt name.
 * Codes past the end give an empty name, and unknown names give no key.
 */
#include "runtime/input/input_keys.hpp"

#include <gtest/gtest.h>

#include <string>

#include "lcf/text/unicode.hpp"

namespace corvalen::runtime {
namespace {

// Codes at the start and end of every run of the key list, so that a name
// left out or doubled anywhere shifts one of them.
TEST(RawKeyNames, CodesOfRunBoundaries) {
  struct Case {
    int code;
    std::string_view name;
  };
  const Case cases[] = {
      {0, "NONE"},
      {10, "ENDS"},
      {13, "UP"},
      {18, "DEL"},
      {27, "RALT"},
      {28, "N0"},
      {37, "N9"},
      {38, "A"},
      {63, "Z"},
      {64, "LOS"},
      {66, "MENU"},
      {67, "KP0"},
      {76, "KP9"},
      {77, "KP_MULTIPLY"},
      {81, "KP_DIVIDE"},
      {84, "SLASH"},
      {85, "F1"},
      {96, "F12"},
      {100, "AC_BACK"},
      {106, "APOSTROPH"},
      {107, "MOUSE_LEFT"},
      {113, "MOUSE_SCROLLDOWN"},
      {114, "JOY_DPAD_UP"},
      {118, "JOY_A"},
      {127, "JOY_TOUCH"},
      {135, "JOY_REAR_RIGHT_2"},
      {136, "JOY_OTHER_0"},
      {159, "JOY_OTHER_23"},
      {160, "JOY_LSTICK_LEFT"},
      {167, "JOY_RSTICK_UP"},
      {171, "JOY_RSTICK_DOWN_RIGHT"},
      {172, "JOY_LTRIGGER_SOFT"},
      {175, "JOY_RTRIGGER_FULL"},
      {176, "ONE_FINGER"},
      {180, "FIVE_FINGERS"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(raw_key_name(static_cast<RawKey>(c.code)), c.name) << c.code;
  }
  // Enumerators and names agree.
  EXPECT_EQ(raw_key_name(RawKey::KP_ADD), "KP_ADD");
  EXPECT_EQ(raw_key_name(RawKey::JOY_RSTICK_UP_LEFT), "JOY_RSTICK_UP_LEFT");
  // 180 is the last key, so this is the first code without a name.
  EXPECT_EQ(raw_key_name(static_cast<RawKey>(181)), "");
}

// Same idea as for the raw keys: an entry missing inside a run shifts the code of the name at its
// end.
TEST(InputButtonNames, CodesOfRunBoundaries) {
  struct Case {
    int code;
    std::string_view name;
  };
  const Case cases[] = {
      {0, "UP"},
      {4, "DECISION"},
      {6, "SHIFT"},
      {7, "N0"},
      {16, "N9"},
      {21, "PERIOD"},
      {22, "DEBUG_MENU"},
      {26, "DEBUG_MESSAGE_FAST_FORWARD"},
      {27, "SETTINGS_MENU"},
      {33, "PAGE_DOWN"},
      {34, "MOUSE_LEFT"},
      {38, "SCROLL_DOWN"},
      {39, "FAST_FORWARD_A"},
      {42, "TOGGLE_ZOOM"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(input_button_name(static_cast<InputButton>(c.code)), c.name) << c.code;
  }
  EXPECT_EQ(input_button_name(InputButton::CANCEL), "CANCEL");
  // One past TOGGLE_ZOOM, the last button at 42.
  EXPECT_EQ(input_button_name(static_cast<InputButton>(43)), "");
}

// Every name is found again at its own code, in any ASCII case, so no two
// keys share a name.
TEST(FindRawKey, EveryNameFindsItsKey) {
  for (std::size_t code = 0; code < kRawKeyCount; ++code) {
    const auto key = static_cast<RawKey>(code);
    const auto name = raw_key_name(key);
    // Stops at the first gap, because an empty name cannot be looked up and would only add
    // failures that hide the cause.
    ASSERT_FALSE(name.empty()) << code;
    EXPECT_EQ(find_raw_key(name), key) << name;
    EXPECT_EQ(find_raw_key(lcf::ascii_lower(name)), key) << name;
  }
}

TEST(FindRawKey, UnknownNames) {
  // Near misses: a leading blank is not trimmed, 24 is one past the last JOY_OTHER key, and
  // KP_ADD2 only begins with a valid name.
  for (const std::string_view name : {"", " UP", "JOY_OTHER_24", "KP_ADD2"}) {
    EXPECT_EQ(find_raw_key(name), std::nullopt) << name;
  }
  // The explicit length keeps the NUL inside the view, so the whole view has to match and not just
  // the text before the NUL.
  EXPECT_EQ(find_raw_key(std::string_view("UP\0", 3)), std::nullopt);
  EXPECT_EQ(find_raw_key("Kp_Add"), RawKey::KP_ADD);
}

}  // namespace
}  // namespace corvalen::runtime
