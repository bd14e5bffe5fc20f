/*
 * Serves a file opened by libsndfile as interleaved 32-bit packets. Probing opens the file and
 * fixes the packet size, creating the decoder allocates the one buffer that is reused for each
 * packet, and only then can packets be read. The library itself keeps the read position, so
 * seeking needs no state here.
 */
#include "audio/decoders/wav/sndfile_backend.hpp"

#include <algorithm>
#include <vector>

#include "audio/decoders/wav/sndfile_source.hpp"

namespace corvalen::audio {
namespace {

// One packet: about 8192 samples, whatever the channel count.
constexpr std::size_t kPacketSamples = 8192;

class SndfileBackend final : public CodecBackend {
 public:
  explicit SndfileBackend(std::shared_ptr<const Bytes> bytes) : source_(std::move(bytes)) {}

  std::expected<void, std::string> probe(bool) {
    SF_INFO info;
    file_ = open_sndfile(source_, info);
    if (!file_) return std::unexpected(sf_strerror(nullptr));
    // The count is kept in 16 bits and used as a divisor below, so it must be 1 to 65535.
    if (info.channels <= 0 || info.channels > 0xFFFF) return std::unexpected("invalid channel count");
    channels_ = static_cast<std::uint16_t>(info.channels);
    track_ = {.id = 0,
              .has_codec = true,
              .rate = static_cast<std::uint32_t>(std::max(info.samplerate, 0)),
              .channels = channels_,
              .frame_count = info.frames >= 0 ? std::optional<std::uint64_t>(info.frames) : std::nullopt};
    // Whole frames only: 2 channels give 4096 frames, 6 give 1365 (8190 samples). Above 8192
    // channels the division gives 0, so one frame is the minimum.
    frames_per_packet_ = std::max<std::size_t>(1, kPacketSamples / channels_);
    return {};
  }

  std::span<const CodecTrack> tracks() const override { return {&track_, 1}; }
  std::expected<void, std::string> create_decoder(const CodecTrack&) override {
    // Must run before next_packet(), which lets the library write frames_per_packet_ frames into
    // this buffer.
    packet_.resize(frames_per_packet_ * channels_);
    return {};
  }
  std::size_t max_packet_samples() const override { return packet_.size(); }

  CodecPacket next_packet() override {
    const sf_count_t frames = sf_readf_int(file_.get(), packet_.data(), static_cast<sf_count_t>(frames_per_packet_));
    if (frames <= 0) {
      // The read returns 0 both at the end and on an error, and only the error code tells them
      // apart.
      const bool failed = sf_error(file_.get()) != SF_ERR_NO_ERROR;
      return {.kind = failed ? CodecPacket::Kind::Fatal : CodecPacket::Kind::End, .track_id = 0, .samples = {}};
    }
    // The last packet may be short. The bytes span the whole buffer, so the frame count tells how
    // much of it is new.
    return {.kind = CodecPacket::Kind::Samples,
            .track_id = 0,
            .samples = {.type = CodecSampleType::S32,
                        .planar = false,
                        .channels = channels_,
                        .frames = static_cast<std::size_t>(frames),
                        .bytes = std::as_bytes(std::span(packet_))}};
  }

  // No packet is held back between calls, so there is nothing to drop.
  void reset_decoder() override {}

  std::optional<std::uint64_t> seek(std::uint64_t frame, CodecSeekMode) override {
    if (frame > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    const sf_count_t reached = sf_seek(file_.get(), static_cast<sf_count_t>(frame), SEEK_SET);
    if (reached < 0) return std::nullopt;
    return static_cast<std::uint64_t>(reached);
  }

 private:
  MemorySource source_;
  // Declared after source_ so that the file is closed before the source it reads from is
  // destroyed.
  SndfileHandle file_;
  CodecTrack track_;
  std::vector<int> packet_;
  std::size_t frames_per_packet_ = 1;
  std::uint16_t channels_ = 1;
};

}  // namespace

const CodecLibrary& sndfile_library() {
  static const CodecLibrary library{"libsndfile", probe_backend<SndfileBackend>};
  return library;
}

}  // namespace corvalen::audio
