/*
 * Feeds made-up host input to a SessionInput and a real runtime, then checks both places where the
 * result can land. Events and text go in through push_input_event and push_text_input. Keys,
 * buttons, fingers, pointer and wheel come out in the runtime's HostLatches, while the mouse mask,
 * remembered fingers, queued key taps and unrounded pointer stay in the SessionInput. The fixture
 * keeps one runtime per test and renews the input and latches through reset, so table cases start
 * from nothing. Most tests stop at the latches; one ticks the runtime to see keys arrive in a
 * scene.
 */
#include "ios/session/session_input.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ios/c_api/runtime_fixture.hpp"

namespace corvalen::ios::test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Consecutive host codes that reach consecutive raw-key numbers.
struct CodeRange {
  // Both ends are inclusive, so a single code has first equal to last.
  std::uint32_t first;
  std::uint32_t last;
  int key;
};

// The offset within the range is added to its first key: with {4, 29, 38}, code 5 gives 39 and
// code 29 gives 63. Without a matching range the answer is empty, which the table check reads as a
// code that must do nothing.
std::optional<int> key_of(const std::vector<CodeRange>& ranges, std::uint32_t code) {
  for (const CodeRange& range : ranges) {
    if (code >= range.first && code <= range.last) return range.key + static_cast<int>(code - range.first);
  }
  return std::nullopt;
}

// Every latch that is set, so "nothing happened" compares one text.
std::string describe(const HostLatches& latches) {
  std::ostringstream out;
  // One index serves the held and the pulse array, so both must have the same length.
  for (std::size_t i = 0; i < latches.key_held.size(); ++i) {
    if (latches.key_held[i]) out << "key " << i << ' ';
    if (latches.key_pulse[i]) out << "key pulse " << i << ' ';
  }
  for (std::size_t i = 0; i < latches.button_held.size(); ++i) {
    if (latches.button_held[i]) out << "button " << i << ' ';
    if (latches.button_pulse[i]) out << "button pulse " << i << ' ';
  }
  // This part is printed even when nothing is set, so expected texts must spell it out in full.
  // The two wheel flags stand side by side: up alone prints 10, neither prints 00.
  out << "at " << latches.pointer_x << ',' << latches.pointer_y << " mouse " << latches.pointer_held << '/'
      << latches.pointer_pulse << " fingers " << latches.fingers_held << '/' << latches.finger_pulse << " wheel "
      << latches.wheel_up << latches.wheel_down;
  return out.str();
}

// The exception leaves the block while the guard is alive, so the guard is destroyed during stack
// unwinding. The catch then swallows the exception, and the test goes on with a mutex whose holder
// failed.
void poison(PoisonableMutex& mutex) {
  try {
    auto guard = mutex.lock();
    throw std::exception();
  } catch (const std::exception&) {
  }
}

class SessionInputTest : public RuntimeTest {
 protected:
  void SetUp() override {
    handle = create(make_config("g", "s"));
    reset();
  }
  // Renews the input and the latches but not the runtime, so a frame size or text scale set
  // earlier in a test outlives this call.
  void reset() {
    input = std::make_unique<SessionInput>();
    latches() = HostLatches{};
  }
  HostLatches& latches() { return runtime_of(*handle).latches(); }
  // The defaults let a key or button event leave out position and value; wheel and axis events
  // carry their amount in value and must pass the position before it.
  void push(HostInputKind kind, std::uint32_t code, std::uint32_t action, float x = 0, float y = 0, float value = 0) {
    push_input_event(*input, handle.get(), HostInputEvent{static_cast<std::uint32_t>(kind), code, action, x, y, value});
  }
  // Indexes come out in ascending order, so expected lists must be written that way too. Pulses
  // are left out: a key tapped and released counts as not held.
  std::vector<int> held_keys() {
    std::vector<int> out;
    for (std::size_t i = 0; i < latches().key_held.size(); ++i) {
      if (latches().key_held[i]) out.push_back(static_cast<int>(i));
    }
    return out;
  }
  // Presses and releases every code up to 300 and a few far beyond: each
  // listed code holds exactly its raw key, every other code nothing.
  void check_key_table(HostInputKind kind, const std::vector<CodeRange>& ranges) {
    // The far codes catch narrowing and sign mistakes: the last two would be negative as signed
    // 32-bit numbers and could slip below an upper bound.
    std::vector<std::uint32_t> codes = {1000, 0x80000000u, 0xFFFFFFFFu};
    for (std::uint32_t code = 0; code <= 300; ++code) codes.push_back(code);
    for (std::uint32_t code : codes) {
      reset();
      const std::optional<int> key = key_of(ranges, code);
      push(kind, code, 1);
      // Comparing the whole list also catches a code that presses a second key besides its own.
      EXPECT_EQ(held_keys(), key ? std::vector<int>{*key} : std::vector<int>{}) << "code " << code;
      push(kind, code, 0);
      EXPECT_EQ(held_keys(), std::vector<int>{}) << "code " << code;
    }
  }

