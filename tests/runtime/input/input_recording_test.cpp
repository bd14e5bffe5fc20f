/*
 * Checks that input recorded as text plays back as the same input. An InputState that is recording
 * writes a line for each frame with recorded buttons pressed, and InputReplay parses such text and
 * hands out the buttons frame by frame. The first tests pin the text format on each side; the last
 * one runs random input through a recorder, feeds its text to a second InputState and compares
 * what both leave for the game. In each frame update comes first and apply_pointer second, since
 * the pointer can still add buttons to that frame.
 */
#include <random>

#include <gtest/gtest.h>

#include "runtime/input/input_replay.hpp"
#include "runtime/input/input_state.hpp"
#include "support/base/fake_clock.hpp"

namespace corvalen::runtime {
namespace {

// What start_recording writes for the arguments used below. The replay tests put it in front of
// their lines, as the H and V lines are what select version 2 parsing.
constexpr char kHeader[] = "H Corvalen Recording\nV 2 Corvalen 1.0.0\nD 1970-01-01 00:00:00\n";

// Builds the full flag array a replay should produce. The order of the arguments does not matter,
// and buttons not named stay 0.
ButtonFlags buttons(std::initializer_list<InputButton> pressed) {
  ButtonFlags flags{};
  for (const InputButton button : pressed) flags[InputState::index(button)] = 1;
  return flags;
}

// Recording starts in the constructor, before the first update, so the expected text can count
// frames from 1.
class InputRecordingTest : public ::testing::Test {
 protected:
  InputRecordingTest() { input.start_recording("Corvalen 1.0.0", "1970-01-01 00:00:00"); }

  // Replaces the whole set of host keys: a key not named again is let go in this frame.
  void frame(std::initializer_list<RawKey> keys) {
    input.host_raw.fill(0);
    for (const RawKey key : keys) input.host_raw[InputState::index(key)] = 1;
    input.update(++frame_number, clock);
  }

  test::FakeClock clock;
  InputState input;
  std::int32_t frame_number = 0;
};

TEST_F(InputRecordingTest, OneLinePerFrameWithRecordedButtons) {
  EXPECT_EQ(std::string_view(input.recording_text()).substr(0, 21), "H Corvalen Recording\n");
  // Frames without a recorded button write no line, so the first line is for frame 5.
  for (int i = 1; i <= 4; ++i) frame({});
  frame({RawKey::Z});
  frame({RawKey::Z});
  frame({RawKey::F2});  // TOGGLE_FPS only: not recorded
  frame({RawKey::F2, RawKey::UP});
  // The line break is dropped from the text. Kept, it would start a line of its own that a replay
  // reads as a press of CANCEL on frame 99.
  input.record_event('N', "Title\nF 99,CANCEL");
  EXPECT_EQ(input.recording_text(), std::string(kHeader) + "F 5,DECISION\nF 6,DECISION\nF 8,UP\nN TitleF 99,CANCEL\n");

  // Without start_recording, events leave no text.
  InputState idle;
  idle.record_event('C', "ignored");
  EXPECT_TRUE(idle.recording_text().empty());
}

TEST_F(InputRecordingTest, PointerPressesJoinTheFramesLine) {
  frame({RawKey::UP, RawKey::MOUSE_LEFT});
  // Adds DECISION to a frame that update has already handled. The expected line lists it before
  // MOUSE_LEFT, in button code order, so it cannot simply be tacked on to finished text.
  input.apply_pointer(true);
  // The event must come after the complete line of frame 1, with the pointer's button in it.
  input.record_event('N', "x");
  frame({RawKey::MOUSE_RIGHT});
  input.apply_pointer(true);
  EXPECT_EQ(input.recording_text(), std::string(kHeader) + "F 1,UP,DECISION,MOUSE_LEFT\nN x\nF 2,CANCEL,MOUSE_RIGHT\n");
}

TEST(InputReplay, Version2Lines) {
  // Covers a foreign line with a carriage return, blanks and lower case around names, an unknown
  // button that is skipped, and a frame number that cannot be read.
  InputReplay replay = InputReplay::parse(std::string(kHeader) + "C launch\r\nF 7, decision ,up,NOPE\nF x,UP\nF 9,CANCEL\n");
  EXPECT_EQ(replay.version(), 2);
  ButtonFlags pressed{};
  for (std::int32_t frame = 1; frame <= 6; ++frame) {
    replay.buttons_for_frame(frame, pressed);
    EXPECT_EQ(pressed, ButtonFlags{}) << frame;
  }
  replay.buttons_for_frame(7, pressed);
  EXPECT_EQ(pressed, buttons({InputButton::UP, InputButton::DECISION}));
  replay.buttons_for_frame(8, pressed);  // "F x" reads as -1: consumed, pressing nothing
  EXPECT_EQ(pressed, ButtonFlags{});
  replay.buttons_for_frame(9, pressed);
  EXPECT_EQ(pressed, buttons({InputButton::CANCEL}));
  // Handing out the last line is not enough: the replay finishes when a later call finds nothing
  // left.
  EXPECT_FALSE(replay.finished());
}

TEST(InputReplay, PendingLineWaitsForItsFrameAndThenFinishes) {
  InputReplay replay = InputReplay::parse(std::string(kHeader) + "F 3,CANCEL\n");
  ButtonFlags pressed{};
  replay.buttons_for_frame(1, pressed);
  replay.buttons_for_frame(2, pressed);
  EXPECT_EQ(pressed, ButtonFlags{});
  replay.buttons_for_frame(3, pressed);
  EXPECT_EQ(pressed, buttons({InputButton::CANCEL}));
  replay.buttons_for_frame(4, pressed);
  EXPECT_EQ(pressed, ButtonFlags{});
  EXPECT_TRUE(replay.finished());
}

TEST(InputReplay, Version1Lines) {
  // Without the header every line is a frame; button 0 is the last character.
  InputReplay replay = InputReplay::parse("0001\n  10000 \n" + std::string(50, '1') + "\n");
  // Lines are trimmed and read from the right: 0001 presses button 0 (UP) and 10000 button 4
  // (DECISION). The third line has 50 digits for 43 buttons, and the surplus is ignored.
  EXPECT_EQ(replay.version(), 1);
  ButtonFlags pressed{};
  replay.buttons_for_frame(1, pressed);
  EXPECT_EQ(pressed, buttons({InputButton::UP}));
  replay.buttons_for_frame(2, pressed);
  EXPECT_EQ(pressed, buttons({InputButton::DECISION}));
  replay.buttons_for_frame(3, pressed);
  ButtonFlags all;
  all.fill(1);
  EXPECT_EQ(pressed, all);
  replay.buttons_for_frame(4, pressed);
  EXPECT_EQ(pressed, ButtonFlags{});
  EXPECT_TRUE(replay.finished());

  // Version 2 needs both the known H line and a V 2 line; either one alone falls back to version
  // 1.
  EXPECT_EQ(InputReplay::parse("H Corvalen Recording\nV 1\n").version(), 1);
  EXPECT_EQ(InputReplay::parse("H Other Recording\nV 2 x\n").version(), 1);
}

// What one frame leaves for the game to read, over the recorded buttons.
struct FrameSnapshot {
  ButtonFlags pressed{}, triggered{}, repeated{}, released{};
  std::array<std::int32_t, kInputButtonCount> held{};
  std::int32_t dir4 = 0, dir8 = 0;

