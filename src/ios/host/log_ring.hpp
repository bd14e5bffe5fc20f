// Where a runtime's log goes: a ring of the last 4,000 bytes of text and the
// last 128 warning and error records, shared by the runtime and the game's
// log sink, and the host's log callback called for every record.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "ios/poisonable_mutex.hpp"
#include "lcf/log_sink.hpp"

namespace corvalen::ios {

extern "C" {
// (user pointer, host level: 2 error, 1 warning, 0 information, message).
using HostLogCallback = void (*)(void* user, std::int32_t level, const char* message);
}

struct LogRecord {
  std::string code;  // "missing_asset", "runtime_error" or "runtime_warning"
  std::string message;
  std::uint32_t kind = 0;  // 1 warning, 2 error
};

struct LogRing {
  static constexpr std::size_t kTextLimit = 4000;
  static constexpr std::size_t kRecordLimit = 128;

  // Callers hold `mutex`.
  void push(lcf::LogLevel level, std::string_view message);

  PoisonableMutex mutex;
  std::string last_error;
  std::string text;
  std::deque<LogRecord> records;
  std::uint64_t warnings = 0;
  std::uint64_t errors = 0;
};

// The host callback with the message made NUL-free; nothing without one.
void call_host_log(HostLogCallback callback, void* user, std::int32_t level, std::string_view message);

// The host level of an engine level.
std::int32_t host_log_level(lcf::LogLevel level);

// Pushes into the ring (unless its mutex is poisoned), then calls the host.
void log_to_host(LogRing& ring, HostLogCallback callback, void* user, lcf::LogLevel level,
                 std::string_view message);

// The game's log sink in a started runtime.
lcf::LogSink make_host_log_sink(std::shared_ptr<LogRing> ring, HostLogCallback callback, void* user);

}  // namespace corvalen::ios
