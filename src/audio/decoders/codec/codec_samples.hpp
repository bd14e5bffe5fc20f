// The conversion of decoded samples of every library type to the signed
// 16-bit samples the codec stream delivers; planar packets come out
// interleaved frame by frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/decoders/codec/codec_backend.hpp"

namespace corvalen::audio {

// One sample at `at` (codec_sample_size(type) bytes, machine byte order):
//   U8 (s - 128) x 256, U16 s - 32768, U24 min(s, 2^24 - 1) / 256 - 32768,
//   U32 s / 65536 - 32768, S8 s x 256, S16 s, S24 clamped to 24 bits then
//   shifted right by 8, S32 shifted right by 16, floats clamped to [-1, 1]
//   times 32768, at most 32767, truncated toward zero (NaN gives 0).
std::int16_t codec_sample_to_i16(CodecSampleType type, const std::byte* at);

// Appends frames x channels converted samples, interleaved. Stays within the
// vector's capacity when the caller reserved enough.
void append_codec_samples(const CodecSamples& samples, std::vector<std::int16_t>& out);

}  // namespace corvalen::audio
