#pragma once
// Where the engine's log records go. The library never prints: code that
// skips bad data says what it skipped through a sink, the game state holds
// one, and the host runtime replaces it with its own.
#include <cstdint>
#include <functional>
#include <string_view>

namespace corvalen::lcf {

enum class LogLevel : std::uint8_t { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// An owned, replaceable callable taking a level and a message text. An empty
// sink drops every record.
using LogSink = std::function<void(LogLevel level, std::string_view text)>;

inline void log(const LogSink& sink, LogLevel level, std::string_view text) {
  if (sink) sink(level, text);
}

}  // namespace corvalen::lcf
