// Sampled audio fixtures made in code: generated melodies, byte builders for
// WAV (every depth, float, "smpl" loops) and AIFF/AIFC files, and FLAC
// metadata blocks.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/audio/tag_builders.hpp"
#include "support/audio/wav.hpp"

namespace corvalen::test {

// A melody of `seconds`: a note change every 100 ms over a deterministic
// scale, each channel a fifth above the one before, at about half of full
// scale. Notes that change make any offset or lost frame audible.
WavSound melody(std::uint32_t rate, std::uint16_t channels, double seconds);

// A mono chime: a sine gliding from one pitch to another that fades out.
WavSound chime(std::uint32_t rate, double seconds, double from_hz, double to_hz);

// A WAVE file of the sound at `bits` (8, 12, 16, 20, 24 or 32; integer
// samples left-justified in whole bytes) or as 32-bit floats, with a
// sampler chunk looping from `loop_start` to `loop_end` inclusive when
// given.
struct SmplLoop {
  std::uint32_t start = 0;
  std::uint32_t end = 0;  // the last frame of the loop
};
ByteVector wav_file(const WavSound& sound, std::uint16_t bits, std::optional<SmplLoop> loop = std::nullopt);
ByteVector float_wav_file(const WavSound& sound, std::optional<SmplLoop> loop = std::nullopt);

// The sample a 16-bit source becomes when stored at `bits` and read back as
// 16 bits (8-bit and 12-bit files lose their low bits).
std::int16_t stored_at_depth(std::int16_t sample, std::uint16_t bits);

// A sampler chunk body with one loop over the frames given (inclusive end).
ByteVector smpl_chunk_body(SmplLoop loop);
// Appends a chunk to a RIFF or FORM file and mends the outer size.
void append_chunk(ByteVector& file, std::string_view id, std::span<const std::uint8_t> body, bool big_endian);

struct AiffMarker {
  std::uint16_t id = 0;
  std::uint32_t position = 0;
  std::string name;
};

struct AiffOptions {
  std::string form = "AIFF";  // or "AIFC"
  std::string compression = "NONE";  // AIFC only: "NONE", "twos", "sowt", or anything to refuse
  std::uint16_t bits = 16;
  std::vector<AiffMarker> markers;
  std::optional<std::pair<std::uint16_t, std::uint16_t>> sustain;  // begin and end marker ids
  // The 80-bit rate as stored; by default the sound's rate.
  std::optional<std::vector<std::uint8_t>> rate_bytes;
};
// An AIFF or AIFC file of the sound; 8-bit samples keep their top byte,
// 24 and 32 bits are left-justified.
ByteVector aiff_file(const WavSound& sound, const AiffOptions& options = {});

// The 10-byte extended float of a whole rate.
std::vector<std::uint8_t> extended_rate(std::uint32_t rate);

// "fLaC" and metadata blocks (type, body), the last one marked.
struct FlacBlock {
  std::uint8_t type = 0;
  ByteVector body;
};
ByteVector flac_metadata(std::span<const FlacBlock> blocks);
// A STREAMINFO body with the given total frames (36 bits).
ByteVector flac_streaminfo(std::uint32_t rate, std::uint16_t channels, std::uint64_t total);

}  // namespace corvalen::test
