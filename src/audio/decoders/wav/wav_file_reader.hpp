// The WAV file reader: a whole integer-PCM or float WAVE file read by
// libsndfile from memory and converted to 16 bits.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "audio/decoder/audio_format.hpp"
#include "audio/decoders/wav/pcm_track.hpp"

namespace corvalen::audio {

// The top 16 bits of every integer depth (8-bit samples move to signed),
// floats clamped to [-1, 1] times 32767 and truncated. Reading stops at the
// first sample that cannot be read. None when libsndfile rejects the file,
// when it is not integer PCM or float, or when no sample or no rate came.
std::optional<PcmTrack> read_wav_file(std::shared_ptr<const Bytes> bytes);

}  // namespace corvalen::audio
