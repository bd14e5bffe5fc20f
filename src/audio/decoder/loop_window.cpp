/*
 * Clamps the loop tags to the stream when its length is known and takes them as they stand
 * otherwise.
 */
#include "audio/decoder/loop_window.hpp"

#include <algorithm>

#include "lcf/arith.hpp"

namespace corvalen::audio {

LoopWindow loop_window(std::int64_t total, std::optional<std::uint64_t> start, std::optional<std::int64_t> length,
                       std::optional<std::uint64_t> end) {
  if (!start) return {};
  const bool known_total = total > 0;
  // A start beyond the signed range stands for a negative one: no loop.
  const auto s = known_total ? static_cast<std::int64_t>(std::min(static_cast<std::uint64_t>(total), *start))
                             : static_cast<std::int64_t>(*start);
  // Reached only with an unknown total, as the minimum above otherwise keeps the start within
  // 0..total.
  if (s < 0) return {};

  LoopWindow window{static_cast<std::uint64_t>(s), known_total ? total : -1, true};
  if (length) {
    // A negative length leaves the loop running to the end of the stream; the end tag is not
    // consulted then.
    if (*length >= 0) {
      const std::int64_t e = lcf::saturating_add(s, *length);
      // With total 1000 and start 200, a length of 300 ends at 500 and one of 900 at 1000.
      window.loop_end = known_total ? std::min(e, total) : e;
    }
  } else if (end && static_cast<std::int64_t>(*end) >= 0) {
    const auto e = static_cast<std::int64_t>(*end);
    // An end before the start is raised to it, giving an empty window.
    window.loop_end = known_total ? std::clamp(e, s, total) : std::max(e, s);
  }
  if (known_total && *start >= static_cast<std::uint64_t>(total)) window.loop_end = total;
  return window;
}

}  // namespace corvalen::audio
