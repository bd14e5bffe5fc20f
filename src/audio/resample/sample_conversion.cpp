/*
 * Serves callers that know the sample type only at run time: with_sample_format turns it into a
 * compile-time constant, and each lambda instantiates read_sample or write_frame for it. Nothing
 * is kept between calls.
 */
#include "audio/resample/sample_conversion.hpp"

#include <algorithm>

namespace corvalen::audio {

float sample_to_f32(const std::uint8_t* bytes, SampleFormat type) {
  return with_sample_format(type, [bytes](auto t) { return read_sample<decltype(t)::value>(bytes); });
}

void decode_block_to_f32(std::span<const std::uint8_t> bytes, SampleFormat type, std::size_t sample_count,
                         std::vector<float>& samples) {
  const std::size_t size = sample_size(type);
  const std::size_t count = std::min(sample_count, bytes.size() / size);
  const std::size_t start = samples.size();
  // Growing once lets the loop store by index behind the samples already there. Bytes short of a
  // whole sample are dropped, so 7 bytes of S16 add 3.
  samples.resize(start + count);
  with_sample_format(type, [&](auto t) {
    for (std::size_t i = 0; i < count; ++i) samples[start + i] = read_sample<decltype(t)::value>(&bytes[i * size]);
  });
}

void write_sample(std::span<const float> values, std::uint16_t output_channels, SampleFormat type,
                  std::span<std::uint8_t> out) {
  with_sample_format(type, [&](auto t) { write_frame<decltype(t)::value>(values, output_channels, out.data()); });
}

}  // namespace corvalen::audio
