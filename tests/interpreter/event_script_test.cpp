// The script builder's one call per command of the table: every row has
// its call, and each call's command runs as that row on the FakeBridge.
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include "interpreter/commands/command_table.hpp"
#include "interpreter_test_helpers.hpp"

namespace corvalen::interpreter::testing {
namespace {

struct NamedCall {
  std::string_view name;
  std::function<void(EventScript&)> call;
};

#define CORVALEN_NAMED_CALL(name) NamedCall{#name, [](EventScript& script) { script.name(); }},
const NamedCall kCalls[] = {CORVALEN_TABLE_COMMANDS(CORVALEN_NAMED_CALL)};
#undef CORVALEN_NAMED_CALL

TEST(EventScriptCalls, OneCallPerTableRowRunsAsThatRow) {
  const auto table = command_table();
  ASSERT_EQ(std::size(kCalls), table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const auto& row = table[i];
    SCOPED_TRACE(row.name);
    EXPECT_EQ(kCalls[i].name, row.name);

    EventScript script;
    kCalls[i].call(script);
    ASSERT_EQ(script.commands().size(), 1u);
    EXPECT_EQ(script.commands()[0].code, static_cast<std::int32_t>(row.kind));

    InterpreterFixture f;
    f.push(script.build(), 1);
    f.update();
    ASSERT_GE(f.interpreter.recent_commands.size(), 1u);
    EXPECT_EQ(f.interpreter.recent_commands[0].name, row.name);
    EXPECT_EQ(f.interpreter.recent_commands[0].code, static_cast<std::int32_t>(row.kind));
  }
}

}  // namespace
}  // namespace corvalen::interpreter::testing
