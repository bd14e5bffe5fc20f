// WAV files the WAV file reader does not take (IMA and MS ADPCM, A-law,
// mu-law, extensible) through libsndfile, read as 32-bit integers.
#pragma once

#include "audio/decoders/codec/codec_backend.hpp"

namespace corvalen::audio {

const CodecLibrary& sndfile_library();

}  // namespace corvalen::audio
