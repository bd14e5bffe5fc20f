/*
 * Filters game log records by level, forwards them, and keeps its own copy of each text.
 */
#include "runtime/base/game_log.hpp"

namespace corvalen::runtime {

void GameLog::log(lcf::LogLevel level, std::string_view text) {
  if (level > max_level) return;
  lcf::log(sink, level, text);
  if (records_.size() >= kMaxRecords) records_.pop_front();
  records_.push_back({level, std::string(text)});
}

}  // namespace corvalen::runtime
