// Ogg Vorbis through libvorbisfile: the whole file is one track, decoded
// as float samples; a hole in the data skips a packet and the start of a
// new chained link reads as a reset.
#pragma once

#include "audio/decoders/codec/codec_backend.hpp"

namespace corvalen::audio {

const CodecLibrary& vorbisfile_library();

}  // namespace corvalen::audio
