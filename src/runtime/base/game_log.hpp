// The log of game code: the interpreter and the game state log here. It
// keeps the last records in a ring (the engine-state report reads their
// warnings and errors) and hands every kept record to a forwarding sink,
// which the host layer sets to its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "lcf/log_sink.hpp"

namespace corvalen::runtime {

struct GameLogRecord {
  lcf::LogLevel level = lcf::LogLevel::Error;
  std::string text;
};

class GameLog {
 public:
  static constexpr std::size_t kMaxRecords = 4096;

  // Drops the record when `level` is above the highest kept level;
  // otherwise hands it to the forwarding sink and appends it to the ring,
  // dropping the oldest record first when the ring is full.
  void log(lcf::LogLevel level, std::string_view text);

  const std::deque<GameLogRecord>& records() const { return records_; }

  lcf::LogLevel max_level = lcf::LogLevel::Debug;
  lcf::LogSink sink;

 private:
  std::deque<GameLogRecord> records_;
};

}  // namespace corvalen::runtime
