/*
 * Checks the packed list of event commands, which keeps texts and parameters in shared blocks and
 * hands out views instead of stored EventCommand objects. Commands enter by push_back, from a
 * range, or by filling the open end of the blocks and then closing a command. However they enter,
 * reading back must give the same values.
 */
#include "lcf/map/event_command_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "lcf/map/event_command.hpp"

namespace corvalen::lcf {
namespace {

// Copies the viewed parameters into a vector, which can be compared with == and printed on
// failure.
std::vector<std::int32_t> values_of(EventCommandView command) {
  return {command.parameters.begin(), command.parameters.end()};
}

TEST(EventCommandList, CommandsReadBackAsBuilt) {
  std::vector<std::int32_t> long_list(1000);
  std::iota(long_list.begin(), long_list.end(), -500);
  // 16777214 is 2^24 - 2 and 255 is 2^8 - 1; the next two entries each go one above one of these.
  // Small commands follow, so a wide head must not disturb its neighbours.
  const std::vector<EventCommand> commands = {
      {10110, 0, "", {}},
      {12010, 1, "", {0, 5, 0, 0, 1, 0, 7}},
      {10110, 2, std::string(100, 'x'), {}},
      {11330, 0, "route", long_list},
      {-1, -3, "\u52c7", {-2147483647 - 1, 2147483647}},
      // Around the largest code and indent a head packs, among packed ones.
      {16777214, 255, "", {1}},
      {16777215, 0, "wide code", {}},
      {10, 256, "", {}},
      {20, 3, "", {}},
      {2147483647, -2147483647 - 1, "", {2}},
      {0, 0, "", {}},
  };
  EventCommandList list;
  for (const EventCommand& command : commands) list.push_back(command);

  ASSERT_EQ(list.size(), commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    SCOPED_TRACE(i);
    const EventCommandView read = list[i];
    EXPECT_EQ(read.code, commands[i].code);
    EXPECT_EQ(read.indent, commands[i].indent);
    EXPECT_EQ(read.string, commands[i].string);
    EXPECT_EQ(values_of(read), std::vector<std::int32_t>(commands[i].parameters.begin(), commands[i].parameters.end()));
  }
  EXPECT_EQ(list.front(), commands.front());
  EXPECT_EQ(list.back(), commands.back());
  EXPECT_TRUE(std::ranges::equal(list, commands, [](EventCommandView a, EventCommandView b) { return a == b; }));
  // However a list is built, the same commands make an equal list.
  EXPECT_EQ(list, EventCommandList(commands));
  EXPECT_NE(list, EventCommandList(std::span(commands).first(commands.size() - 1)));
  std::vector<EventCommand> other_indent = commands;
  // Entry 4 has indent -3, so the lists now differ in a single number of one command.
  other_indent[4].indent = -4;
  EXPECT_NE(list, EventCommandList(other_indent));
  EXPECT_TRUE(EventCommandList{}.empty());
}

TEST(EventCommandList, CommandsAppendedFromTheListItself) {
  // Each append may move the blocks the appended view points into.
  EventCommandList list = {EventCommand{10, 1, "text of the first command", {1, 2, 3}}};
  // The list holds i + 1 commands at step i, so this appends its current last one.
  for (int i = 0; i < 200; ++i) list.push_back(list[static_cast<std::size_t>(i)]);
  ASSERT_EQ(list.size(), 201u);
  for (const EventCommandView command : list) {
    EXPECT_EQ(command.string, "text of the first command");
    EXPECT_EQ(values_of(command), (std::vector<std::int32_t>{1, 2, 3}));
  }
}

TEST(EventCommandList, InPlaceBuildingKeepsOnlyClosedCommands) {
  EventCommandList list;
  list.text_block() += "kept";
  list.parameter_block().push_back(4);
  list.close_command(10, 1);
  list.text_block() += "dropped";
  list.parameter_block().insert(list.parameter_block().end(), {5, 6});
  // Cuts both blocks back to the last closed command. Without it, "dropped", 5 and 6 would become
  // part of command 11, which here closes with nothing in it.
  list.drop_open();
  list.close_command(11, 0);
  EXPECT_EQ(list, (EventCommandList{EventCommand{10, 1, "kept", {4}}, EventCommand{11, 0, "", {}}}));
}

}  // namespace
}  // namespace corvalen::lcf
