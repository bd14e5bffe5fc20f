/*
 * Adapts libFLAC's callback-driven decoder to a backend that is asked for one packet at a time.
 * The library pulls bytes through the read and seek callbacks and pushes metadata, errors and
 * decoded frames back into the object, where they wait as fields. Each request for a packet runs
 * the decoder one step and then looks at those fields to tell what happened. Probing has to come
 * first, since it creates the decoder and fills in the track.
 */
#include "audio/decoders/wav/flac_backend.hpp"

#include <FLAC/stream_decoder.h>

#include <vector>

#include "audio/decoders/codec/memory_source.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::audio {
namespace {

struct DecoderDeleter {
  void operator()(FLAC__StreamDecoder* decoder) const { FLAC__stream_decoder_delete(decoder); }
};

class FlacBackend final : public CodecBackend {
 public:
  explicit FlacBackend(std::shared_ptr<const Bytes> bytes) : source_(std::move(bytes)) {}

  // Succeeds only if the metadata callback has seen a STREAMINFO block, since rate, channels and
  // buffer size come from there.
  std::expected<void, std::string> probe(bool) {
    CORVALEN_RETURN_IF_ERROR(start());
    if (!FLAC__stream_decoder_process_until_end_of_metadata(decoder_.get()) || !has_info_) {
      return std::unexpected(FLAC__stream_decoder_get_resolved_state_string(decoder_.get()));
    }
    if (!track_.frame_count) {
      // STREAMINFO leaves the length open: count the frames once.
      counting_ = true;
      FLAC__stream_decoder_process_until_end_of_stream(decoder_.get());
      counting_ = false;
      track_.frame_count = counted_;
      // Counting has used up the stream, so a new decoder starts again at the first byte. It reads
      // the metadata a second time, which leaves the counted length in place because STREAMINFO
      // still states none.
      CORVALEN_RETURN_IF_ERROR(start());
    }
    return {};
  }

  std::span<const CodecTrack> tracks() const override { return {&track_, 1}; }
  // The decoder started by probe() is the one that next_packet() steps, so there is nothing left
  // to create.
  std::expected<void, std::string> create_decoder(const CodecTrack&) override { return {}; }
  // The metadata callback reserves the largest block for all channels, so this bound is known
  // before the first frame is decoded.
  std::size_t max_packet_samples() const override { return frame_.capacity(); }

  CodecPacket next_packet() override {
    // An accurate seek has already decoded a frame; it is delivered first, without another step.
    if (!have_frame_) {
      if (FLAC__stream_decoder_get_state(decoder_.get()) == FLAC__STREAM_DECODER_END_OF_STREAM) return kind(CodecPacket::Kind::End);
      // Cleared before each step, so that an error seen below belongs to this step.
      recoverable_ = false;
      if (!FLAC__stream_decoder_process_single(decoder_.get())) return kind(CodecPacket::Kind::Fatal);
      if (!have_frame_) {
        if (FLAC__stream_decoder_get_state(decoder_.get()) == FLAC__STREAM_DECODER_END_OF_STREAM) {
          return kind(CodecPacket::Kind::End);
        }
        // One step may also read just a metadata block, as after a restart. That yields an empty
        // packet of samples, so the caller goes on instead of stopping.
        return kind(recoverable_ ? CodecPacket::Kind::Recoverable : CodecPacket::Kind::Samples);
      }
    }
    have_frame_ = false;
    // The packet points into frame_, so its samples hold only until the next frame is written.
    return {.kind = CodecPacket::Kind::Samples,
            .track_id = 0,
            .samples = {.type = CodecSampleType::S32,
                        .planar = true,
                        .channels = frame_channels_,
                        .frames = frame_blocksize_,
                        .bytes = std::as_bytes(std::span(frame_))}};
  }

  // Drops a frame that waits for delivery, including one that an accurate seek has just decoded.
  void reset_decoder() override { have_frame_ = false; }

  std::optional<std::uint64_t> seek(std::uint64_t frame, CodecSeekMode mode) override {
    // An accurate seek decodes the frame holding the target, starting there.
    const bool sought = mode == CodecSeekMode::Accurate ? FLAC__stream_decoder_seek_absolute(decoder_.get(), frame)
                                                        : FLAC__stream_decoder_reset(decoder_.get());
    // The result is the frame where decoding resumes: the target itself for an accurate seek, 0
    // for the other mode, which rewinds the whole stream.
    if (sought) return mode == CodecSeekMode::Accurate ? frame : 0;
    have_frame_ = false;
    // A failed seek leaves libFLAC in an error state in which it does not decode; the flush lets
    // it look for the next frame again.
    FLAC__stream_decoder_flush(decoder_.get());
    return std::nullopt;
  }

 private:
  static CodecPacket kind(CodecPacket::Kind k) { return {.kind = k, .track_id = 0, .samples = {}}; }
  static FlacBackend& self(void* client) { return *static_cast<FlacBackend*>(client); }

