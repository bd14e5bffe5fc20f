// The one rule that turns a file's loop tags (start, and a length or an
// end) into the window a decoder plays, in the caller's unit (frames or
// samples). A length wins over an end; a start past the known end of the
// stream gives an empty window at the end; without length and end the loop
// runs to the end of the stream.
#pragma once

#include <cstdint>
#include <optional>

namespace corvalen::audio {

struct LoopWindow {
  std::uint64_t loop_start = 0;
  std::int64_t loop_end = -1;  // -1: the end of the stream
  bool has_loop = false;

  friend bool operator==(const LoopWindow&, const LoopWindow&) = default;
};

// total <= 0: the length of the stream is unknown.
LoopWindow loop_window(std::int64_t total, std::optional<std::uint64_t> start, std::optional<std::int64_t> length,
                       std::optional<std::uint64_t> end);

}  // namespace corvalen::audio
