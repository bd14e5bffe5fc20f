/*
 * Checks that the log keeps a bounded history, losing its oldest records first, while its sink
 * receives messages as they are logged.
 */
#include "runtime/base/game_log.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace corvalen::runtime {
namespace {

TEST(GameLog, KeepsTheLastRecordsAndForwardsKeptOnes) {
  GameLog log;
  std::vector<std::string> forwarded;
  // The view is copied into a string, so the text outlasts the call.
  log.sink = [&forwarded](lcf::LogLevel, std::string_view text) { forwarded.emplace_back(text); };
  // Two records past the bound push out 0 and 1, which leaves 2 in front.
  for (std::size_t i = 0; i < GameLog::kMaxRecords + 2; ++i) log.log(lcf::LogLevel::Info, std::to_string(i));
  ASSERT_EQ(log.records().size(), GameLog::kMaxRecords);
  EXPECT_EQ(log.records().front().text, "2");
  EXPECT_EQ(log.records().back().text, std::to_string(GameLog::kMaxRecords + 1));
  EXPECT_EQ(forwarded.size(), GameLog::kMaxRecords + 2);

  log.max_level = lcf::LogLevel::Warning;
  log.log(lcf::LogLevel::Info, "dropped");
  log.log(lcf::LogLevel::Error, "kept");
  EXPECT_EQ(log.records().back().text, "kept");
  EXPECT_EQ(log.records().back().level, lcf::LogLevel::Error);
  EXPECT_EQ(forwarded.back(), "kept");
}

}  // namespace
}  // namespace corvalen::runtime
