// Every slot that writes into a buffer the host lends, at the capacities
// around the answer's length, each in a heap buffer of exactly that size
// so that a write past its end is caught.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ios/plugin/android_plugin.hpp"
#include "ios/save_description.hpp"
#include "ios/session/session_fixture.hpp"

namespace corvalen::ios::test {
namespace {

constexpr char kUntouched = '\x7F';
constexpr std::size_t kRoomy = 1u << 20;

using Write = std::function<std::int32_t(char* buffer, std::size_t capacity)>;

struct CapacityCase {
  const char* name;
  Write write;
  // Too small a buffer gets a cut text ending in NUL instead of -2 and
  // nothing.
  bool cuts = false;
  // Too small a buffer gets -2 with an empty text (a NUL first) instead of
  // nothing.
  bool empties = false;
};

// The answer given a roomy buffer; empty when nothing was written.
std::string full_answer(const Write& write) {
  std::vector<char> buffer(kRoomy, kUntouched);
  (void)write(buffer.data(), buffer.size());
  if (buffer[0] == kUntouched) return {};
  return std::string(buffer.data(), ::strnlen(buffer.data(), buffer.size()));
}

void check_capacities(const CapacityCase& c) {
  const std::string answer = full_answer(c.write);
  const std::size_t length = answer.size();
  std::set<std::size_t> capacities = {0, 1, length + 1};
  if (length > 0) capacities.insert({length - 1, length});
  for (const std::size_t capacity : capacities) {
    auto buffer = std::make_unique<char[]>(capacity);
    std::fill_n(buffer.get(), capacity, kUntouched);
    const std::int32_t result = c.write(buffer.get(), capacity);
    const std::string_view written(buffer.get(), capacity);
    if (answer.empty() || capacity == 0) continue;  // only the bounds are checked
    SCOPED_TRACE(std::string(c.name) + " capacity " + std::to_string(capacity));
    if (capacity > length) {
      EXPECT_EQ(std::string(buffer.get()), answer);
    } else if (c.cuts) {
      const std::string cut(buffer.get());
      EXPECT_LT(cut.size(), capacity);
      EXPECT_EQ(answer.substr(0, cut.size()), cut);
    } else {
      EXPECT_EQ(result, -2);
      const std::size_t first_untouched = c.empties ? 1 : 0;
      if (c.empties) {
        EXPECT_EQ(written[0], '\0');
      }
      EXPECT_EQ(written.find_first_not_of(kUntouched, first_untouched), std::string_view::npos);
    }
  }
}

class SessionCapacityTest : public SessionTest {};

TEST_F(SessionCapacityTest, EveryTextSlotStaysWithinItsBuffer) {
  SessionPtr session = demo_session();
  ASSERT_EQ(start_session(session.get()), 0);
  for (int i = 0; i < 30; ++i) (void)tick_session(session.get(), 1.0 / 60);
  PluginSession* s = session.get();
  const PluginDescriptor& d = plugin_descriptor();
  const std::string game = demo;
  const CapacityCase cases[] = {
      {"probe", [&](char* b, std::size_t n) { return d.probe_game(game.c_str(), nullptr, b, n); }},
      {"save description",
       [&](char* b, std::size_t n) { return d.describe_save(nullptr, 0, nullptr, b, n); }},
      {"visible text source",
       [&](char* b, std::size_t n) { return d.get_visible_text(s, nullptr, b, n, nullptr, 0); }, true},
      {"visible text", [&](char* b, std::size_t n) { return d.get_visible_text(s, nullptr, nullptr, 0, b, n); },
       true},
      {"engine state", [&](char* b, std::size_t n) { return d.copy_session_engine_state(s, b, n); }},
      {"text layout", [&](char* b, std::size_t n) { return copy_text_layout(s, nullptr, b, n); }, false, true},
  };
  for (const CapacityCase& c : cases) check_capacities(c);
}

TEST_F(SessionCapacityTest, FrameCopyNeedsTheWholeFrame) {
  SessionPtr session = demo_session();
  ASSERT_EQ(start_session(session.get()), 0);
  const std::size_t length = 320u * 240u * 4u;
  for (const std::size_t capacity : {std::size_t{0}, std::size_t{1}, length - 1, length, length + 1}) {
    SCOPED_TRACE(capacity);
    auto buffer = std::make_unique<std::uint8_t[]>(capacity);
    std::fill_n(buffer.get(), capacity, std::uint8_t{0x7F});
    std::int32_t width = 0;
    std::int32_t height = 0;
    const std::int32_t result = copy_session_frame(session.get(), buffer.get(), capacity, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    if (capacity < length) {
      EXPECT_EQ(result, -2);
      EXPECT_TRUE(std::all_of(buffer.get(), buffer.get() + capacity, [](std::uint8_t b) { return b == 0x7F; }));
    } else {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(buffer[3], 255);  // opaque
    }
  }
}

}  // namespace
}  // namespace corvalen::ios::test
