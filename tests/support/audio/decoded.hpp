// Reading decoders in tests, and comparing lossy decodes with their source.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/decoder/decoder.hpp"
#include "audio/mixer/mixer.hpp"
#include "support/audio/wav.hpp"

namespace corvalen::test {

// Every S16 sample fill delivers until the stream finishes (at most
// `max_frames`), in blocks of `block_frames`.
std::vector<std::int16_t> fill_to_end(audio::Decoder& decoder, std::size_t block_frames = 1024,
                                      std::size_t max_frames = 10'000'000);

// `frames` frames of the looping read (S16), as a sound in the decoder's
// format.
WavSound looping_read(audio::Decoder& decoder, std::size_t frames);

// `frames` frames of the mixer's render in its blocks, converted to S16 as
// the host receives them.
WavSound render_mixer(audio::Mixer& mixer, std::size_t frames);

// What the mixer's renders of `seconds` of audio allocated and freed
// (the audio thread must do neither).
struct RenderAllocations {
  std::uint64_t allocations = 0;
  std::uint64_t frees = 0;
};
RenderAllocations render_allocations(audio::Mixer& mixer, std::uint32_t seconds);

// The signal-to-noise ratio in dB of `decoded` against `source` (both
// interleaved with `channels`), at the delay of the decode (0 to
// `max_lag` frames) that matches best.
double snr_db(const std::vector<std::int16_t>& source, const std::vector<std::int16_t>& decoded,
              std::uint16_t channels, std::size_t max_lag = 2048);

}  // namespace corvalen::test
