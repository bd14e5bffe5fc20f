// Sources of known PCM for the resampler and mixer tests: a cached sound
// built from float values (stored by the resampler's write rule) and the
// in-memory decoder that plays it.
#pragma once

#include <memory>
#include <vector>

#include "audio/decoder/memory_pcm_decoder.hpp"
#include "audio/resample/sample_conversion.hpp"

namespace corvalen::test {

// One value per sample, interleaved by frame; a format with no channel
// takes one value per frame.
inline std::shared_ptr<audio::CachedSound> pcm_sound(audio::AudioFormat format, const std::vector<float>& values) {
  auto sound = std::make_shared<audio::CachedSound>();
  sound->format = format;
  const std::size_t size = audio::sample_size(format.sample_type);
  sound->pcm.resize(values.size() * size);
  for (std::size_t i = 0; i < values.size(); ++i) {
    audio::write_sample({&values[i], 1}, 1, format.sample_type, {sound->pcm.data() + i * size, size});
  }
  return sound;
}

inline std::unique_ptr<audio::MemoryPcmDecoder> pcm_decoder(audio::AudioFormat format,
                                                            const std::vector<float>& values) {
  return std::make_unique<audio::MemoryPcmDecoder>(pcm_sound(format, values));
}

// n values of a ramp that never repeats a value: -1 + 2i/n.
inline std::vector<float> ramp(std::size_t n) {
  std::vector<float> values(n);
  for (std::size_t i = 0; i < n; ++i) values[i] = -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n);
  return values;
}

}  // namespace corvalen::test
