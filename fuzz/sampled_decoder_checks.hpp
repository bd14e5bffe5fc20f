// What every sampled-audio harness asks of a decoder opened on fuzz input:
// fills deliver whole frames within the buffer, the read to the end stops
// within a bound set by the input size, and looping reads and seeks keep
// both true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/decoder/decoder.hpp"

namespace corvalen::fuzz {

inline void require(bool condition) {
  if (!condition) std::abort();
}

// Reads with fill until the decoder finishes or stops giving bytes.
inline void check_fill_to_end(audio::Decoder& decoder, std::size_t input_size) {
  std::vector<std::uint8_t> block(4096 * 4);
  // A FLAC frame of a few bytes can hold 65535 frames of silence.
  const std::uint64_t bound = (static_cast<std::uint64_t>(input_size) + 1) * 65536;
  std::uint64_t frames = 0;
  while (!decoder.is_finished()) {
    const auto format = decoder.format();
    const std::size_t frame_bytes = std::size_t{2} * (format.channels == 0 ? 1 : format.channels);
    const std::int32_t n = decoder.fill(block);
    require(n <= static_cast<std::int32_t>(block.size()));
    if (n <= 0) break;
    require(static_cast<std::size_t>(n) % frame_bytes == 0);
    frames += static_cast<std::uint64_t>(n) / frame_bytes;
    require(frames <= bound);
  }
}

inline void check_decoder(audio::Decoder& decoder, std::size_t input_size) {
  check_fill_to_end(decoder, input_size);
  decoder.set_looping(true);
  std::vector<std::uint8_t> block(1024 * 4);
  for (int i = 0; i < 16; ++i) require(decoder.decode(block) <= static_cast<std::int32_t>(block.size()));
  for (const std::int64_t target : {std::int64_t{0}, std::int64_t{1}, std::int64_t{1000}, std::int64_t{1} << 40}) {
    decoder.seek(target, vfs::SeekFrom::Start);
    for (int i = 0; i < 4; ++i) require(decoder.decode(block) <= static_cast<std::int32_t>(block.size()));
  }
  decoder.set_looping(false);
  decoder.seek(0, vfs::SeekFrom::Start);
  check_fill_to_end(decoder, input_size);
}

}  // namespace corvalen::fuzz
