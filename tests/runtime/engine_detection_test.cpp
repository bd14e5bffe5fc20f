/*
 * Checks which trigger values of common events and which command codes on troop pages make a
 * database count as using Maniac.
 */
#include "runtime/engine_detection.hpp"

#include <gtest/gtest.h>

namespace corvalen::runtime {
namespace {

TEST(EngineDetection, ManiacCommandsMarkTheDatabase) {
  lcf::Database database;
  EXPECT_FALSE(database_uses_maniac(database));
  database.commonevents.push_back({});
  database.commonevents.back().trigger = 7;
  EXPECT_TRUE(database_uses_maniac(database));
  // 5 does not count, so only the troop command decides from here.
  database.commonevents.back().trigger = 5;
  lcf::EventCommand maniac_command;
  maniac_command.code = 3099;
  database.troops.emplace_back().pages.emplace_back().event_commands.push_back(maniac_command);
  EXPECT_TRUE(database_uses_maniac(database));
  // One past 3099, and no longer counted.
  maniac_command.code = 3100;
  database.troops.back().pages.back().event_commands = {maniac_command};
  EXPECT_FALSE(database_uses_maniac(database));
}

}  // namespace
}  // namespace corvalen::runtime
