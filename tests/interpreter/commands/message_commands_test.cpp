// Messages, choices, number input, message options and the face graphic,
// run as event scripts on the game state with the message-window stand-in.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/bridge/bridge_records.hpp"
#include "interpreter/game_script_fixture.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

// Stays 0 as long as no option's body has run, which is why the bodies store the option's value
// plus one.
constexpr std::int32_t kChosen = 1;
// Set behind the command under test to show that the script went on. In the script with the cancel
// case it counts the bodies that ran instead.
constexpr std::int32_t kAfter = 2;

const std::vector<std::string>& shown_lines(GameScriptFixture& f) {
  // Static, because the function returns a reference and an empty list made locally would be gone
  // by the time the caller reads it.
  static const std::vector<std::string> none;
  // The lines are optional in the message content. The result refers into the game state, so read
  // it before the content changes.
  const auto& lines = f.state().message.content.lines;
  return lines ? *lines : none;
}

// A message of `lines` lines: "L1", "L2", ...
EventScript& message(EventScript& s, std::int32_t lines) {
  s.ShowMessage({}, "L1");
  // The first line opens the message and the further ones continue it, so the whole script part
  // stays a single message even past four lines.
  for (std::int32_t i = 2; i <= lines; ++i) s.ShowMessage_2({}, "L" + std::to_string(i));
  return s;
}

// Each option's body sets kChosen to its value + 1.
std::vector<EventScript::Body> choice_bodies(std::size_t count) {
  std::vector<EventScript::Body> bodies;
  for (std::size_t i = 0; i < count; ++i) {
    // Captures the index by value: the body is called later, when the loop variable no longer
    // exists.
    bodies.push_back([i](EventScript& t) { set_var(t, kChosen, static_cast<std::int32_t>(i) + 1); });
  }
  return bodies;
}

bool ran_command(const Interpreter& interpreter, CommandKind kind) {
  // Searches the interpreter's record of recent commands, so the answer covers no more than what
  // that record still holds.
  for (std::size_t i = 0; i < interpreter.recent_commands.size(); ++i) {
    if (interpreter.recent_commands[i].code == static_cast<std::int32_t>(kind)) return true;
  }
  return false;
}