  // Builds a fresh decoder at the start of the bytes. The callbacks get `this` as their client
  // pointer, so the object must stay at its address as long as the decoder lives.
  std::expected<void, std::string> start() {
    decoder_.reset(FLAC__stream_decoder_new());
    if (!decoder_) return std::unexpected("out of memory");
    source_.seek(0, SEEK_SET);
    const auto status = FLAC__stream_decoder_init_stream(decoder_.get(), read, seek_to, tell, length, eof, write,
                                                         metadata, error, this);
    if (status != FLAC__STREAM_DECODER_INIT_STATUS_OK) return std::unexpected(FLAC__StreamDecoderInitStatusString[status]);
    return {};
  }

  static FLAC__StreamDecoderReadStatus read(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* client) {
    if (*bytes == 0) return FLAC__STREAM_DECODER_READ_STATUS_ABORT;
    *bytes = self(client).source_.read(buffer, *bytes);
    // Zero bytes must be reported as the end of the stream, or the library would keep asking.
    return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
  }
  static FLAC__StreamDecoderSeekStatus seek_to(const FLAC__StreamDecoder*, FLAC__uint64 offset, void* client) {
    // The source takes signed offsets, so larger ones are refused before the cast could turn them
    // negative.
    if (offset > static_cast<FLAC__uint64>(INT64_MAX) || self(client).source_.seek(static_cast<std::int64_t>(offset), SEEK_SET) < 0) {
      return FLAC__STREAM_DECODER_SEEK_STATUS_ERROR;
    }
    return FLAC__STREAM_DECODER_SEEK_STATUS_OK;
  }
  static FLAC__StreamDecoderTellStatus tell(const FLAC__StreamDecoder*, FLAC__uint64* offset, void* client) {
    *offset = static_cast<FLAC__uint64>(self(client).source_.tell());
    return FLAC__STREAM_DECODER_TELL_STATUS_OK;
  }
  static FLAC__StreamDecoderLengthStatus length(const FLAC__StreamDecoder*, FLAC__uint64* length, void* client) {
    *length = static_cast<FLAC__uint64>(self(client).source_.size());
    return FLAC__STREAM_DECODER_LENGTH_STATUS_OK;
  }
  static FLAC__bool eof(const FLAC__StreamDecoder*, void* client) { return self(client).source_.at_end(); }

  static FLAC__StreamDecoderWriteStatus write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                              const FLAC__int32* const buffer[], void* client) {
    FlacBackend& backend = self(client);
    const unsigned blocksize = frame->header.blocksize;
    // While counting, only the block sizes are added up; no samples are stored and no frame is
    // left pending.
    if (backend.counting_) {
      backend.counted_ += blocksize;
      return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }
    const unsigned channels = frame->header.channels;
    const unsigned bits = frame->header.bits_per_sample;
    // Left-justified in 32 bits, so the signed 32-bit row keeps the top 16.
    const unsigned shift = bits >= 1 && bits < 32 ? 32 - bits : 0;
    // Stays within the reserved capacity for blocks up to the maximum that STREAMINFO states.
    backend.frame_.resize(std::size_t{blocksize} * channels);
    for (unsigned c = 0; c < channels; ++c) {
      for (unsigned i = 0; i < blocksize; ++i) {
        // Channels lie one after another: with blocks of 4096, channel 1 starts at index 4096. A
        // 24-bit sample 0x123456 is shifted by 8 to 0x12345600, and a 16-bit one by 16.
        backend.frame_[std::size_t{c} * blocksize + i] =
            static_cast<FLAC__int32>(static_cast<FLAC__uint32>(buffer[c][i]) << shift);
      }
    }
    backend.frame_blocksize_ = blocksize;
    backend.frame_channels_ = static_cast<std::uint16_t>(channels);
    backend.have_frame_ = true;
    return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
  }

  static void metadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* block, void* client) {
    if (block->type != FLAC__METADATA_TYPE_STREAMINFO) return;
    FlacBackend& backend = self(client);
    const auto& info = block->data.stream_info;
    backend.has_info_ = true;
    backend.track_.has_codec = true;
    backend.track_.rate = info.sample_rate;
    backend.track_.channels = static_cast<std::uint16_t>(info.channels);
    // A total of 0 means unknown, so the count stays empty, which makes probe() count the frames.
    if (info.total_samples != 0) backend.track_.frame_count = info.total_samples;
    backend.frame_.reserve(std::size_t{info.max_blocksize} * info.channels);
  }

  // Only notes the error. Decoding goes on, and next_packet() reports it if the step brought no
  // frame.
  static void error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void* client) {
    self(client).recoverable_ = true;
  }

  MemorySource source_;
  // Declared after source_ and so destroyed before it: the callbacks read from source_.
  std::unique_ptr<FLAC__StreamDecoder, DecoderDeleter> decoder_;
  CodecTrack track_;
  std::vector<FLAC__int32> frame_;  // planar: one run of blocksize samples per channel
  std::size_t frame_blocksize_ = 0;
  std::uint64_t counted_ = 0;
  std::uint16_t frame_channels_ = 0;
  bool have_frame_ = false;
  bool has_info_ = false;
  bool recoverable_ = false;
  bool counting_ = false;
};

}  // namespace

const CodecLibrary& flac_library() {
  static const CodecLibrary library{"libFLAC", probe_backend<FlacBackend>};
  return library;
}

}  // namespace corvalen::audio
