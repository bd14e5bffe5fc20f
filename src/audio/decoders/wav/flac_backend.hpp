// FLAC through libFLAC: a frame is a packet; lost sync, a bad header and a
// CRC mismatch skip the frame; every depth comes out as its top 16 bits.
// A stream whose STREAMINFO does not state its length is counted once at
// open by decoding it through.
#pragma once

#include "audio/decoders/codec/codec_backend.hpp"

namespace corvalen::audio {

const CodecLibrary& flac_library();

}  // namespace corvalen::audio
