// Loop points kept as Vorbis comments ("LOOPSTART=1000"), the tag form of
// Ogg Vorbis, Ogg Opus and FLAC files. Keys match in any ASCII case, with
// or without an underscore ("LOOP_START"); values are read by
// parse_loop_number. Reading never fails: bad data end the walk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "audio/decoder/loop_window.hpp"

namespace corvalen::audio {

// Each present only when a comment with a value that parses was found;
// the first such comment of each key counts.
struct CommentLoopTags {
  std::optional<std::int64_t> start;
  std::optional<std::int64_t> length;
  std::optional<std::int64_t> end;

  friend bool operator==(const CommentLoopTags&, const CommentLoopTags&) = default;
};

// A comment list without its packet header: vendor string, comment count,
// then length-prefixed "KEY=value" texts. Comments are read while their
// length field fits, at most the count; a comment that is not UTF-8 or
// holds no "=" is skipped.
CommentLoopTags read_comment_loop_tags(std::span<const std::uint8_t> data);

// The tags of the Vorbis comment header (a packet of 3 and "vorbis") among
// the first three packets of an Ogg file; all absent without one.
CommentLoopTags read_vorbis_comment_header(std::span<const std::uint8_t> file);

// The play window of the tags for a stream of `total` frames (0 or less:
// unknown). A negative start gives no loop; so does a negative end.
LoopWindow comment_loop_window(std::int64_t total, const CommentLoopTags& tags);

}  // namespace corvalen::audio
