// The ring of the last 64 commands an interpreter ran, shown in its log
// messages. Recording allocates nothing: names are the command table's
// own texts, and an unknown code's name is made only when shown.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace corvalen::interpreter {

struct RecentCommand {
  // The table name; empty for a code not in the table.
  std::string_view name;
  std::int32_t event_id = 0;
  std::int32_t map_id = 0;
  // Never negative.
  std::int32_t index = 0;
  std::int32_t code = 0;
  std::uint16_t depth = 0;
  bool is_battle = false;

  // The table name, or "Unknown(code)".
  std::string display_name() const;
};

class RecentCommandRing {
 public:
  static constexpr std::size_t kCapacity = 64;

  // Drops the oldest entry when full.
  void push(const RecentCommand& entry);

  std::size_t size() const { return size_; }
  // 0 is the oldest.
  const RecentCommand& operator[](std::size_t i) const { return entries_[(start_ + i) % kCapacity]; }

  // The last `count` entries (all when fewer), oldest first, each as
  // "e{event}@{index}[d{depth}]:{name}({code})", joined by ", " inside
  // square brackets.
  std::string format(std::size_t count) const;

 private:
  std::array<RecentCommand, kCapacity> entries_{};
  std::size_t start_ = 0;
  std::size_t size_ = 0;
};

}  // namespace corvalen::interpreter