  HandlePtr handle;
  std::unique_ptr<SessionInput> input;
};

// Neighbouring codes do not always reach neighbouring keys, hence the many short ranges. Codes 30
// to 38 reach 29 to 37, but 39 goes back to 28. Two codes may share a key, as 40 and 88 do with
// key 4.
TEST_F(SessionInputTest, KeyboardCodes) {
  // Code 45 (the main keyboard's hyphen) and every other unlisted code do
  // nothing.
  check_key_table(HostInputKind::Key,
                  {{4, 29, 38},    {30, 38, 29},   {39, 39, 28},   {40, 40, 4},    {88, 88, 4},    {41, 41, 6},
                   {42, 42, 1},    {43, 43, 2},    {44, 44, 7},    {47, 47, 102},  {48, 48, 103},  {49, 49, 104},
                   {51, 51, 105},  {52, 52, 106},  {54, 54, 82},   {55, 55, 83},   {56, 56, 84},   {57, 57, 97},
                   {58, 69, 85},   {70, 70, 16},   {71, 71, 99},   {72, 72, 5},    {73, 73, 17},   {74, 74, 11},
                   {75, 75, 8},    {76, 76, 18},   {77, 77, 10},   {78, 78, 9},    {79, 79, 14},   {80, 80, 12},
                   {81, 81, 15},   {82, 82, 13},   {83, 83, 98},   {84, 84, 81},   {85, 85, 77},   {86, 86, 79},
                   {87, 87, 78},   {89, 97, 68},   {98, 98, 67},   {99, 99, 80},   {101, 101, 66}, {224, 224, 23},
                   {225, 225, 20}, {226, 226, 26}, {227, 227, 64}, {228, 228, 24}, {229, 229, 21}, {230, 230, 27},
                   {231, 231, 65}});
}

// Two numberings lead to the same keys, for instance 0 and 96 both to 118. Codes 104 and 105 reach
// 173 and 175, the keys that axes 4 and 5 also control.
TEST_F(SessionInputTest, GamepadButtons) {
  check_key_table(HostInputKind::GamepadButton,
                  {{0, 0, 118},     {96, 96, 118},   {1, 1, 119},     {97, 97, 119},   {98, 98, 120},
                   {2, 2, 121},     {99, 99, 121},   {3, 3, 122},     {100, 100, 122}, {101, 101, 123},
                   {4, 4, 124},     {109, 109, 124}, {5, 5, 125},     {110, 110, 125}, {6, 6, 126},
                   {108, 108, 126}, {7, 7, 128},     {106, 106, 128}, {8, 8, 129},     {107, 107, 129},
                   {9, 9, 130},     {102, 102, 130}, {10, 10, 131},   {103, 103, 131}, {11, 11, 114},
                   {19, 19, 114},   {12, 12, 115},   {20, 20, 115},   {13, 13, 116},   {21, 21, 116},
                   {14, 14, 117},   {22, 22, 117},   {104, 104, 173}, {105, 105, 175}});
}

TEST_F(SessionInputTest, KeysReachTheGameAtTheNextStep) {
  RecordingScene& scene = attach_player(*handle);
  push(HostInputKind::Key, 4, 1);  // A, tapped between two ticks
  push(HostInputKind::Key, 4, 0);
  push(HostInputKind::GamepadButton, 96, 1);  // JOY_A, held
  const auto step = [&] { return qmcorvalen_tick(handle.get(), 1.0 / 60); };
  // These must be assertions, because the lines below index the first two recorded steps.
  ASSERT_EQ(step(), 1);
  ASSERT_EQ(step(), 1);
  ASSERT_EQ(scene.seen.size(), 2u);
  // The tap was over before the first tick, so only its pulse carries it: the first step sees 1,
  // and the second sees 0 because the pulse has been used up. The held button is seen in both
  // steps.
  EXPECT_EQ(scene.seen[0][38], 1);
  EXPECT_EQ(scene.seen[1][38], 0);
  EXPECT_EQ(scene.seen[0][118], 1);
  EXPECT_EQ(scene.seen[1][118], 1);
}

