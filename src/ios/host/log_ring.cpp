/*
 * Keeps recent log text and records within fixed limits and passes each message on to the host's
 * callback. log_to_host() serves both direct calls and the sink: it pushes under the ring's mutex,
 * releases it, then calls the host. push() takes no lock itself, so its caller must hold the
 * mutex.
 */
#include "ios/host/log_ring.hpp"

#include <array>
#include <utility>

#include "ios/c_string.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::ios {
namespace {

constexpr std::array<std::string_view, 4> kLevelWords = {"Error", "Warning", "Info", "Debug"};

std::string record_code(std::string_view message, bool error) {
  const std::string lower = lcf::ascii_lower(message);
  // Tested before the level, so an error that mentions "not found" is still a missing asset.
  if (lower.find("rtp") != std::string::npos || lower.find("not found") != std::string::npos) return "missing_asset";
  return error ? "runtime_error" : "runtime_warning";
}

std::uint64_t saturating_increment(std::uint64_t value) { return value == UINT64_MAX ? value : value + 1; }

}  // namespace

void LogRing::push(lcf::LogLevel level, std::string_view message) {
  // A level past the table gets the last word, Debug.
  const auto word_index = std::min<std::size_t>(static_cast<std::size_t>(level), kLevelWords.size() - 1);
  const bool error = level == lcf::LogLevel::Error;
  const bool warning = level == lcf::LogLevel::Warning;
  if (warning) warnings = saturating_increment(warnings);
  if (error) {
    errors = saturating_increment(errors);
    last_error = message;
  }
  text += "[";
  text += kLevelWords[word_index];
  text += "] ";
  text += message;
  text += '\n';
  if (text.size() > kTextLimit) {
    // The cut moves on past UTF-8 continuation bytes, so the kept text does not begin inside a
    // character.
    std::size_t cut = text.size() - kTextLimit;
    while (cut < text.size() && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80) ++cut;
    text.erase(0, cut);
  }
  if (!error && !warning) return;
  if (records.size() >= kRecordLimit) records.pop_front();
  records.push_back(LogRecord{record_code(message, error), std::string(message), error ? 2u : 1u});
}

void call_host_log(HostLogCallback callback, void* user, std::int32_t level, std::string_view message) {
  if (callback == nullptr) return;
  // A string_view need not end in a null byte, which the callback's C string must.
  const std::string copy = to_c_string(message);
  callback(user, level, copy.c_str());
}

std::int32_t host_log_level(lcf::LogLevel level) {
  switch (level) {
    case lcf::LogLevel::Error:
      return 2;
    case lcf::LogLevel::Warning:
      return 1;
    default:
      return 0;
  }
}

void log_to_host(LogRing& ring, HostLogCallback callback, void* user, lcf::LogLevel level,
                 std::string_view message) {
  {
    // Released before the callback, so a host that reads the log from inside it does not block on
    // this lock.
    auto guard = ring.mutex.lock();
    if (!ring.mutex.poisoned()) ring.push(level, message);
  }
  call_host_log(callback, user, host_log_level(level), message);
}

lcf::LogSink make_host_log_sink(std::shared_ptr<LogRing> ring, HostLogCallback callback, void* user) {
  // callback and user are plain copies and must stay valid as long as the sink.
  return [ring = std::move(ring), callback, user](lcf::LogLevel level, std::string_view message) {
    log_to_host(*ring, callback, user, level, message);
  };
}

}  // namespace corvalen::ios
