// MPEG audio through libmpg123: gapless when asked, the length counted by a
// scan of the whole file, 16-bit output, a new format read as a reset.
#pragma once

#include "audio/decoders/codec/codec_backend.hpp"

namespace corvalen::audio {

const CodecLibrary& mpg123_library();

}  // namespace corvalen::audio
