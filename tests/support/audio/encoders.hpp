// Compressed fixtures encoded in the test from generated sound: WAV codecs
// and MP3 through libsndfile (its MP3 encoder is LAME), FLAC through
// libFLAC.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "support/audio/tag_builders.hpp"
#include "support/audio/wav.hpp"

namespace corvalen::test {

enum class SndfileCodec : std::uint8_t { ImaAdpcm, MsAdpcm, Alaw, Ulaw, Mp3 };

// The encoded file; none when this libsndfile cannot write the codec.
std::optional<ByteVector> sndfile_encode(const WavSound& sound, SndfileCodec codec);

// A FLAC file of the 16-bit sound with the Vorbis comments given
// ("NAME=value"). Without `state_length` the STREAMINFO total stays 0.
ByteVector flac_encode(const WavSound& sound, std::initializer_list<std::string_view> comments = {},
                       bool state_length = true);

}  // namespace corvalen::test
