// What turns one Opus packet into 48 kHz interleaved stereo 16-bit
// samples. The Opus decoder owns one: libopus for every stream it accepts,
// else silence of each packet's duration, so a stream that cannot be
// decoded still keeps its length, loop points and end.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/decoder/audio_error.hpp"
#include "audio/decoders/opus/opus_head.hpp"

namespace corvalen::audio {

// The longest packet libopus decodes: 120 ms at 48 kHz.
inline constexpr std::uint32_t kMaxOpusPacketSamples = 5760;

class OpusPacketDecoder {
 public:
  virtual ~OpusPacketDecoder() = default;
  // Forgets what earlier packets left behind (before decoding from
  // another place in the stream).
  virtual void reset() = 0;
  // Appends the packet's stereo samples to `out` and answers the samples
  // per channel. Allocates nothing when `out` has room for
  // max(kMaxOpusPacketSamples, opus_packet_samples) frames more.
  virtual AudioResult<std::uint32_t> decode(std::span<const std::uint8_t> packet, std::vector<std::int16_t>& out) = 0;
};

class SilentOpusPacketDecoder final : public OpusPacketDecoder {
 public:
  void reset() override {}
  // opus_packet_samples frames of zeros; never fails.
  AudioResult<std::uint32_t> decode(std::span<const std::uint8_t> packet, std::vector<std::int16_t>& out) override;
};

// A libopus decoder for the stream the head describes (mapping family 0:
// one or two channels; mono comes out on both sides). A stream libopus
// cannot take is a Decode error naming the reason.
AudioResult<std::unique_ptr<OpusPacketDecoder>> make_libopus_packet_decoder(const OpusHead& head);

}  // namespace corvalen::audio
