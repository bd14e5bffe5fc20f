// One compressed sample of an SF3 font read with the Ogg Vorbis file
// decoder straight from the mapped file: its length when it opens, and its
// frames decoded into a 16-bit range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace corvalen::soundfont_engine {

// The PCM frames of a mono Ogg Vorbis stream of 1..0x3FFFFFFE frames;
// none for anything else.
std::optional<std::uint32_t> vorbis_sample_frames(const std::uint8_t* data, std::size_t size);

// Decodes into `out` (room for `frames` frames); true when exactly that
// many arrived without an error. A gap in the stream is skipped.
bool decode_vorbis_sample(const std::uint8_t* data, std::size_t size, std::int16_t* out, std::uint32_t frames);

}  // namespace corvalen::soundfont_engine
