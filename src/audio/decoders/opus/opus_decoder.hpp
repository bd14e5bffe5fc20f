// Ogg Opus music: the packets of the file's first logical stream are
// indexed once at open (one byte buffer, one entry per audio packet with
// its place in the stream) and decoded one at a time to 48 kHz stereo S16,
// whatever the file's channel count. Positions, loop points and seeks are
// in 48 kHz samples after the pre-skip, which is dropped at the start.
// Decoding starts 160 ms (and at least one packet) before a seek or loop
// target and discards what comes before it, so the decoder has settled
// when the target plays.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "audio/decoder/decoder_base.hpp"
#include "audio/decoders/opus/opus_head.hpp"
#include "audio/decoders/opus/opus_packet_decoder.hpp"
#include "lcf/log_sink.hpp"

namespace corvalen::audio {

class OpusDecoder : public DecoderBase {
 public:
  // `log` hears the one warning of a stream libopus cannot decode, which
  // then plays as silence of its length.
  explicit OpusDecoder(lcf::LogSink log = {});

  // Decode errors: "Opus: Error reading file" (fewer than two packets; also
  // kept as the error text) and those of parse_opus_head. A failed open
  // keeps the stream opened before.
  AudioResult<void> open(Bytes data) override;
  // -1 before an open or when a packet fails to decode; whole frames,
  // zeros while an empty loop window plays as silence.
  std::int32_t fill(std::span<std::uint8_t> out) override;
  bool rewind() override;
  bool seek(std::int64_t offset, vfs::SeekFrom origin) override;
  std::int64_t tell() const override { return static_cast<std::int64_t>(position_); }
  bool is_finished() const override { return head_.has_value() && finished_ && !silent_; }
  AudioFormat format() const override { return kOpusFormat; }
  bool set_format(AudioFormat wanted) override { return wanted == kOpusFormat; }
  // Whole seconds, saturating.
  std::int32_t ticks() const override;

  // The playable length in 48 kHz samples.
  std::uint64_t total() const { return total_; }

 private:
  static constexpr AudioFormat kOpusFormat{48000, 2, SampleFormat::S16};

  struct PacketEntry {
    std::uint64_t offset = 0;  // in packet_bytes_
    std::uint32_t length = 0;
    std::uint32_t samples = 0;  // duration, 48 kHz samples per channel
    std::uint64_t start = 0;  // stream sample where the packet begins
  };

  // Decoding restarts before stream sample target + pre-skip.
  void restart_at(std::uint64_t target);

  lcf::LogSink log_;
  Bytes packet_bytes_;
  std::vector<PacketEntry> packets_;
  std::vector<std::int16_t> decoded_;  // stereo samples of the packet being played
  std::size_t read_index_ = 0;  // samples
  std::optional<OpusHead> head_;
  std::uint64_t loop_start_ = 0;
  std::int64_t loop_end_ = -1;
  bool has_loop_ = false;
  bool silent_ = false;
  std::unique_ptr<OpusPacketDecoder> packet_decoder_;
  std::size_t next_packet_ = 0;
  std::uint64_t skip_ = 0;  // frames still to drop before the position
  std::uint64_t total_ = 0;
  std::uint64_t position_ = 0;
  bool finished_ = false;
};

}  // namespace corvalen::audio
