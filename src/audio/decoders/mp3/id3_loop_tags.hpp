// Loop points from an ID3v2 tag at the start of a file: user-defined text
// frames (TXXX) named as the loop tags, in any of the four text encodings.
#pragma once

#include <cstdint>
#include <span>

#include "audio/decoder/loop_window.hpp"
#include "audio/decoders/tags/loop_tags.hpp"

namespace corvalen::audio {

// The loop tags of the tag's TXXX frames. The walk stays inside the tag
// (its size clipped to the data; offsets in 64 bits) and stops at padding,
// an empty frame or a frame that runs past the tag.
CommentLoopTags read_id3_tags(std::span<const std::uint8_t> data);

// The loop window of those tags over `total` frames (0: unknown); none
// without a tag or a start.
LoopWindow read_id3_loop_tags(std::span<const std::uint8_t> data, std::int64_t total);

}  // namespace corvalen::audio