  // The buttons skipped here stay 0 in every snapshot. The script presses F2 for TOGGLE_FPS, which
  // is not recorded, so comparing it would fail although the replay is right.
  explicit FrameSnapshot(const InputState& input) : dir4(input.dir4), dir8(input.dir8) {
    for (std::size_t b = 0; b < kInputButtonCount; ++b) {
      switch (static_cast<InputButton>(b)) {
        case InputButton::TOGGLE_FPS:
        case InputButton::TAKE_SCREENSHOT:
        case InputButton::SHOW_LOG:
        case InputButton::FAST_FORWARD_A:
        case InputButton::FAST_FORWARD_B:
        case InputButton::TOGGLE_ZOOM: continue;
        default: break;
      }
      pressed[b] = input.pressed[b];
      triggered[b] = input.triggered[b];
      repeated[b] = input.repeated[b];
      released[b] = input.released[b];
      held[b] = input.held[b];
    }
  }
  // Compares every field, so a new field takes part without a change here.
  friend bool operator==(const FrameSnapshot&, const FrameSnapshot&) = default;
};

TEST(InputRecording, ReplayRepeatsARecordedRunFrameByFrame) {
  const RawKey keys[] = {RawKey::UP,         RawKey::DOWN,        RawKey::LEFT,       RawKey::RIGHT,
                         RawKey::Z,          RawKey::X,           RawKey::SHIFT,      RawKey::N5,
                         RawKey::MOUSE_LEFT, RawKey::MOUSE_RIGHT, RawKey::ONE_FINGER, RawKey::TWO_FINGERS,
                         RawKey::F2,         RawKey::JOY_LSTICK_UP};
  // A fixed seed gives the same script on each run, so a failing frame can be reached again.
  std::mt19937 script(20261216);
  std::uniform_int_distribution<int> coin(0, 5);
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  test::FakeClock clock;
  InputState recorder;
  recorder.start_recording("Corvalen 1.0.0", "1970-01-01 00:00:00");
  std::vector<FrameSnapshot> recorded;
  for (std::int32_t frame = 1; frame <= 3000; ++frame) {
    for (const RawKey key : keys) {
      // Each key flips with a chance of 1 in 6, so it is held for about six frames on average,
      // with both short taps and longer holds.
      if (coin(script) == 0) recorder.host_raw[InputState::index(key)] ^= 1;
    }
    if (coin(script) == 0) {
      recorder.host_analog = {.first_x = axis(script), .first_y = axis(script), .second_x = axis(script),
                              .second_y = axis(script), .left_trigger = axis(script), .right_trigger = axis(script)};
    }
    // If the line break survived, the replay would meet a stray frame line in the middle of the
    // run.
    if (frame % 97 == 0) recorder.record_event('N', "title\nF 1,UP");
    recorder.update(frame, clock);
    recorder.apply_pointer(true);
    // Taken after apply_pointer, when the frame's buttons are final.
    recorded.emplace_back(recorder);
  }

  InputState player;
  player.replay = InputReplay::parse(recorder.recording_text());
  for (std::int32_t frame = 1; frame <= 3000; ++frame) {
    // Host keys play no part in a replay.
    player.host_raw[InputState::index(RawKey::Z)] = frame % 2;
    player.update(frame, clock);
    player.apply_pointer(true);
    // Frames count from 1 and the vector from 0. The test stops at the first difference because
    // held counts would carry it into later frames.
    ASSERT_TRUE(FrameSnapshot(player) == recorded[static_cast<std::size_t>(frame - 1)]) << "frame " << frame;
  }
}

}  // namespace
}  // namespace corvalen::runtime
