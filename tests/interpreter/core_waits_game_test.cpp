// Wait and KeyInputProc run as event scripts through the game-state bridge
// on the small game: frame counts, key waits under an open message, and
// the key layouts of each engine read from the game's input.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core_game.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

namespace flags = runtime::engine_flags;
using runtime::InputButton;
using runtime::InputState;

// trigger() marks a button as newly pressed and hold() as held down. The waiting commands tested
// here are answered through the first, KeyInputProc without a wait through the second.
void trigger(CoreGame& g, InputButton button) { g.state().input.triggered[InputState::index(button)] = 1; }
void hold(CoreGame& g, InputButton button) { g.state().input.held[InputState::index(button)] = 1; }

// A one-line message posted as an event would post it.
void open_message(CoreGame& g) {
  // Only the text is filled in; the other members of the request keep their defaults.
  MessageRequest request;
  request.lines = {"Hello"};
  g.bridge.start_message(request);
}

TEST(CoreWaits, WaitTimes) {
  struct WaitCase {
    std::string name;
    std::vector<std::int32_t> parameters;
    bool maniac;
    // Updates until the command after the Wait has run.
    std::int32_t updates;
  };
  // A tenth of a second is 6 frames, and the command after the Wait runs one update later than the
  // last waited frame: 10 tenths give 60 + 1 = 61. With 256 in p1 the time is counted in frames,
  // so 15 gives 16. A 1 in p2 reads the time from variable 5, which holds 3: 3 frames give 4
  // updates, 3 tenths give 18 + 1 = 19.
  const std::vector<WaitCase> cases = {
      {"0 waits one frame", {0}, false, 2},
      {"10 tenths wait 60 frames", {10}, false, 61},
      {"a negative time does not wait", {-5}, false, 1},
      {"tenths with a mode of 0", {5, 0, 0}, false, 31},
      {"Maniac frames", {15, 256, 0}, true, 16},
      {"Maniac frames from a variable", {5, 256, 1}, true, 4},
      {"Maniac 0 frames wait one", {0, 256, 0}, true, 2},
      {"Maniac tenths from a variable", {5, 0, 1}, true, 19},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    // Comes before variable 5 is set, since it starts a new game.
    g.maniac(c.maniac);
    g.set_var(5, 3);
    EventScript s;
    s.Wait(c.parameters);
    set_var(s, 9, 1);
    // The script is pushed without an update, so run_to_end counts from the very first one.
    g.push(s);
    EXPECT_EQ(g.run_to_end(g.main), c.updates);
    EXPECT_EQ(g.var(9), 1);
  }
}

// The Wait is tried again on each update while a message is open and begins to listen for the key
// only once the message is gone.
TEST(CoreWaits, KeyWaitWaitsForTheMessageThenForDecision) {
  struct KeyWaitCase {
    std::string name;
    std::vector<std::int32_t> parameters;
    bool maniac;
  };
  for (const auto& c : std::vector<KeyWaitCase>{{"2003", {0, 1}, false}, {"Maniac", {0, 1, 0}, true}}) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    g.maniac(c.maniac);
    // A parallel event: the main interpreter would not run at all while a
    // message is pending.
    Interpreter parallel{false};
    EventScript s;
    s.Wait(c.parameters);
    set_var(s, 9, 1);
    g.push(parallel, s, 3, triggers::kParallel);
    open_message(g);
    g.window.script(3, std::nullopt);
    for (int update = 0; update < 2; ++update) {
      g.update(parallel);
      // The index still points at the Wait itself, so the command has not been passed and will be
      // tried again on the next update.
      EXPECT_EQ(parallel.stack.back().current_command, 0);
      EXPECT_FALSE(parallel.wait_key_enter);
    }
    // The window closes the message on the third update; the wait begins.
    g.update(parallel);
    EXPECT_FALSE(g.bridge.is_message_active());
    EXPECT_TRUE(parallel.wait_key_enter);
    // The window updates before the interpreter, so closing the message and starting the wait
    // happen in the same update. The index has already moved past the Wait; from here
    // wait_key_enter is what holds the event back.
    EXPECT_EQ(parallel.stack.back().current_command, 1);
    // An update without a key must leave the event waiting.
    g.update(parallel);
    EXPECT_EQ(g.var(9), 0);
    // The decision key ends the wait, and the same update also runs the rest of the script.
    trigger(g, InputButton::DECISION);
    g.update(parallel);
    EXPECT_EQ(g.var(9), 1);
    EXPECT_TRUE(parallel.idle());
  }
}

