#include <gtest/gtest.h>

#include "interpreter/interpreter_test_helpers.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter::testing {
namespace {

lcf::EventCommand call_command(std::vector<std::int32_t> parameters, std::string text = "hi") {
  return {static_cast<std::int32_t>(CommandKind::Maniac_CallCommand), 2, std::move(text), std::move(parameters)};
}

TEST(FetchCommand, OtherCommandsAndManiacOffAreCopied) {
  InterpreterFixture f;
  const auto call = call_command({0, 10110, 5, 3});
  EXPECT_EQ(f.interpreter.fetch_command(f.bridge, call), call);
}

TEST(FetchCommand, Mode0BuildsParametersFromARunOfVariables) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  for (std::int32_t id = 5; id <= 7; ++id) f.bridge.variables.set(id, id * 10);
  const auto built = f.interpreter.fetch_command(f.bridge, call_command({0, 10110, 5, 3}));
  EXPECT_EQ(built, (lcf::EventCommand{10110, 2, "hi", {50, 60, 70}}));
}

TEST(FetchCommand, Mode3ReadsPackedOperands) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.bridge.variables.set(9, 42);
  const auto built =
      f.interpreter.fetch_command(f.bridge, call_command({0x30, 10, 7, 3, 0, 1, 9, 0x0010}));
  // Entry 0: value p5 = 1, type field 0 of p7 (0) -> 1; entry 1: p6 = 9,
  // field 1 of p7 (1, a variable) -> 42; entry 2: p7 itself, field 2 -> 0x10.
  EXPECT_EQ(built.parameters, (std::vector<std::int32_t>{1, 42, 0x10}));
}

TEST(FetchCommand, CountsFromVariablesAreCapped) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.bridge.variables.set(1, INT32_MAX);
  // Count operand type 1 (field 2): variable 1 holds 2^31 - 1.
  const auto built = f.interpreter.fetch_command(f.bridge, call_command({0x100, 10, 5, 1}));
  EXPECT_EQ(built.parameters.size(), static_cast<std::size_t>(limits::kMaxBuiltCommandParameters));
  // Building them is range work: 1,023 commands more than the call itself.
  EXPECT_EQ(f.interpreter.range_work_this_update, 1023);
}

TEST(FetchCommand, ACapLimitsWhatIsBuiltAndRead) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.bridge.variables.set(3, 7);
  f.bridge.variables.set(7, 70);
  // Mode 1: the parameters are the 65,536 variables from variable 3's value on.
  const auto call = call_command({0x10, 12110, 3, 65536});
  EXPECT_EQ(f.interpreter.fetch_command(f.bridge, call, 1), (lcf::EventCommand{12110, 2, "hi", {70}}));
  EXPECT_EQ(f.bridge.call_count("variable"), 2u);
  EXPECT_EQ(f.interpreter.fetch_command(f.bridge, call_command({0x10, 12110, 3, 5}), 0).parameters.size(), 0u);
  EXPECT_EQ(f.interpreter.range_work_this_update, 0);
  // Any other command is copied with the first parameters only.
  const lcf::EventCommand other{10110, 1, "text", {1, 2, 3}};
  EXPECT_EQ(f.interpreter.fetch_command(f.bridge, other, 2), (lcf::EventCommand{10110, 1, "text", {1, 2}}));
  EXPECT_EQ(f.interpreter.fetch_command(f.bridge, other, 5), other);
}

TEST(FetchCommand, AnUnsupportedModeWarnsAndKeepsTheCall) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  const auto built = f.interpreter.fetch_command(f.bridge, call_command({0x20, 10}));
  EXPECT_EQ(built, call_command({0x20, 10, 0, 0, 0, 0}));
  ASSERT_EQ(f.bridge.warnings().size(), 1u);
  EXPECT_EQ(f.bridge.warnings()[0], "[interp] Call Command: Unsupported Processing Mode: 2; recent(16): []");
  // A search's look at the call is silent: a label loop passes it
  // thousands of times a frame.
  EXPECT_EQ(f.interpreter.fetch_command(f.bridge, call_command({0x20, 10}), 1), call_command({0x20}));
  EXPECT_EQ(f.bridge.warnings().size(), 1u);
}

TEST(FetchCommand, Mode4TakesItsParametersFromTheExpressionList) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.push(EventScript().Wait({1}).build(), 8);
  const auto expression_call = call_command({0x40, 10110, 0, 0, 0, 7, 7});
  // Opcode 7 names no operation: one expression of value 0, then the 0
  // byte after it ends the list. Nothing is left unsupported.
  EXPECT_EQ(f.interpreter.fetch_command(f.bridge, expression_call), (lcf::EventCommand{10110, 2, "hi", {0}}));
  EXPECT_EQ(f.bridge.call_count("key_patch_setting"), 1u);
  EXPECT_TRUE(f.bridge.warnings().empty());
  EXPECT_TRUE(f.interpreter.unsupported_command_counts.empty());
}

TEST(ReadOperand, ModesAndTheManiacGate) {
  InterpreterFixture f;
  f.bridge.variables.set(3, 4);
  f.bridge.variables.set(4, 99);
  f.bridge.switches.set(4, true);
  EXPECT_EQ(f.interpreter.read_operand(f.bridge, 0, 3), 3);
  EXPECT_EQ(f.interpreter.read_operand(f.bridge, 1, 3), 4);
  EXPECT_EQ(f.interpreter.read_operand(f.bridge, 2, 3), -1);
  f.bridge.settings.maniac = 1;
  EXPECT_EQ(f.interpreter.read_operand(f.bridge, 2, 3), 99);
  EXPECT_EQ(f.interpreter.read_operand(f.bridge, 3, 4), 1);
  EXPECT_EQ(f.interpreter.read_operand(f.bridge, 4, 3), 1);
  EXPECT_EQ(f.interpreter.read_operand(f.bridge, 5, 3), -1);
  EXPECT_EQ(f.interpreter.read_packed_operand(f.bridge, 0x10, 1, 3), 4);
  EXPECT_EQ(f.interpreter.read_packed_operand(f.bridge, 0x10, 9, 3), 4);  // field 9 shifts by 36 mod 32
}

}  // namespace
}  // namespace corvalen::interpreter::testing
