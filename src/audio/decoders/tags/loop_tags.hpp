// Loop tags as every sampled format stores them: named text values
// ("LOOPSTART", "LOOPLENGTH", "LOOPEND" and their underscored forms) in ID3
// frames or Vorbis comments. One rule reads the names and the numbers, and
// one turns the tags found into the decoder's loop window.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "audio/decoder/loop_window.hpp"

namespace corvalen::audio {

// The loop tags of a file; each present only when a tag was found whose
// value parses.
struct CommentLoopTags {
  std::optional<std::int64_t> start;
  std::optional<std::int64_t> length;
  std::optional<std::int64_t> end;

  friend bool operator==(const CommentLoopTags&, const CommentLoopTags&) = default;
};

// Leading Unicode white space skipped, an optional sign, then the run of
// ASCII digits as a signed 64-bit decimal; anything after the digits is
// ignored ("120 frames" reads 120). No digit, or a value outside the 64-bit
// range: none.
std::optional<std::int64_t> parse_loop_number(std::string_view text);

// Takes one named value: the name is trimmed of white space and matched in
// any ASCII case, the value trimmed and parsed. For each of the three tags
// the first value that parses wins; later ones change nothing.
void add_loop_tag(CommentLoopTags& tags, std::string_view name, std::string_view value);

// The window the tags give over a stream of `total` frames (0 or less:
// unknown). A negative start is no loop; a negative end is ignored.
LoopWindow loop_window_for_tags(std::int64_t total, const CommentLoopTags& tags);

}  // namespace corvalen::audio