TEST(CoreWaits, WaitWithAModeOn2000WaitsForTime) {
  CoreGame g;
  g.state().engine_flags = flags::kRpg2000;
  EventScript s;
  s.Wait({0, 1});
  set_var(s, 9, 1);
  g.push(s);
  // On the 2000 engine the second parameter is ignored, so this is a wait of 0 tenths that ends on
  // the second update. A key wait would run into the limit of 1000 updates, as no key is pressed
  // here.
  EXPECT_EQ(g.run_to_end(g.main), 2);
}

TEST(CoreKeyInput, TimedWaitStoresTheWaitingTime) {
  CoreGame g;
  EventScript s;
  // 2003 legacy: result variable 5, wait, all directions, decision, time
  // variable 6, timed.
  s.KeyInputProc({5, 1, 1, 1, 0, 0, 0, 6, 1});
  set_var(s, 9, 1);
  g.push(s);
  // 90 frames are 1.5 seconds, which the command stores in variable 6 as 15 tenths once a key ends
  // the wait.
  for (int update = 0; update < 90; ++update) g.update();
  EXPECT_EQ(g.var(5), 0);
  EXPECT_EQ(g.var(9), 0);
  trigger(g, InputButton::UP);
  g.update();
  // The code for up is 4. The time and the following command arrive in the same update as the key.
  EXPECT_EQ(g.var(5), 4);
  EXPECT_EQ(g.var(6), 15);
  EXPECT_EQ(g.var(9), 1);
}

TEST(CoreKeyInput, WaitUnderAMessageClearsTheVariableEachFrame) {
  CoreGame g;
  Interpreter parallel{false};
  // A value other than 0, so that the 0 checked below must have been written by the command.
  g.set_var(5, 9);
  EventScript s;
  s.KeyInputProc({5, 1, 1, 1, 0});
  g.push(parallel, s, 3, triggers::kParallel);
  open_message(g);
  g.window.script(2, std::nullopt);
  g.update(parallel);
  EXPECT_EQ(g.var(5), 0);
  // While the message is open the command clears its variable but does not begin its wait.
  EXPECT_FALSE(parallel.key_input_wait.wait);
  // Set again to show that the clearing is repeated on the next update.
  g.set_var(5, 9);
  trigger(g, InputButton::DECISION);
  // The message closes; the keys triggered before the wait began are
  // dropped, so the wait goes on.
  g.update(parallel);
  EXPECT_TRUE(parallel.key_input_wait.wait);
  // The mask has five bits set, for the four directions and decision; cancel is off in the
  // parameters.
  EXPECT_EQ(parallel.key_input_wait.key_mask, 0x1F);
  EXPECT_EQ(g.var(5), 0);
  // The earlier press was dropped, so the key has to be triggered again to end the wait, now with
  // code 5.
  trigger(g, InputButton::DECISION);
  g.update(parallel);
  EXPECT_EQ(g.var(5), 5);
  EXPECT_TRUE(parallel.idle());
}