TEST(MessageCommands, ChoicesJoinTheMessageOnlyWhenTheyFitItsFourLines) {
  struct Case {
    std::int32_t lines;
    std::vector<std::string> options;
    bool attached;
  };
  // Choices join when lines plus options come to at most 4: 1 + 3 and 3 + 1 fit, 2 + 3 does not.
  // An empty choice needs no room and joins even a full message.
  const Case cases[] = {
      {1, {"A", "B", "C"}, true}, {3, {"A"}, true},      {2, {"A", "B", "C"}, false},
      {4, {}, true},              {4, {"A"}, false},      {5, {"A"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lines << " lines, " << c.options.size() << " choices");
    GameScriptFixture f;
    // The window closes in its second frame and answers 0, the first option. That leaves the first
    // frame for looking at the open message.
    f.window.script(2, 0);
    EventScript s;
    message(s, c.lines).choice(c.options, 0, choice_bodies(c.options.size()));
    set_var(s, kAfter, 9);
    f.push(s.build());
    f.frame();
    const auto expected_lines = c.lines + static_cast<std::int32_t>(c.attached ? c.options.size() : 0);
    EXPECT_EQ(shown_lines(f).size(), static_cast<std::size_t>(expected_lines));
    // The index of the first choice among the lines, counted from 0, so it equals the number of
    // text lines: after one line the choices start at 1. A value of -1 means that the message
    // holds no choice.
    EXPECT_EQ(f.state().message.content.choice_start, c.attached && !c.options.empty() ? c.lines : -1);
    ASSERT_TRUE(f.run_to_end());
    // A choice pushed out runs as a message of its own; the first option is
    // taken either way.
    EXPECT_EQ(f.window.messages_shown, c.attached ? 1 : 2);
    EXPECT_EQ(f.var(kChosen), c.options.empty() ? 0 : 1);
    EXPECT_EQ(f.var(kAfter), 9);
  }
}

TEST(MessageCommands, ANumberInputJoinsAMessageOfAtMostThreeLines) {
  struct Case {
    std::int32_t lines;
    std::vector<std::int32_t> input;
    std::int32_t variable;
    std::int32_t digits;
    bool joined;
  };
  // The parameters are the digits and then the variable, so {4, 7} asks for four digits into
  // variable 7. The input takes up one of the four lines without adding a text line, so three
  // lines of text are the most it can join.
  const Case cases[] = {
      {3, {4, 7}, 7, 4, true},
      {4, {4, 7}, 7, 4, false},
      // The parameters the absorbed command lacks count as 1.
      {1, {}, 1, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    GameScriptFixture f;
    f.window.script(2, 1234);
    EventScript s;
    message(s, c.lines).raw(static_cast<std::int32_t>(CommandKind::InputNumber), c.input);
    set_var(s, kAfter, 9);
    f.push(s.build());
    f.frame();
    EXPECT_EQ(shown_lines(f).size(), static_cast<std::size_t>(c.lines));
    EXPECT_EQ(f.state().message.content.number_variable_id, c.joined ? c.variable : 0);
    EXPECT_EQ(f.state().message.content.number_digits, c.joined ? c.digits : 0);
    ASSERT_TRUE(f.run_to_end());
    EXPECT_EQ(f.var(c.variable), 1234);
    EXPECT_EQ(f.window.messages_shown, c.joined ? 1 : 2);
    // An input that joined was taken in by the message command and never ran by itself, so it must
    // be missing from the record. Behind a full message it has to run on its own.
    EXPECT_EQ(ran_command(f.interpreter, CommandKind::InputNumber), !c.joined);
    EXPECT_EQ(f.var(kAfter), 9);
  }
}

// Four choices and the cancel case (value 4); every body counts its runs.
std::vector<lcf::EventCommand> choice_with_cancel_case() {
  constexpr auto kControlVars = static_cast<std::int32_t>(CommandKind::ControlVars);
  constexpr auto kEnd = static_cast<std::int32_t>(CommandKind::END);
  EventScript s;
  s.ShowChoice({5});
  // Value 4 comes after the four real choices and is the body for cancelling.
  for (std::int32_t value = 0; value <= 4; ++value) {
    s.ShowChoiceOption({value}, "C" + std::to_string(value));
    // The first command sets kChosen to the value plus one; the second adds 1 to kAfter, which
    // therefore counts how many bodies were entered. All of them have indent 1, one level below
    // the option that they belong to.
    s.raw(kControlVars, {0, kChosen, kChosen, 0, 0, value + 1}, {}, 1);
    s.raw(kControlVars, {0, kAfter, kAfter, 1, 0, 1}, {}, 1);
    s.raw(kEnd, {}, {}, 1);
  }
  s.ShowChoiceEnd();
  return s.build();
}

TEST(MessageCommands, TheCancelCaseIsNoChoiceAndRunsOnlyOnItsValue) {
  // The cancel value comes first, then a choice in the middle and the last real one.
  for (const std::int32_t answer : {4, 1, 3}) {
    SCOPED_TRACE(answer);
    GameScriptFixture f;
    f.window.script(2, answer);
    f.push(choice_with_cancel_case());
    f.frame();
    // C4 is the text of the cancel case and must not be offered to the player.
    EXPECT_EQ(shown_lines(f), (std::vector<std::string>{"C0", "C1", "C2", "C3"}));
    EXPECT_EQ(f.state().message.content.cancel_choice, 5);
    ASSERT_TRUE(f.run_to_end());
    EXPECT_EQ(f.var(kChosen), answer + 1);
    // The cases after the chosen one find the state unset and skip.
    EXPECT_EQ(f.var(kAfter), 1);
  }
}

TEST(MessageCommands, AShowChoiceEndingTheListPostsAnEmptyMessageThatWaitsForNothing) {
  GameScriptFixture f;
  EventScript s;
  set_var(s, kAfter, 9).ShowChoice({2});
  f.push(s.build());
  // Calls the interpreter directly instead of a whole frame, so that the window does not take the
  // message before it has been checked.
  f.interpreter.update(f.bridge, null_battle_bridge(), true);
  ASSERT_TRUE(f.state().message.is_pending());
  EXPECT_TRUE(shown_lines(f).empty());
  EXPECT_EQ(f.state().message.content.choice_start, -1);
  // Now the window alone gets its turn with the posted message. No answer was scripted for it, and
  // the script still has to end within the three frames allowed below.
  f.window.update(f.state());
  EXPECT_TRUE(f.run_to_end(3));
  EXPECT_EQ(f.var(kAfter), 9);
}

TEST(MessageCommands, ABuiltContinuationLineCountsAsOne) {
  GameScriptFixture f;
  // Needed for Maniac_CallCommand, which builds the second line here.
  f.maniac(true);
  f.window.script(2, std::nullopt);
  EventScript s;
  // Maniac_CallCommand building ShowMessage_2 with its own text.
  s.ShowMessage({}, "first").raw(static_cast<std::int32_t>(CommandKind::Maniac_CallCommand),
                                 {0, static_cast<std::int32_t>(CommandKind::ShowMessage_2), 0, 0, 0}, "second");
  f.push(s.build());
  f.frame();
  EXPECT_EQ(shown_lines(f), (std::vector<std::string>{"first", "second"}));
}

// Each command waits under a message it did not open, running again every
// update, and takes effect once the message has closed.
TEST(MessageCommands, CommandsRetryWhileAnotherMessageIsOpen) {
  struct Case {
    std::string name;
    lcf::EventCommand command;
    std::function<bool(GameScriptFixture&)> done;
  };
  // Each row gives the command as code, indent, text and parameters, with a check for its effect.
  // The checks look at fields that the open message alone would not fill in the same way, apart
  // from ShowChoice, where a newly pending message is the sign.
  const std::vector<Case> cases = {
      {"ShowMessage", {10110, 0, "Hi", {}},
       [](GameScriptFixture& f) { return shown_lines(f) == std::vector<std::string>{"Hi"}; }},
      {"ShowChoice", {10140, 0, "", {0}}, [](GameScriptFixture& f) { return f.state().message.is_pending(); }},
      {"InputNumber", {10150, 0, "", {3, 5}},
       [](GameScriptFixture& f) { return f.state().message.content.number_variable_id == 5; }},
      {"MessageOptions", {10120, 0, "", {1, 0, 1, 1}},
       [](GameScriptFixture& f) {
         const auto& system = f.state().system;
         return system.message_transparent == 1 && system.message_position == 0 &&
                system.message_prevent_overlap == 1 && system.message_continue_events == 1;
       }},
      {"ChangeFaceGraphic", {10130, 0, "Face", {2, 1, 0}},
       [](GameScriptFixture& f) { return f.state().system.face_name == "Face" && f.state().system.face_right; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A parallel interpreter, so that only the open message holds it.
    GameScriptFixture f(false);
    MessageRequest open;
    open.lines = {"Open"};
    open.display[MessageRequest::kStartedByMainByte] = 1;
    f.bridge.start_message(open);
    // The window closes the open message in its third frame, so the loop below covers exactly the
    // two frames before that.
    f.window.script(3, std::nullopt);
    f.push({c.command, lcf::EventCommand{10220, 0, "", {0, kAfter, kAfter, 0, 0, 9}}});
    for (std::uint64_t update = 1; update <= 2; ++update) {
      f.frame();
      // The count grows by one in each frame while the index stays 0: the command is executed
      // again every time and not merely slept over.
      EXPECT_EQ(f.interpreter.commands_executed, update);
      EXPECT_EQ(f.interpreter.stack.back().current_command, 0);
    }
    // The window closes the open message, then the command runs.
    f.frame();
    EXPECT_TRUE(c.done(f));
  }
}

TEST(MessageCommands, FaceGraphicOperandsWithManiac) {
  struct Case {
    std::string name;
    bool maniac;
    std::vector<std::int32_t> parameters;
    std::string face;
    std::int32_t index;
  };
  // Variable 5 holds 3; string variable 4 holds "Hero".
  const Case cases[] = {
      {"index mode 1 reads variable 5", true, {5, 0, 0, 0x10}, "Lit", 3},
      {"index mode 7 gives -1", true, {5, 0, 0, 0x70}, "Lit", -1},
      {"modes need Maniac", false, {5, 0, 0, 0x10, 4}, "Lit", 5},
      {"name from string variable 4", true, {2, 0, 0, 0x01, 4}, "Hero", 2},
      {"a name operand needs a fifth parameter", true, {2, 0, 0, 0x01}, "Lit", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A parallel interpreter: the end of its list leaves the face alone.
    GameScriptFixture f(false);
    f.maniac(c.maniac);
    f.bridge.set_variable(5, 3);
    f.bridge.set_string_var(4, "Hero");
    EventScript s;
    s.ChangeFaceGraphic(c.parameters, "Lit");
    f.push(s.build());
    f.frame();
    // "Lit" is the text of the command, so seeing it here means that no name operand was used.
    EXPECT_EQ(f.state().system.face_name, c.face);
    EXPECT_EQ(f.state().system.face_id, c.index);
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
