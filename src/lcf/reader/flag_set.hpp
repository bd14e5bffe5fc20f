// A counted sequence of flags packed 8 to a byte: flag i in bit (i mod 8)
// of byte (i div 8). The storage holds exactly ceil(count / 8) bytes and
// bits beyond the count are 0, so two sets with the same flags compare
// equal byte for byte.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace corvalen::lcf {

class FlagSet {
 public:
  FlagSet() = default;
  // `count` flags, all clear.
  explicit FlagSet(std::size_t count) : count_(count), bits_((count + 7) / 8, 0) {}
  // One flag per byte of `flags`, set where the byte is not 0.
  explicit FlagSet(std::span<const std::uint8_t> flags) : count_(flags.size()), bits_((flags.size() + 7) / 8, 0) {
    for (std::size_t byte = 0; byte < bits_.size(); ++byte) {
      const std::size_t end = std::min(flags.size(), byte * 8 + 8);
      unsigned packed = 0;
      for (std::size_t i = byte * 8; i < end; ++i) packed |= (flags[i] != 0 ? 1u : 0u) << (i % 8);
      bits_[byte] = static_cast<std::uint8_t>(packed);
    }
  }

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

  // False beyond the count.
  bool get(std::size_t index) const {
    return index < count_ && (bits_[index / 8] >> (index % 8)) & 1;
  }
  // Ignored beyond the count.
  void set(std::size_t index, bool value) {
    if (index >= count_) return;
    const auto bit = static_cast<std::uint8_t>(1u << (index % 8));
    if (value) {
      bits_[index / 8] |= bit;
    } else {
      bits_[index / 8] &= static_cast<std::uint8_t>(~bit);
    }
  }
  void push_back(bool value) {
    if (count_ % 8 == 0) bits_.push_back(0);
    ++count_;
    set(count_ - 1, value);
  }

  std::span<const std::uint8_t> packed() const { return bits_; }

  friend bool operator==(const FlagSet&, const FlagSet&) = default;

 private:
  std::size_t count_ = 0;
  std::vector<std::uint8_t> bits_;
};

}  // namespace corvalen::lcf