TEST_F(SessionInputTest, GamepadAxes) {
  struct Case {
    std::uint32_t axis;
    float value;
    std::vector<int> held;  // of the keys held before: 160..167, 173, 175
  };
  // Axes 0 to 3 each own two keys, one per direction, and release the side not pushed. On axis 0,
  // -0.35 releases both 160 and 161, while -0.36 leaves 160 held. NaN counts as centred. Axes 4
  // and 5 own one key each, 173 and 175, and axis 4 lets go at 0.49 but not at 0.5. Higher axis
  // numbers touch nothing.
  const std::vector<Case> cases = {
      {1, -0.9F, {160, 161, 163, 164, 165, 166, 167, 173, 175}},
      {1, 0.2F, {160, 161, 164, 165, 166, 167, 173, 175}},
      {1, 0.36F, {160, 161, 162, 164, 165, 166, 167, 173, 175}},
      {0, -0.35F, {162, 163, 164, 165, 166, 167, 173, 175}},
      {0, -0.36F, {160, 162, 163, 164, 165, 166, 167, 173, 175}},
      {0, 1.0F, {161, 162, 163, 164, 165, 166, 167, 173, 175}},
      {2, -1.0F, {160, 161, 162, 163, 164, 166, 167, 173, 175}},
      {3, 0.5F, {160, 161, 162, 163, 164, 165, 166, 173, 175}},
      {3, kNaN, {160, 161, 162, 163, 164, 165, 173, 175}},
      {4, 0.5F, {160, 161, 162, 163, 164, 165, 166, 167, 173, 175}},
      {4, 0.49F, {160, 161, 162, 163, 164, 165, 166, 167, 175}},
      {5, -1.0F, {160, 161, 162, 163, 164, 165, 166, 167, 173}},
      {6, -1.0F, {160, 161, 162, 163, 164, 165, 166, 167, 173, 175}},
      {0xFFFFFFFFu, 1.0F, {160, 161, 162, 163, 164, 165, 166, 167, 173, 175}},
  };
  for (const Case& c : cases) {
    reset();
    // All ten axis keys start held, so a key missing from the result was released by this event,
    // and an unrelated key that vanishes fails the case as well.
    for (int key : {160, 161, 162, 163, 164, 165, 166, 167, 173, 175}) latches().key_held[key] = true;
    push(HostInputKind::GamepadAxis, c.axis, 0, 0, 0, c.value);
    EXPECT_EQ(held_keys(), c.held) << "axis " << c.axis << " at " << c.value;
  }
}

TEST_F(SessionInputTest, EngineButtons) {
  // 42 is the last button accepted; 43, tried below, is the first one refused.
  for (std::uint32_t button : {0u, 4u, 42u}) {
    reset();
    push(HostInputKind::EngineButton, button, 1);
    EXPECT_TRUE(latches().button_held[button]) << button;
    push(HostInputKind::EngineButton, button, 0);
    EXPECT_FALSE(latches().button_held[button]) << button;
    // The pulse outlives the release, so a press shorter than a step is not lost.
    EXPECT_TRUE(latches().button_pulse[button]) << button;
  }
  // The pulse of button 42 is still set here, so the comparison shows that refused numbers neither
  // add a latch nor wipe an existing one.
  const std::string before = describe(latches());
  for (std::uint32_t button : {43u, 255u, 0xFFFFFFFFu}) push(HostInputKind::EngineButton, button, 1);
  EXPECT_EQ(describe(latches()), before);
}

TEST_F(SessionInputTest, KindsWithoutEffect) {
  // Leaves a pressed button and a position behind, so an unknown kind that cleared something would
  // show up just like one that set something.
  push(HostInputKind::MouseButton, 0, 1, 4, 5);
  const std::string before = describe(latches());
  for (std::uint32_t kind : {8u, 11u, 12u, 0xFFFFFFFFu}) {
    // Built by hand because the kinds are raw numbers, with values that would be visible if any
    // field were used.
    push_input_event(*input, handle.get(), HostInputEvent{kind, 4, 1, 30, 40, 1});
  }
  EXPECT_EQ(describe(latches()), before);
  EXPECT_EQ(input->mouse_mask.load(), 1u);
  EXPECT_EQ(input->last_x, 4);
  EXPECT_EQ(input->pointer.x, 4.0F);
}

