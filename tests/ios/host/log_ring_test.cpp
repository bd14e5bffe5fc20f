/*
 * Pushes log lines into a ring and checks what each keeps: a running text, structured records,
 * counters and the last error. Warnings and errors become records, while info and debug lines show
 * up in the text alone. Both stores are bounded, and the last test wraps a shared ring in a sink
 * that also forwards each line to a C-style callback.
 */
#include "ios/host/log_ring.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvalen::ios {
namespace {

using lcf::LogLevel;

TEST(LogRingTest, RecordCodes) {
  struct Case {
    LogLevel level;
    const char* message;
    const char* code;
  };
  // The wording decides first: "not found" and "is missing" lines get missing_asset at either
  // level. Other messages take their code from the level.
  const std::vector<Case> cases = {
      {LogLevel::Warning, "Picture foo not found", "missing_asset"},
      {LogLevel::Error, "The RTP is missing", "missing_asset"},
      {LogLevel::Error, "Broken event", "runtime_error"},
      {LogLevel::Warning, "Odd value", "runtime_warning"},
  };
  for (const Case& c : cases) {
    LogRing ring;
    ring.push(c.level, c.message);
    ASSERT_EQ(ring.records.size(), 1u);
    EXPECT_EQ(ring.records[0].code, c.code);
    EXPECT_EQ(ring.records[0].kind, c.level == LogLevel::Error ? 2u : 1u);
  }
}

TEST(LogRingTest, InfoAndDebugOnlyReachTheTextLog) {
  LogRing ring;
  ring.push(LogLevel::Info, "hello");
  ring.push(LogLevel::Debug, "detail");
  EXPECT_EQ(ring.text, "[Info] hello\n[Debug] detail\n");
  EXPECT_TRUE(ring.records.empty());
  EXPECT_EQ(ring.warnings + ring.errors, 0u);
  ring.push(LogLevel::Error, "boom");
  EXPECT_EQ(ring.last_error, "boom");
  EXPECT_EQ(ring.errors, 1u);
}

TEST(LogRingTest, KeepsTheLast128Records) {
  LogRing ring;
  for (int i = 0; i < 129; ++i) ring.push(LogLevel::Warning, "w" + std::to_string(i));
  // The counter runs past the record limit: 129 pushes count as 129, while w0 has dropped out of
  // the 128 records kept.
  EXPECT_EQ(ring.warnings, 129u);
  ASSERT_EQ(ring.records.size(), 128u);
  EXPECT_EQ(ring.records.front().message, "w1");
}

TEST(LogRingTest, TextLogKeepsTheLast4000BytesOnACharacterBoundary) {
  LogRing ring;
  ring.push(LogLevel::Error, std::string(5000, 'x'));
  EXPECT_EQ(ring.text.size(), 4000u);
  EXPECT_EQ(ring.text.back(), '\n');

  LogRing multibyte;
  // "[Info] " (7 bytes) + 2 x 2500 bytes of "é" + "\n": the cut at byte 1008
  // falls inside a character.
  std::string message;
  for (int i = 0; i < 2500; ++i) message += "\xC3\xA9";
  multibyte.push(LogLevel::Info, message);
  // Byte 1008 is 1001 bytes into the message, an odd offset and so the second half of a pair. The
  // cut moves on to 1009, leaving 5008 - 1009 = 3999 bytes.
  EXPECT_EQ(multibyte.text.size(), 3999u);
  EXPECT_EQ(static_cast<std::uint8_t>(multibyte.text[0]), 0xC3);
}

struct Received {
  std::vector<std::pair<std::int32_t, std::string>> calls;
};

void receive(void* user, std::int32_t level, const char* message) {
  static_cast<Received*>(user)->calls.emplace_back(level, message);
}

TEST(LogRingTest, HostCallbackGetsMappedLevelsAndNulFreeTexts) {
  auto ring = std::make_shared<LogRing>();
  Received received;
  lcf::LogSink sink = make_host_log_sink(ring, receive, &received);
  // The callback takes a C string, which would end at the embedded NUL, so the host sees a space
  // there while the ring keeps the original byte.
  sink(LogLevel::Error, std::string_view("a\0b", 3));
  sink(LogLevel::Warning, "w");
  sink(LogLevel::Debug, "d");
  const std::vector<std::pair<std::int32_t, std::string>> expected = {{2, "a b"}, {1, "w"}, {0, "d"}};
  EXPECT_EQ(received.calls, expected);
  EXPECT_EQ(ring->last_error, std::string("a\0b", 3));
  // With a null callback the ring still records the line, which brings the warnings to two.
  make_host_log_sink(ring, nullptr, nullptr)(LogLevel::Warning, "kept");
  EXPECT_EQ(ring->warnings, 2u);
}

}  // namespace
}  // namespace corvalen::ios
