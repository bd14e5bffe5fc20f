// The loop window from any tags. The bytes give the total (8), a mask of
// the tags present (1), then start, length and end (8 each, little-endian,
// missing bytes read as 0). Without a start there is no loop; with one the
// end is -1 or at least the start, and with a known total neither passes
// it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "audio/decoder/loop_window.hpp"

namespace {

namespace audio = corvalen::audio;

void require(bool condition) {
  if (!condition) std::abort();
}

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint64_t take(std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i, ++position_)
      if (position_ < size_) value |= static_cast<std::uint64_t>(data_[position_]) << (8 * i);
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes(data, size);
  const auto total = static_cast<std::int64_t>(bytes.take(8));
  const auto present = bytes.take(1);
  const std::uint64_t start = bytes.take(8);
  const auto length = static_cast<std::int64_t>(bytes.take(8));
  const std::uint64_t end = bytes.take(8);

  const audio::LoopWindow window =
      audio::loop_window(total, (present & 1) ? std::optional(start) : std::nullopt,
                         (present & 2) ? std::optional(length) : std::nullopt,
                         (present & 4) ? std::optional(end) : std::nullopt);
  if (!(present & 1)) require(window == audio::LoopWindow{});
  if (!window.has_loop) {
    require(window == audio::LoopWindow{});
    return 0;
  }
  require(window.loop_end == -1 || window.loop_end >= static_cast<std::int64_t>(window.loop_start));
  if (total > 0) {
    require(window.loop_start <= static_cast<std::uint64_t>(total));
    require(window.loop_end >= 0 && window.loop_end <= total);
  }
  return 0;
}
