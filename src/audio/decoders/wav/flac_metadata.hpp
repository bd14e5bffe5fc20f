// Our walk over the metadata blocks of a FLAC file: the stream's length
// from STREAMINFO and the loop tags of the Vorbis comment block.
#pragma once

#include <cstdint>
#include <span>

#include "audio/decoders/tags/loop_tags.hpp"

namespace corvalen::audio {

struct FlacMetadata {
  std::int64_t total = 0;  // frames; 0: unknown
  CommentLoopTags tags;
};

// Nothing for data of 7 bytes or fewer or without "fLaC". Blocks are
// clipped to the data, offsets added in 64 bits, and the walk ends after
// the block marked last.
FlacMetadata read_flac_metadata(std::span<const std::uint8_t> bytes);

}  // namespace corvalen::audio
