// The Ogg Opus identification header and the duration of an Opus packet,
// read from its table-of-contents byte.
#pragma once

#include <cstdint>
#include <span>

#include "audio/decoder/audio_error.hpp"

namespace corvalen::audio {

// Only version, channels and pre_skip take part in playing; the rest is
// kept as read.
struct OpusHead {
  std::uint8_t version = 0;
  std::uint8_t channels = 0;
  std::uint16_t pre_skip = 0;  // 48 kHz samples dropped at the start
  std::uint32_t input_sample_rate = 0;
  std::int16_t output_gain = 0;
  std::uint8_t mapping_family = 0;

  friend bool operator==(const OpusHead&, const OpusHead&) = default;
};

// "OpusHead" and at least 19 bytes; versions up to 15 and at least one
// channel. Decode errors "Opus: invalid OpusHead packet", "Opus: unsupported
// version N", "Opus: zero channels".
AudioResult<OpusHead> parse_opus_head(std::span<const std::uint8_t> packet);

// 48 kHz samples per channel of one packet: the configuration's frame
// size times the frame count. An empty packet, and a code-3 packet without
// its count byte, count 960.
std::uint32_t opus_packet_samples(std::span<const std::uint8_t> packet);

}  // namespace corvalen::audio
