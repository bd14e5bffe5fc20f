// Ogg Vorbis and Ogg Opus files encoded in code from generated sound, with
// any comments (loop tags), a fixed serial number and our own page builder;
// Opus heads and comment packets on their own for the header tests.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "support/audio/ogg_builder.hpp"
#include "support/audio/wav.hpp"

namespace corvalen::test {

inline constexpr std::uint32_t kOggSerial = 0x436F7276;

// "OpusHead" version, channels, pre-skip, input rate 48000, gain 0, family.
OggBytes opus_head_packet(std::uint8_t channels, std::uint16_t pre_skip, std::uint8_t version = 1,
                          std::uint8_t mapping_family = 0);

// `prefix` (such as "OpusTags"), then a Vorbis comment list of the
// comments (vendor "corvalen tests").
OggBytes comment_packet(std::string_view prefix, std::initializer_list<std::string_view> comments);

// Vorbis at quality 0.5 through libvorbisenc.
OggBytes encode_vorbis(const WavSound& source, std::initializer_list<std::string_view> comments,
                       std::uint32_t serial = kOggSerial);

struct OpusEncoding {
  OggBytes file;
  std::uint16_t pre_skip = 0;  // the encoder's look-ahead
};

// 20 ms packets at 128 kbit/s through libopus; `source` must be 48 kHz.
// The last page's granule is pre-skip + the source's frames.
OpusEncoding encode_opus(const WavSound& source, std::initializer_list<std::string_view> comments);

// An Ogg Opus stream libopus refuses (mapping family 1 with three
// channels): `packets` 20 ms packets after its head and tags, with the
// last granule at their end.
OggBytes refused_opus_stream(std::size_t packets);

}  // namespace corvalen::test
