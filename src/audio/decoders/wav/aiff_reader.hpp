// Our reader of AIFF and AIFC files (uncompressed, big- or little-endian
// samples of 1 to 32 bits), with the sustain loop of the instrument chunk
// and its markers.
#pragma once

#include <cstdint>
#include <span>

#include "audio/decoder/audio_error.hpp"
#include "audio/decoders/wav/pcm_track.hpp"

namespace corvalen::audio {

// The sample rate stored as an 80-bit extended float (10 bytes), rounded
// half away from zero and saturated to 0..4294967295: an infinite rate
// (exponent 32767) gives the largest value, NaN and negative rates 0.
std::uint32_t aiff_sample_rate(std::span<const std::uint8_t, 10> stored);

// Every sample the file holds (limited by the frame count of its COMM
// chunk), converted to 16 bits. Errors are Decode errors: "invalid AIFF
// header", "unsupported FORM container", "unsupported AIFC compression: X",
// "AIFF missing SSND chunk", "AIFF invalid COMM chunk", "AIFF unsupported
// bit depth: N".
AudioResult<PcmTrack> read_aiff(std::span<const std::uint8_t> bytes);

}  // namespace corvalen::audio