TEST_F(SessionInputTest, CoordinatesRoundHalfAwayFromZeroAndSaturate) {
  struct Case {
    float x;
    float y;
    std::int32_t expected_x;
    std::int32_t expected_y;
  };
  // 0.49999997 is the trap for rounding by adding 0.5: in float that sum is already 1. NaN becomes
  // 0 without spoiling the other coordinate. 2147483520 is the largest float below 2^31 and must
  // pass unchanged, while 3e9 saturates yet is finite and still counts as a valid base.
  const std::vector<Case> cases = {
      {10.5F, -2.5F, 11, -3},
      {kNaN, 5.0F, 0, 5},
      {0.49999997F, -0.49999997F, 0, 0},
      {0.5F, -0.5F, 1, -1},
      {1.4999999F, 2.5F, 1, 3},
      {kInf, -kInf, kMax, kMin},
      {3e9F, -3e9F, kMax, kMin},
      {2147483520.0F, -2147483648.0F, 2147483520, kMin},
  };
  for (const Case& c : cases) {
    reset();
    push(HostInputKind::Touch, 1, 1, c.x, c.y);
    EXPECT_EQ(latches().pointer_x, c.expected_x) << c.x;
    EXPECT_EQ(latches().pointer_y, c.expected_y) << c.y;
    // Only a finite position becomes the base of relative motion.
    EXPECT_EQ(input->pointer.valid, std::isfinite(c.x) && std::isfinite(c.y)) << c.x << ',' << c.y;
  }
}

TEST_F(SessionInputTest, TouchPhases) {
  struct Case {
    std::uint32_t action;
    std::int32_t held_before;
    std::int32_t pulse_before;
    std::int32_t held_after;
    std::int32_t pulse_after;
  };
  // Action 7 stands for an unlisted phase and is treated like up.
  const std::vector<Case> cases = {
      {1, 2, 0, 1, 1},  // down: began with one finger
      {2, 2, 0, 1, 0},  // move: at least one finger, no new pulse
      {0, 2, 2, 0, 2},  // up: ended, the pulse stays
      {7, 2, 2, 0, 2},
      {3, 2, 2, 0, 0},  // cancel: the pulse goes too
  };
  for (const Case& c : cases) {
    reset();
    // The latch claims two fingers while the new session remembers none. The results of 1 and 0
    // show that the count comes from the session's list and not from adjusting the latch.
    latches().fingers_held = c.held_before;
    latches().finger_pulse = c.pulse_before;
    push(HostInputKind::Touch, 9, c.action, 1, 1);
    EXPECT_EQ(latches().fingers_held, c.held_after) << "action " << c.action;
    EXPECT_EQ(latches().finger_pulse, c.pulse_after) << "action " << c.action;
  }
}

