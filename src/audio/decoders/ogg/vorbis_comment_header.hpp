// The loop tags of an Ogg Vorbis file, kept in its comment header.
#pragma once

#include <cstdint>
#include <span>

#include "audio/decoders/tags/loop_tags.hpp"

namespace corvalen::audio {

// The tags of the first packet among the first three of the file's first
// logical stream that is longer than 7 bytes and begins with 3 and
// "vorbis"; all absent without one.
CommentLoopTags read_vorbis_comment_header(std::span<const std::uint8_t> file);

}  // namespace corvalen::audio
