// Conversion between stored PCM samples and floats in [-1, 1]. Reading is
// the one rule the mixer and the resampler share; writing is what the
// resampler delivers in its target format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "audio/audio_format.hpp"

namespace corvalen::audio {

// One stored sample (little-endian, at least sample_size(type) bytes) as
// a float: S8/U8 by 1/128, S16/U16 by 1/32768, S32/U32 by 2^-31 in double
// precision, F32 as stored. The unsigned types are offset by -1.
float sample_to_f32(const std::uint8_t* bytes, SampleFormat type);

// Appends min(sample_count, bytes.size() / sample_size(type)) converted
// samples to `samples`. Appending stays within the vector's capacity when
// the caller reserved it, so the audio thread does not allocate.
void decode_block_to_f32(std::span<const std::uint8_t> bytes, SampleFormat type, std::size_t sample_count,
                         std::vector<float>& samples);

// Writes one frame of `output_channels` samples of `type` at the start of
// `out` (which holds at least that frame) from `values`: one value goes to
// every channel, a mono output folds the first two values, further output
// channels take the values in order and are silent past them. Every type
// but F32 is clamped to [-1, 1] first; conversions to integers saturate
// and read NaN as 0.
void write_sample(std::span<const float> values, std::uint16_t output_channels, SampleFormat type,
                  std::span<std::uint8_t> out);

}  // namespace corvalen::audio
