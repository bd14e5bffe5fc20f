/*
 * Drives InputState one frame at a time and checks what a game reads from it. The host's keys,
 * analog values and touches go in; update turns them into raw keys, maps those to buttons and
 * derives the triggered, repeated, released and held states and the directions. apply_pointer then
 * runs after update, turning fresh mouse clicks into DECISION or CANCEL within the same frame. A
 * replay takes the place of the host keys. The last tests cover the button mapping's reset and the
 * virtual key tables.
 */
#include "runtime/input/input_state.hpp"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "runtime/input/virtual_keys.hpp"
#include "support/base/fake_clock.hpp"

namespace corvalen::runtime {
namespace {

using std::chrono::milliseconds;

class InputStateTest : public ::testing::Test {
 protected:
  // Sets a host key that stays as it is over later frames until the test changes it.
  void key(RawKey k, bool down) { input.host_raw[InputState::index(k)] = down ? 1 : 0; }
  // Raises the frame number before each update, so the first frame is 1, as in a recording.
  void frame() { input.update(++frame_number, clock); }

  test::FakeClock clock;
  InputState input;
  std::int32_t frame_number = 0;
};

TEST_F(InputStateTest, HeldButtonTriggersOnceAndRepeatsOn1_24_28) {
  key(RawKey::Z, true);  // DECISION
  std::vector<int> repeats;
  // A held button repeats at once, again on frame 24, then 4 frames later; 30 frames are enough to
  // show both gaps.
  for (int i = 1; i <= 30; ++i) {
    frame();
    EXPECT_EQ(input.is_triggered(InputButton::DECISION), i == 1);
    if (input.is_repeated(InputButton::DECISION)) repeats.push_back(i);
  }
  EXPECT_EQ(repeats, (std::vector<int>{1, 24, 28}));
  EXPECT_EQ(input.held[InputState::index(InputButton::DECISION)], 30);
  // The release is reported for a single frame, and the held count is back at 0 on that same
  // frame.
  key(RawKey::Z, false);
  frame();
  EXPECT_TRUE(input.is_released(InputButton::DECISION));
  EXPECT_EQ(input.held[InputState::index(InputButton::DECISION)], 0);
  frame();
  EXPECT_FALSE(input.is_released(InputButton::DECISION));
}

TEST_F(InputStateTest, HeldCountStopsAtTheLargestValue) {
  const auto decision = InputState::index(InputButton::DECISION);
  // Starts one below the limit: the first frame reaches it and the second must stay there, as
  // another increment would overflow a signed integer.
  input.held[decision] = std::numeric_limits<std::int32_t>::max() - 1;
  key(RawKey::Z, true);
  frame();
  EXPECT_EQ(input.held[decision], std::numeric_limits<std::int32_t>::max());
  frame();
  EXPECT_EQ(input.held[decision], std::numeric_limits<std::int32_t>::max());
  // 2147483647 is 3 above a multiple of 4, off the rhythm of 24 and 28. A count stuck on the
  // rhythm would report a repeat on every frame.
  EXPECT_FALSE(input.is_triggered(InputButton::DECISION));
  EXPECT_FALSE(input.is_repeated(InputButton::DECISION));
}

// Directions use the layout of a number pad: 2 down, 4 left, 6 right, 8 up, 1 down-left, 7 up-left
// and 0 for none.
TEST_F(InputStateTest, Directions) {
  key(RawKey::RIGHT, true);
  frame();
  EXPECT_EQ(input.dir4, 6);
  // RIGHT is still held, and opposite directions cancel each other.
  key(RawKey::LEFT, true);
  frame();
  EXPECT_EQ(input.dir4, 0);
  EXPECT_EQ(input.dir8, 0);
  key(RawKey::LEFT, false);
  key(RawKey::RIGHT, false);
  key(RawKey::DOWN, true);
  // Ages DOWN to 10 frames, so that LEFT is clearly the newer key when it joins. dir4 follows the
  // newest key, while dir8 combines both.
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(input.dir4, 2);
  key(RawKey::LEFT, true);
  frame();
  EXPECT_EQ(input.dir4, 4);
  EXPECT_EQ(input.dir8, 1);
  // DOWN goes up in the same frame as UP goes down, so the two never cancel.
  key(RawKey::DOWN, false);
  key(RawKey::UP, true);
  frame();
  EXPECT_EQ(input.dir4, 8);  // the newest
  EXPECT_EQ(input.dir8, 7);
}

TEST_F(InputStateTest, SticksAndTriggers) {
  struct Case {
    AnalogValues analog;
    RawKey expected;
  };
  // Eight equal sectors would split at 22.5 degrees. This angle is slightly past that and still
  // counts as plain right.
  const float kAngle = 22.9f * 3.14159265f / 180.0f;
  const Case cases[] = {
      {{.first_x = -0.6f}, RawKey::JOY_LSTICK_LEFT},
      {{.first_y = 0.6f}, RawKey::JOY_LSTICK_DOWN},
      {{.second_x = std::cos(kAngle), .second_y = std::sin(kAngle)}, RawKey::JOY_RSTICK_RIGHT},
      {{.second_x = 0.0f, .second_y = -0.9f}, RawKey::JOY_RSTICK_UP},
      {{.second_x = -0.7f, .second_y = 0.7f}, RawKey::JOY_RSTICK_DOWN_LEFT},
      {{.second_x = -0.9f, .second_y = -0.01f}, RawKey::JOY_RSTICK_LEFT},
      {{.left_trigger = 0.9f}, RawKey::JOY_LTRIGGER_SOFT},
      {{.left_trigger = 0.91f}, RawKey::JOY_LTRIGGER_FULL},
      {{.right_trigger = 0.26f}, RawKey::JOY_RTRIGGER_SOFT},
  };
  for (const Case& c : cases) {
    // Replaces all analog values, and fields not named return to their defaults, so nothing from
    // the last case lingers.
    input.host_analog = c.analog;
    frame();
    for (std::size_t k = 0; k < kRawKeyCount; ++k) {
      // Checks every raw key, so a diagonal must not also set its two sides, nor a full trigger
      // the soft key.
      EXPECT_EQ(input.raw[k] != 0, k == InputState::index(c.expected))
          << "expected " << raw_key_name(c.expected) << ", key " << raw_key_name(static_cast<RawKey>(k));
    }
  }
  // The limits themselves do not count: 0.25 is still no press and 0.26 is soft, just as 0.9 is
  // soft and 0.91 is full.
  input.host_analog = {.left_trigger = 0.25f};
  frame();
  EXPECT_FALSE(input.raw[InputState::index(RawKey::JOY_LTRIGGER_SOFT)]);

  // With the sticks swapped the second pair drives the left-stick keys.
  input.config.gamepad_swap_analog.value = true;
  input.host_analog = {.second_x = 0.8f};
  frame();
  EXPECT_TRUE(input.raw[InputState::index(RawKey::JOY_LSTICK_RIGHT)]);
}

TEST_F(InputStateTest, GamepadSwaps) {
  input.config.gamepad_swap_dpad.value = true;
  key(RawKey::JOY_DPAD_UP, true);
  frame();
  EXPECT_TRUE(input.raw[InputState::index(RawKey::JOY_Y)]);
  EXPECT_FALSE(input.raw[InputState::index(RawKey::JOY_DPAD_UP)]);
  // The D-pad swap comes first and its result is swapped again: JOY_DPAD_UP becomes JOY_Y, which
  // becomes JOY_X.
  input.config.gamepad_swap_abxy.value = true;
  frame();
  EXPECT_TRUE(input.raw[InputState::index(RawKey::JOY_X)]);
}

// The host latches stick, trigger and finger keys itself and fills no
// analog values or touches: what it latched reaches the mapping.
TEST_F(InputStateTest, LatchedFingerStickAndTriggerKeysSurvive) {
  key(RawKey::ONE_FINGER, true);
  key(RawKey::JOY_LSTICK_UP, true);
  key(RawKey::JOY_RTRIGGER_FULL, true);
  frame();
  EXPECT_TRUE(input.is_pressed(InputButton::MOUSE_LEFT));
  EXPECT_TRUE(input.is_pressed(InputButton::UP));
  EXPECT_TRUE(input.is_pressed(InputButton::FAST_FORWARD_B));
  // With no touches there is no tap to time, so the clock is not read.
  EXPECT_EQ(clock.monotonic_reads, 0u);
}

TEST_F(InputStateTest, TouchTapsBecomeFingerKeys) {
  input.touches.resize(2);
  input.touches[0].down = true;
  input.touches[1].down = true;
  frame();
  // Held for 100 ms, short enough for a tap.
  clock.advance(milliseconds(100));
  input.touches[0].down = false;
  input.touches[1].down = false;
  frame();  // released now
  EXPECT_FALSE(input.raw[InputState::index(RawKey::TWO_FINGERS)]);
  // The finger key appears only some time after the release: not on the release frame, but 50 ms
  // later.
  clock.advance(milliseconds(50));
  frame();
  EXPECT_TRUE(input.raw[InputState::index(RawKey::TWO_FINGERS)]);
  // 50 + 151 = 201 ms after the release the tap is over and the key goes up by itself.
  clock.advance(milliseconds(151));
  frame();
  EXPECT_FALSE(input.raw[InputState::index(RawKey::TWO_FINGERS)]);
  EXPECT_GT(clock.monotonic_reads, 0u);

  // Held too long: no tap.
  input.touches.assign(1, {});
  input.touches[0].down = true;
  frame();
  // The wait after the release is 60 ms, longer than the 50 that sufficed above, so the missing
  // key is due to the 501 ms hold.
  clock.advance(milliseconds(501));
  input.touches[0].down = false;
  frame();
  clock.advance(milliseconds(60));
  frame();
  EXPECT_FALSE(input.raw[InputState::index(RawKey::ONE_FINGER)]);
}

TEST_F(InputStateTest, MouseRuleTurnsNewClicksIntoDecisionOrCancel) {
  // Both buttons go down in one frame, and the left one wins: DECISION is set and CANCEL is not.
  key(RawKey::MOUSE_LEFT, true);
  key(RawKey::MOUSE_RIGHT, true);
  frame();
  input.apply_pointer(true);
  EXPECT_TRUE(input.is_triggered(InputButton::DECISION));
  EXPECT_FALSE(input.is_pressed(InputButton::CANCEL));
  // The rule acts on new clicks only. DECISION came from the pointer for one frame, so it now
  // counts as released although the mouse button is still down.
  frame();  // still held: nothing more
  input.apply_pointer(true);
  EXPECT_FALSE(input.is_pressed(InputButton::DECISION));
  EXPECT_TRUE(input.is_released(InputButton::DECISION));
  key(RawKey::MOUSE_LEFT, false);
  key(RawKey::MOUSE_RIGHT, false);
  // This frame with both buttons up is needed for the next press to count as a new click.
  frame();
  key(RawKey::MOUSE_RIGHT, true);
  frame();
  input.apply_pointer(true);
  EXPECT_TRUE(input.is_triggered(InputButton::CANCEL));

  // Off: the mapping alone decides.
  key(RawKey::MOUSE_RIGHT, false);
  frame();
  key(RawKey::MOUSE_LEFT, true);
  frame();
  // The click still reaches MOUSE_LEFT through the mapping, but no DECISION is added.
  input.apply_pointer(false);
  EXPECT_TRUE(input.is_pressed(InputButton::MOUSE_LEFT));
  EXPECT_FALSE(input.is_pressed(InputButton::DECISION));
}

TEST_F(InputStateTest, MouseRuleLeavesAButtonPressedThisFrameAlone) {
  key(RawKey::Z, true);
  key(RawKey::MOUSE_LEFT, true);
  frame();
  input.apply_pointer(true);
  EXPECT_TRUE(input.is_triggered(InputButton::DECISION));
  // Z and the click both mean DECISION, but the frame is counted once: 1, not 2.
  EXPECT_EQ(input.held[InputState::index(InputButton::DECISION)], 1);
}

// A click on the frame its button's key is let go continues the hold, as a
// replay of the recorded line does.
TEST_F(InputStateTest, MouseRuleContinuesAButtonHeldOnTheLastFrame) {
  key(RawKey::X, true);  // CANCEL
  frame();
  frame();
  key(RawKey::X, false);
  key(RawKey::MOUSE_RIGHT, true);
  // CANCEL's key is up, so update alone sees a release after 2 held frames. The click turns that
  // into a third held frame and withdraws the release.
  frame();
  input.apply_pointer(true);
  EXPECT_TRUE(input.is_pressed(InputButton::CANCEL));
  EXPECT_FALSE(input.is_triggered(InputButton::CANCEL));
  EXPECT_FALSE(input.is_released(InputButton::CANCEL));
  EXPECT_EQ(input.held[InputState::index(InputButton::CANCEL)], 3);
}

TEST_F(InputStateTest, ReplayIgnoresHostKeys) {
  input.replay = InputReplay::parse("H Corvalen Recording\nV 2 Corvalen 1.0.0\nF 2,CANCEL\n");
  key(RawKey::Z, true);
  // The replay has no line for frame 1, so nothing is pressed even though Z is down.
  frame();
  EXPECT_FALSE(input.is_pressed(InputButton::DECISION));
  frame();
  EXPECT_TRUE(input.is_triggered(InputButton::CANCEL));
  EXPECT_FALSE(input.is_pressed(InputButton::DECISION));
}

TEST_F(InputStateTest, SetButtonKeyLatchesTheLowestMappedKey) {
  input.set_button_key(InputButton::DECISION, true);
  frame();
  EXPECT_TRUE(input.is_pressed(InputButton::DECISION));
  input.set_button_key(InputButton::DECISION, false);
  frame();
  EXPECT_FALSE(input.is_pressed(InputButton::DECISION));
  // With no mapping there is no key to latch, so the call must leave every host key untouched.
  input.config.button_mapping.clear();
  input.set_button_key(InputButton::DECISION, true);
  EXPECT_EQ(std::count(input.host_raw.begin(), input.host_raw.end(), 1), 0);
}

TEST(InputConfig, ResetButtonMappingRestoresTheDefaults) {
  InputConfig config;
  const ButtonMapping defaults = config.button_mapping;
  remove_button_keys(config.button_mapping, InputButton::CANCEL);
  insert_button_key(config.button_mapping, {InputButton::CANCEL, RawKey::Q});
  // Q also serves DECISION. Resetting CANCEL must remove only CANCEL's own Q and leave this pair
  // in place.
  insert_button_key(config.button_mapping, {InputButton::DECISION, RawKey::Q});
  config.reset_button_mapping(InputButton::CANCEL);
  ButtonMapping expected = defaults;
  // The comparison depends on order, so the extra pair goes in through insert_button_key, which
  // keeps the list sorted.
  insert_button_key(expected, {InputButton::DECISION, RawKey::Q});
  EXPECT_EQ(config.button_mapping, expected);
}

TEST(VirtualKeys, MapsBothWays) {
  EXPECT_EQ(raw_key_to_virtual_key(RawKey::A), 65);
  EXPECT_EQ(raw_key_to_virtual_key(RawKey::KP_SUBTRACT), 109);
  EXPECT_EQ(raw_key_to_virtual_key(RawKey::RCTRL), 163);
  EXPECT_EQ(raw_key_to_virtual_key(RawKey::MOUSE_XBUTTON2), 6);
  // 0 means that the key has no virtual key code.
  EXPECT_EQ(raw_key_to_virtual_key(RawKey::LALT), 0);
  EXPECT_EQ(raw_key_to_virtual_key(RawKey::MOUSE_SCROLLUP), 0);
  EXPECT_EQ(raw_key_to_virtual_key(RawKey::JOY_A), 0);
  for (std::size_t k = 0; k < kRawKeyCount; ++k) {
    const auto key = static_cast<RawKey>(k);
    // Keys without a code are skipped. For the others the way back must give the same key, which
    // also proves that no two raw keys share a code.
    if (const std::uint8_t code = raw_key_to_virtual_key(key)) {
      EXPECT_EQ(virtual_key_to_raw_key(code), key);
    }
  }
  EXPECT_EQ(virtual_key_to_raw_key(16), RawKey::SHIFT);
  EXPECT_EQ(virtual_key_to_raw_key(0), RawKey::NONE);
  // Codes with no raw key of their own give NONE; no neighbouring key is picked.
  EXPECT_EQ(virtual_key_to_raw_key(164), RawKey::NONE);
  EXPECT_EQ(virtual_key_to_raw_key(108), RawKey::NONE);
}

}  // namespace
}  // namespace corvalen::runtime
