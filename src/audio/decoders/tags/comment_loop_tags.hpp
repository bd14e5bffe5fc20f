// The loop tags of a Vorbis comment list, the tag block of Ogg Vorbis, Ogg
// Opus and FLAC files alike.
#pragma once

#include <cstdint>
#include <span>

#include "audio/decoders/tags/loop_tags.hpp"

namespace corvalen::audio {

// `data` is the comment list without its packet or block header: vendor
// length (u32 LE) and vendor, comment count (u32 LE), then each comment as
// a u32 LE length and "NAME=value". Comments are read while their length
// field fits, at most the count, each clipped to the data; one that is not
// UTF-8 or has no "=" is skipped. Nothing is found in data shorter than the
// vendor string and the two counts.
CommentLoopTags read_comment_loop_tags(std::span<const std::uint8_t> data);

}  // namespace corvalen::audio
