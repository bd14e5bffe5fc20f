/*
 * Parses the Opus identification header and computes packet durations without decoding any audio.
 * The two functions are independent: one checks and unpacks fixed little-endian fields, the other
 * combines a frame size from a table with a frame count.
 */
#include "audio/decoders/opus/opus_head.hpp"

#include <array>
#include <cstring>

#include <fmt/format.h>

namespace corvalen::audio {
namespace {

constexpr std::size_t kMinHeadBytes = 19;
// Versions up to 15 are those whose upper four bits are zero.
constexpr std::uint8_t kMaxVersion = 15;
constexpr std::uint32_t kDefaultPacketSamples = 960;

// Frame sizes at 48 kHz by configuration (the top five bits of the
// table-of-contents byte): SILK, hybrid, CELT.
constexpr std::array<std::uint32_t, 32> kFrameSamples = {
    480, 960, 1920, 2880, 480, 960, 1920, 2880, 480, 960, 1920, 2880, 480, 960, 480, 960,
    120, 240, 480,  960,  120, 240, 480,  960,  120, 240, 480,  960,  120, 240, 480, 960};

}  // namespace

AudioResult<OpusHead> parse_opus_head(std::span<const std::uint8_t> packet) {
  // The size is tested first, so the comparison and the reads up to byte 18 stay in range.
  if (packet.size() < kMinHeadBytes || std::memcmp(packet.data(), "OpusHead", 8) != 0) {
    return std::unexpected(AudioError::decode("Opus: invalid OpusHead packet"));
  }
  OpusHead head;
  head.version = packet[8];
  if (head.version > kMaxVersion) {
    return std::unexpected(AudioError::decode(fmt::format("Opus: unsupported version {}", head.version)));
  }
  head.channels = packet[9];
  if (head.channels == 0) return std::unexpected(AudioError::decode("Opus: zero channels"));
  head.pre_skip = static_cast<std::uint16_t>(packet[10] | packet[11] << 8);
  head.input_sample_rate = static_cast<std::uint32_t>(packet[12]) | static_cast<std::uint32_t>(packet[13]) << 8 |
                           static_cast<std::uint32_t>(packet[14]) << 16 |
                           static_cast<std::uint32_t>(packet[15]) << 24;
  // The step through 16 unsigned bits keeps the sign: bytes 00 FF become FF00, which is -256.
  head.output_gain = static_cast<std::int16_t>(static_cast<std::uint16_t>(packet[16] | packet[17] << 8));
  head.mapping_family = packet[18];
  return head;
}

std::uint32_t opus_packet_samples(std::span<const std::uint8_t> packet) {
  if (packet.empty()) return kDefaultPacketSamples;
  // A first byte of 0B is configuration 1, 960 samples, with code 3; a count of 3 in the next byte
  // makes 2880.
  const std::uint32_t frame = kFrameSamples[packet[0] >> 3];
  switch (packet[0] & 3) {
    case 0: return frame;
    case 1:
    case 2: return 2 * frame;
    default: break;
  }
  if (packet.size() < 2) return kDefaultPacketSamples;
  const std::uint32_t count = packet[1] & 0x3F;
  // A count of zero is taken as one, so the duration is never zero. The largest result, 63 * 2880
  // = 181440, fits easily.
  return frame * (count < 1 ? 1 : count);
}

}  // namespace corvalen::audio
