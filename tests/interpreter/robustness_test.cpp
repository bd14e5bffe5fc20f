// Every command code, known or not, with hostile parameters, texts and
// indents: the interpreter keeps its invariants whatever the list holds.
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "interpreter_test_helpers.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter::testing {
namespace {

void check_invariants(const Interpreter& interpreter) {
  ASSERT_LE(interpreter.stack.size(), kMaxFrames);
  ASSERT_LE(interpreter.commands_this_update, kCommandsPerUpdate);
  for (const auto& frame : interpreter.stack) {
    ASSERT_GE(frame.current_command, 0);
    ASSERT_LE(frame.current_command, frame.size());
    ASSERT_LE(frame.subcommand_path.size(), static_cast<std::size_t>(limits::kMaxCommandIndent) + 1);
    ASSERT_LE(frame.maniac_loop_info.size(), 2 * static_cast<std::size_t>(limits::kMaxCommandIndent) + 2);
  }
}

std::vector<std::vector<std::int32_t>> parameter_sets(std::mt19937& random) {
  std::vector<std::int32_t> noise(1 + random() % 64);
  for (auto& value : noise) value = static_cast<std::int32_t>(random());
  return {{}, std::vector<std::int32_t>(32, 0), std::vector<std::int32_t>(32, -1), std::vector<std::int32_t>(32, INT_MIN),
          std::vector<std::int32_t>(32, INT_MAX), noise};
}

TEST(Robustness, EveryCodeWithHostileInput) {
  std::vector<std::int32_t> codes;
  for (const auto& row : command_table()) codes.push_back(static_cast<std::int32_t>(row.kind));
  for (const auto unknown : {0, -1, 9999, INT_MIN, INT_MAX}) codes.push_back(unknown);
  const std::string texts[] = {"", "\xff\xfe\xc3", "@call 1", "$a = 1"};
  const std::int32_t indents[] = {0, -1, INT_MAX};
  std::mt19937 random(29);
  for (const auto code : codes) {
    for (const auto& parameters : parameter_sets(random)) {
      for (std::size_t variant = 0; variant < std::size(texts); ++variant) {
        InterpreterFixture f;
        f.bridge.record_calls = false;
        f.bridge.settings.maniac = static_cast<std::int32_t>(variant % 2);
        f.bridge.window.script(2, 1);
        EventScript script;
        script.raw(code, parameters, texts[variant], indents[variant % std::size(indents)]);
        script.raw(code, parameters, texts[variant], 0);
        script.add(CommandKind::ElseBranch).add(CommandKind::EndBranch);
        f.push(script.build(), 1);
        for (int update = 0; update < 30; ++update) {
          f.update();
          f.bridge.update_window();
          ASSERT_NO_FATAL_FAILURE(check_invariants(f.interpreter)) << "code " << code << " update " << update;
        }
      }
    }
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
