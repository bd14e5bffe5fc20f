#include "audio/decoders/opus/opus_packet_decoder.hpp"

#include <opus.h>

#include <fmt/format.h>

namespace corvalen::audio {
namespace {

constexpr opus_int32 kOpusRate = 48000;
constexpr int kDecodedChannels = 2;

class LibopusPacketDecoder final : public OpusPacketDecoder {
 public:
  explicit LibopusPacketDecoder(::OpusDecoder* decoder) : decoder_(decoder) {}
  ~LibopusPacketDecoder() override { opus_decoder_destroy(decoder_); }
  LibopusPacketDecoder(const LibopusPacketDecoder&) = delete;
  LibopusPacketDecoder& operator=(const LibopusPacketDecoder&) = delete;

  // A decoder that has decoded nothing since it was made or reset is left
  // alone: libopus probes the processor on every reset, which costs as much
  // as decoding a packet where that probe traps to a hypervisor.
  void reset() override {
    if (clean_) return;
    opus_decoder_ctl(decoder_, OPUS_RESET_STATE);
    clean_ = true;
  }

  AudioResult<std::uint32_t> decode(std::span<const std::uint8_t> packet, std::vector<std::int16_t>& out) override {
    clean_ = false;
    const std::size_t before = out.size();
    out.resize(before + std::size_t{kMaxOpusPacketSamples} * kDecodedChannels);
    // An empty packet is a lost one: libopus conceals its duration.
    const int frame_size = static_cast<int>(packet.empty() ? opus_packet_samples(packet) : kMaxOpusPacketSamples);
    const int samples = opus_decode(decoder_, packet.empty() ? nullptr : packet.data(),
                                    static_cast<opus_int32>(packet.size()), out.data() + before, frame_size, 0);
    if (samples < 0) {
      out.resize(before);
      return std::unexpected(AudioError::decode(fmt::format("Opus: {}", opus_strerror(samples))));
    }
    out.resize(before + static_cast<std::size_t>(samples) * kDecodedChannels);
    return static_cast<std::uint32_t>(samples);
  }

 private:
  ::OpusDecoder* decoder_;
  bool clean_ = true;
};

}  // namespace

AudioResult<std::uint32_t> SilentOpusPacketDecoder::decode(std::span<const std::uint8_t> packet,
                                                           std::vector<std::int16_t>& out) {
  const std::uint32_t samples = opus_packet_samples(packet);
  out.resize(out.size() + std::size_t{samples} * kDecodedChannels, 0);
  return samples;
}

AudioResult<std::unique_ptr<OpusPacketDecoder>> make_libopus_packet_decoder(const OpusHead& head) {
  if (head.mapping_family != 0 || head.channels > 2) {
    return std::unexpected(AudioError::decode(
        fmt::format("Opus: channel mapping family {} with {} channels is not decoded", head.mapping_family,
                    head.channels)));
  }
  // The stream's channels are mixed to the two the decoder answers.
  int error = OPUS_OK;
  ::OpusDecoder* decoder = opus_decoder_create(kOpusRate, kDecodedChannels, &error);
  if (decoder == nullptr || error != OPUS_OK) {
    return std::unexpected(AudioError::decode(fmt::format("Opus: {}", opus_strerror(error))));
  }
  return std::make_unique<LibopusPacketDecoder>(decoder);
}

}  // namespace corvalen::audio