TEST_F(SessionInputTest, AtMostFiveFingersAreRemembered) {
  // The sixth finger finds the list full and is dropped; the others keep the order in which they
  // came down.
  for (std::uint32_t id = 1; id <= 6; ++id) push(HostInputKind::Touch, id, 1, 0, 0);
  EXPECT_EQ(input->touches, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(latches().fingers_held, 3);  // the runtime counts up to three
  push(HostInputKind::Touch, 1, 1, 0, 0);  // down again: still once
  push(HostInputKind::Touch, 6, 0, 0, 0);  // never remembered: removes nothing
  EXPECT_EQ(input->touches, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
  // Cancel and up both remove their finger, wherever it stands in the list, and the rest close the
  // gap in order.
  push(HostInputKind::Touch, 2, 3, 0, 0);
  push(HostInputKind::Touch, 4, 0, 0, 0);
  EXPECT_EQ(input->touches, (std::vector<std::uint32_t>{1, 3, 5}));
  push(HostInputKind::Touch, 3, 2, 0, 0);  // a move keeps its finger
  EXPECT_EQ(input->touches, (std::vector<std::uint32_t>{1, 3, 5}));
  EXPECT_EQ(latches().fingers_held, 3);
}

TEST_F(SessionInputTest, MouseButtonsKeepAMask) {
  // Code 3 owns mask bit 2 and code 2 owns bit 4, so the two presses together give 6 and releasing
  // code 3 leaves 4.
  push(HostInputKind::MouseButton, 3, 1, 12.4F, 7.6F);
  EXPECT_EQ(input->mouse_mask.load(), 2u);
  EXPECT_EQ(latches().pointer_held, 2u);
  // One coordinate that is not finite discards the pair: y stays at 8 instead of becoming 100,
  // though the button itself is still pressed.
  push(HostInputKind::MouseButton, 2, 1, kNaN, 100);  // no position: the last one
  EXPECT_EQ(input->mouse_mask.load(), 6u);
  EXPECT_EQ(latches().pointer_held, 6u);
  EXPECT_EQ(latches().pointer_x, 12);
  EXPECT_EQ(latches().pointer_y, 8);
  // The session keeps the unrounded position for relative motion, while the latch above holds the
  // rounded 8.
  EXPECT_EQ(input->pointer.y, 7.6F);
  push(HostInputKind::MouseButton, 3, 0, 20, 21);
  EXPECT_EQ(input->mouse_mask.load(), 4u);
  EXPECT_EQ(latches().pointer_held, 4u);
  EXPECT_EQ(latches().pointer_pulse, 6u);  // a release keeps the clicks for the next step
  EXPECT_EQ(latches().pointer_x, 20);
  // Action 5 counts as a press, since it is not 0. The primary button's bit 1 joins the remaining
  // 4.
  push(HostInputKind::MouseButton, 99, 5, 20, 21);  // any other code is the primary button
  EXPECT_EQ(input->mouse_mask.load(), 5u);
}

TEST_F(SessionInputTest, PointerMovesAndHolds) {
  push(HostInputKind::MouseButton, 0, 1, 1, 1);
  push(HostInputKind::PointerMove, 0, 0, 30.5F, 40);
  EXPECT_EQ(describe(latches()), "at 31,40 mouse 1/1 fingers 0/0 wheel 00");

  // A release of the hold cancels the click, once.
  push(HostInputKind::PointerHold, 0, 0, 99, 99);
  EXPECT_EQ(describe(latches()), "at 31,40 mouse 0/0 fingers 0/0 wheel 00");
  EXPECT_EQ(input->mouse_mask.load(), 0u);
  // A marker value no event has sent: if the second release wrote the pointer again, 777 would be
  // gone.
  latches().pointer_x = 777;
  push(HostInputKind::PointerHold, 0, 0, 99, 99);
  EXPECT_EQ(latches().pointer_x, 777);

  // Moves without a finite position do nothing.
  push(HostInputKind::PointerMove, 0, 0, kNaN, 1);
  push(HostInputKind::PointerHold, 0, 1, 1, kInf);
  EXPECT_EQ(latches().pointer_x, 777);

  // A hold that begins moves the pointer but presses no button, so the mouse part stays 0/0.
  push(HostInputKind::PointerHold, 0, 1, 5.5F, -6.5F);
  EXPECT_EQ(describe(latches()), "at 6,-7 mouse 0/0 fingers 0/0 wheel 00");
}

TEST_F(SessionInputTest, WheelSteps) {
  struct Case {
    float value;
    bool up;
    bool down;
  };
  // Only the sign counts, not the size. 1e-45 becomes the smallest denormal float and still steps
  // up, so the value must not be rounded before it is compared with zero.
  const std::vector<Case> cases = {
      {0.3F, true, false},  {-0.3F, false, true}, {2.5F, true, false},  {-2.5F, false, true},
      {1e-45F, true, false}, {kInf, true, false},  {-1e20F, false, true}, {0.0F, false, false},
      {-0.0F, false, false}, {kNaN, false, false},
  };
  for (const Case& c : cases) {
    reset();
    push(HostInputKind::Wheel, 0, 0, 0, 0, c.value);
    EXPECT_EQ(latches().wheel_up, c.up) << c.value;
    EXPECT_EQ(latches().wheel_down, c.down) << c.value;
  }
}

TEST_F(SessionInputTest, RelativeMotionStaysOnTheScreen) {
  struct Case {
    float dx;
    float dy;
    std::int32_t x;  // where the latched pointer ends
    std::int32_t y;
  };
  // Before any absolute position the pointer starts from the centre of the
  // 320 x 240 screen; moves that are not finite do nothing.
  const std::vector<Case> moves = {
      {10, -5, 170, 115}, {0.5F, 0, 171, 115}, {1e6F, -1e6F, 319, 0}, {kNaN, 0, 319, 0}, {-kInf, 0, 319, 0},
      {-3e38F, 3e38F, 0, 239},
  };
  // There is no reset between the moves, so their order matters: 160 + 10 is 170, then 170.5
  // rounds to 171, then the huge move stops at the last column, 319. The infinite ones leave that
  // as it is.
  for (const Case& c : moves) {
    push(HostInputKind::RelativeMotion, 0, 0, c.dx, c.dy);
    EXPECT_EQ(latches().pointer_x, c.x) << c.dx;
    EXPECT_EQ(latches().pointer_y, c.y) << c.dy;
  }

  push(HostInputKind::PointerMove, 0, 0, 100.25F, 50);
  push(HostInputKind::RelativeMotion, 0, 0, 0.5F, 0);
  EXPECT_EQ(latches().pointer_x, 101);  // 100.75
  // The rounded check above cannot tell whether the fraction was kept, since 100 + 0.5 would also
  // round to 101. This one can.
  EXPECT_EQ(input->pointer.x, 100.75F);

  reset();
  runtime_of(*handle).frame().resize(416, 240);
  // Even a zero move latches the starting point, here half of the new width of 416.
  push(HostInputKind::RelativeMotion, 0, 0, 0, 0);
  EXPECT_EQ(latches().pointer_x, 208);

  // No screen, or no runtime: nothing at all.
  reset();
  runtime_of(*handle).frame().resize(0, 240);
  push(HostInputKind::RelativeMotion, 0, 0, 1, 1);
  push_input_event(*input, nullptr, HostInputEvent{9, 0, 0, 1, 1, 0});
  EXPECT_FALSE(input->pointer.valid);
}

TEST_F(SessionInputTest, TextInputQueuesKeys) {
  struct Case {
    std::string text;
    std::vector<std::uint32_t> keys;
  };
  // Upper and lower case share a key, as do pairs such as + and =, and a character without a key
  // adds nothing. The letter a gives 38, the number keyboard code 4 reaches. The last literal is
  // split into pieces because a hex escape takes every hex digit that follows: written together,
  // \xa9 and 1 would be one escape.
  const std::vector<Case> cases = {
      {"Hi!", {45, 46}},
      {"a=b", {38, 78, 39}},
      {"\b\t\n\r \"'*+,-./", {1, 2, 4, 4, 7, 106, 106, 77, 78, 82, 79, 83, 84}},
      {"0123456789", {28, 29, 30, 31, 32, 33, 34, 35, 36, 37}},
      {":;[{\\|]}", {105, 105, 102, 102, 104, 104, 103, 103}},
      {"azAZ", {38, 63, 38, 63}},
      {"!#$%&()<>?@^_`~\x7f", {}},
      // Characters beyond ASCII and ill-formed bytes are skipped; the
      // characters around them are not.
      {"\xc3\xa9" "1\xf0\x9f\x98\x80" "2\xe3\x81" "3\xff\xfe" "4\xc3", {29, 30, 31, 32}},
  };
  for (const Case& c : cases) {
    reset();
    push_text_input(*input, c.text.c_str());
    EXPECT_EQ(std::vector<std::uint32_t>(input->key_taps.begin(), input->key_taps.end()), c.keys) << c.text;
  }
  reset();
  push_text_input(*input, "");
  push_text_input(*input, nullptr);
  EXPECT_TRUE(input->key_taps.empty());
}

TEST_F(SessionInputTest, TextInputQueueIsBounded) {
  push_text_input(*input, std::string(5000, 'q').c_str());
  EXPECT_EQ(input->key_taps.size(), kMaxKeyTaps);
  // A full queue refuses the new tap and keeps the old ones, so the last entry is still the q, 38
  // + 16 = 54.
  push_text_input(*input, "w");
  EXPECT_EQ(input->key_taps.size(), kMaxKeyTaps);
  EXPECT_EQ(input->key_taps.back(), 54u);  // Q
  input->key_taps.pop_front();
  // One place is free. The exclamation mark has no key and does not use it up, w takes it as 60,
  // and v finds the queue full again.
  push_text_input(*input, "!wv");
  EXPECT_EQ(input->key_taps.size(), kMaxKeyTaps);
  EXPECT_EQ(input->key_taps.back(), 60u);  // W
}

TEST_F(SessionInputTest, ClearForgetsHeldInputButThePosition) {
  push(HostInputKind::PointerMove, 0, 0, 10, 20);
  push(HostInputKind::MouseButton, 2, 1, 10, 20);
  push(HostInputKind::Touch, 7, 1, 10, 20);
  push(HostInputKind::Key, 4, 1);
  push_text_input(*input, "abc");
  // Set by hand, because none of the events above is shown to raise this flag.
  input->tap_fed.store(true);

  clear_session_input(*input, handle.get());
  EXPECT_EQ(input->mouse_mask.load(), 0u);
  EXPECT_FALSE(input->tap_fed.load());
  EXPECT_TRUE(input->touches.empty());
  EXPECT_TRUE(input->key_taps.empty());
  // Comparing the full text also proves that the key pressed by code 4 left neither a held latch
  // nor a pulse.
  EXPECT_EQ(describe(latches()), "at 10,20 mouse 0/0 fingers 0/0 wheel 00");
  EXPECT_EQ(input->last_x, 10);
  EXPECT_TRUE(input->pointer.valid);
  EXPECT_EQ(input->pointer.y, 20.0F);
}

TEST_F(SessionInputTest, PoisonedLocksSkipOnlyTheirOwnState) {
  // Filled before the locks are poisoned, so that any later change to these lists would be
  // noticed.
  input->touches = {1, 2, 3};
  input->key_taps = {38};
  poison(input->touch_mutex);
  poison(input->tap_mutex);
  poison(input->pointer_mutex);

  push(HostInputKind::Touch, 4, 2, 3, 4);  // counted as one finger
  // The three remembered fingers cannot be read, so the move falls back to its minimum of one. The
  // latched position is still updated; the unrounded one behind its own lock is not.
  EXPECT_EQ(latches().fingers_held, 1);
  EXPECT_EQ(latches().pointer_x, 3);
  EXPECT_FALSE(input->pointer.valid);
  push(HostInputKind::PointerMove, 0, 0, 8, 9);
  EXPECT_EQ(latches().pointer_x, 8);
  EXPECT_FALSE(input->pointer.valid);
  // Relative motion falls back to the last rounded position.
  push(HostInputKind::RelativeMotion, 0, 0, 50, 50);
  // The motion of 50 is not added: the pointer stays at 8,9 instead of going to 58,59.
  EXPECT_EQ(latches().pointer_x, 8);
  EXPECT_EQ(latches().pointer_y, 9);

  push_text_input(*input, "bcd");
  EXPECT_EQ(input->key_taps.size(), 1u);

  push(HostInputKind::MouseButton, 0, 1, 8, 9);
  clear_session_input(*input, handle.get());
  // The two locked lists survive the clear, while the mouse mask and the latches, which do not
  // depend on those locks, are emptied.
  EXPECT_EQ(input->touches.size(), 3u);
  EXPECT_EQ(input->key_taps.size(), 1u);
  EXPECT_EQ(input->mouse_mask.load(), 0u);
  EXPECT_EQ(describe(latches()), "at 8,9 mouse 0/0 fingers 0/0 wheel 00");
}

TEST_F(SessionInputTest, DisplayMetricsSetTheFrameRateAndAUsableScale) {
  // Zero, negative, infinite and NaN scales are skipped; a denormal counts
  // (raised to the smallest scale).
  // The answer is numbered command 4's either way.
  struct Case {
    float scale;
    float applied;
  };
  // The order matters, because all cases share one runtime: the first sets 1.5, and the refused
  // scales must leave exactly that in place. The frame rate is applied even when the scale is
  // skipped.
  for (const Case& c : {Case{1.5F, 1.5F}, Case{0.0F, 1.5F}, Case{kNaN, 1.5F}, Case{-1.0F, 1.5F},
                        Case{kInf, 1.5F}, Case{1e-45F, 0.5F}}) {
    EXPECT_EQ(set_display_metrics(handle.get(), 30, c.scale), 0) << c.scale;
    RuntimeStatus status{};
    ASSERT_EQ(qmcorvalen_get_status(handle.get(), &status), 0);
    EXPECT_EQ(status.frame_rate, 30) << c.scale;
    EXPECT_EQ(runtime_of(*handle).fonts().text_scale, c.applied) << c.scale;
  }
  EXPECT_EQ(set_display_metrics(nullptr, 30, 1.0F), -1);
}

}  // namespace
}  // namespace corvalen::ios::test