TEST(CoreKeyInput, LayoutsByEngine) {
  // One row: an engine and its parameter layout, the buttons held down, and the key code that
  // variable 1 must receive.
  struct LayoutCase {
    std::string name;
    std::int32_t engine;
    bool maniac;
    std::vector<std::int32_t> parameters;
    std::vector<InputButton> held;
    std::int32_t code;
  };
  constexpr auto k2000 = flags::kRpg2000;
  constexpr auto k2000Updated = flags::kRpg2000 | flags::kUpdatedRelease;
  constexpr auto k2003 = flags::kRpg2003;
  constexpr auto k2003Updated = flags::kRpg2003 | flags::kUpdatedRelease;
  // The four Maniac rows share one parameter list, where bit 0 of an entry stands for the usual
  // key and bit 1 for a mouse key. p3 = 3 accepts decision and the left mouse button, and with
  // both held the mouse wins with 1005. p4 = 2 has bit 0 clear, so cancel gives 0. In the other
  // rows a parameter list's length matters too: with ten entries the updated 2003 engine reads
  // right from p8 and ignores p2.
  const std::vector<LayoutCase> cases = {
      {"2000 legacy: p2 sets the directions", k2000, false, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {InputButton::UP}, 4},
      {"2000 legacy: no shift", k2000, false, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {InputButton::SHIFT}, 0},
      {"2000: p2 unused", k2000Updated, false, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {InputButton::UP}, 0},
      {"2000: p5 shift", k2000Updated, false, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0}, {InputButton::SHIFT}, 7},
      {"2000: p9 up", k2000Updated, false, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {InputButton::UP}, 4},
      {"2000 with five parameters", k2000Updated, false, {1, 0, 1, 0, 0}, {InputButton::LEFT}, 2},
      {"2003 with ten parameters: p8 right", k2003Updated, false, {1, 0, 1, 0, 0, 0, 0, 0, 1, 0},
       {InputButton::RIGHT}, 3},
      {"2003 with ten parameters: p2 unused", k2003Updated, false, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0},
       {InputButton::UP}, 0},
      {"2003 legacy with ten parameters: p2", k2003, false, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {InputButton::UP}, 4},
      {"2003 legacy: numbers", k2003, false, {1, 0, 0, 0, 0, 1, 0}, {InputButton::N3}, 13},
      {"2003 legacy: operators", k2003, false, {1, 0, 0, 0, 0, 0, 1}, {InputButton::PERIOD}, 24},
      {"2003 legacy: up and decision give decision", k2003, false, {1, 0, 1, 1, 0},
       {InputButton::UP, InputButton::DECISION}, 5},
      {"2003 legacy: up held", k2003, false, {1, 0, 1, 1, 0}, {InputButton::UP}, 4},
      {"updated 2003: p11 left", k2003Updated, false, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
       {InputButton::LEFT}, 2},
      {"updated 2003: p2 replaced", k2003Updated, false, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
       {InputButton::UP}, 0},
      {"updated 2003: lacking p13 clears up", k2003Updated, false, {1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},
       {InputButton::UP}, 0},
      {"Maniac: mouse left from p3", k2003Updated, true, {1, 0, 0, 3, 2, 0, 0, 0, 0, 2, 2, 0, 0, 3},
       {InputButton::MOUSE_LEFT, InputButton::DECISION}, 1005},
      {"Maniac: wheel up from p13", k2003Updated, true, {1, 0, 0, 3, 2, 0, 0, 0, 0, 2, 2, 0, 0, 3},
       {InputButton::SCROLL_UP, InputButton::UP}, 1004},
      {"Maniac: cancel by bit 0 only", k2003Updated, true, {1, 0, 0, 3, 2, 0, 0, 0, 0, 2, 2, 0, 0, 3},
       {InputButton::CANCEL}, 0},
      {"Maniac: up by bit 0", k2003Updated, true, {1, 0, 0, 3, 2, 0, 0, 0, 0, 2, 2, 0, 0, 3},
       {InputButton::UP}, 4},
      {"mouse keys need Maniac", k2003Updated, false, {1, 0, 0, 3, 2, 0, 0, 0, 0, 2, 2, 0, 0, 3},
       {InputButton::MOUSE_LEFT}, 0},
      {"nothing held", k2003, false, {1, 0, 1, 1, 1}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CoreGame g;
    g.maniac(c.maniac);
    // Set after maniac(), so the row's engine is put in place once the new game has started.
    g.state().engine_flags = c.engine;
    // No row expects -1, so the rows that expect 0 prove that the command stores 0 when no
    // accepted key is held.
    g.set_var(1, -1);
    for (const auto button : c.held) hold(g, button);
    EventScript s;
    s.KeyInputProc(c.parameters);
    // p1 is 0, so the command reads the held keys once and does not wait; a single update finishes
    // the script.
    g.run(s);
    EXPECT_EQ(g.var(1), c.code);
    EXPECT_TRUE(g.main.idle());
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
