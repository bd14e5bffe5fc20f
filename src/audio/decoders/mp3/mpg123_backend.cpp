/*
 * Decodes MPEG audio held in memory by letting libmpg123 read it through two callbacks. probe does
 * all the setup: it creates the handle, fixes the output to 16-bit samples, opens the stream and
 * fills the single track description. next_packet then turns each library status into a packet
 * kind, and seek moves the same handle. The channel count is shared state, set by probe and
 * updated by next_packet whenever the format changes, because frame counts are derived from it.
 */
#include "audio/decoders/mp3/mpg123_backend.hpp"

#include <mpg123.h>

#include <sys/types.h>

#include <limits>

#include "audio/decoders/codec/memory_source.hpp"

namespace corvalen::audio {
namespace {

// libmpg123 passes back the pointer given to mpg123_open_handle, here the backend's own source_.
ssize_t read_source(void* handle, void* out, size_t count) {
  return static_cast<ssize_t>(static_cast<MemorySource*>(handle)->read(out, count));
}

off_t seek_source(void* handle, off_t offset, int whence) {
  return static_cast<off_t>(static_cast<MemorySource*>(handle)->seek(offset, whence));
}

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const {
    // Closing comes before deletion because it ends the use of the reader, while deletion frees
    // the handle itself.
    mpg123_close(handle);
    mpg123_delete(handle);
  }
};

class Mpg123Backend final : public CodecBackend {
 public:
  // Opens nothing yet. The other methods use the handle that probe creates, so probe has to
  // succeed first.
  explicit Mpg123Backend(std::shared_ptr<const Bytes> bytes) : source_(std::move(bytes)) {}

  std::expected<void, std::string> probe(bool gapless) {
    // Runs once per process. The result is remembered, so a failed initialisation also fails each
    // later probe.
    static const int initialised = mpg123_init();
    if (initialised != MPG123_OK) return std::unexpected(mpg123_plain_strerror(initialised));
    int error = MPG123_OK;
    handle_.reset(mpg123_new(nullptr, &error));
    if (!handle_) return std::unexpected(mpg123_plain_strerror(error));
    mpg123_handle* h = handle_.get();
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Set one way or the other before opening, so the library's default for this flag does not
    // matter.
    mpg123_param(h, gapless ? MPG123_ADD_FLAGS : MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    // Every rate and channel count, always as signed 16-bit samples.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t count = 0;
    mpg123_rates(&rates, &count);
    for (size_t i = 0; i < count; ++i) mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    // The callbacks must be in place before the open, which already uses them. The library keeps
    // the address of source_, so the backend must stay where it is while the handle is open.
    if (mpg123_replace_reader_handle(h, read_source, seek_source, nullptr) != MPG123_OK ||
        mpg123_open_handle(h, &source_) != MPG123_OK) {
      return std::unexpected(mpg123_strerror(h));
    }
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(h, &rate, &channels, &encoding) != MPG123_OK) return std::unexpected(mpg123_strerror(h));
    channels_ = static_cast<std::uint16_t>(channels);
    track_.rate = static_cast<std::uint32_t>(rate);
    track_.channels = channels_;
    track_.has_codec = true;
    // A failed scan is not an error: the track plays on with its frame count left unset, as it
    // does for a negative length.
    if (mpg123_scan(h) == MPG123_OK) {
      const off_t length = mpg123_length(h);
      if (length >= 0) track_.frame_count = static_cast<std::uint64_t>(length);
    }
    return {};
  }

  std::span<const CodecTrack> tracks() const override { return {&track_, 1}; }
  std::expected<void, std::string> create_decoder(const CodecTrack&) override { return {}; }
  // The library answers in bytes and a sample takes two: 4608 bytes are 2304 samples, or 1152
  // stereo frames.
  std::size_t max_packet_samples() const override { return mpg123_outblock(handle_.get()) / 2; }

  CodecPacket next_packet() override {
    off_t frame = 0;
    unsigned char* audio = nullptr;
    size_t bytes = 0;
    switch (mpg123_decode_frame(handle_.get(), &frame, &audio, &bytes)) {
      case MPG123_OK: break;
      // Carries no audio. The new channel count is stored now because the packets that follow are
      // measured with it; track_ keeps what probe found.
      case MPG123_NEW_FORMAT: {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        mpg123_getformat(handle_.get(), &rate, &channels, &encoding);
        channels_ = static_cast<std::uint16_t>(channels);
        return {.kind = CodecPacket::Kind::ResetNeeded, .track_id = 0, .samples = {}};
      }
      case MPG123_DONE:
      // The whole file is already in memory, so a request for more input can only mean the end.
      case MPG123_NEED_MORE: return {.kind = CodecPacket::Kind::End, .track_id = 0, .samples = {}};
      default: return {.kind = CodecPacket::Kind::Fatal, .track_id = 0, .samples = {}};
    }
    // 4608 bytes in stereo give 4608 / 4 = 1152 frames; the zero test avoids a division by zero.
    const std::size_t frames = channels_ == 0 ? 0 : bytes / (2u * channels_);
    // The samples are a view of the library's buffer, usable until the handle decodes again.
    return {.kind = CodecPacket::Kind::Samples,
            .track_id = 0,
            .samples = {.type = CodecSampleType::S16,
                        .planar = false,
                        .channels = channels_,
                        .frames = frames,
                        .bytes = std::as_bytes(std::span(audio, bytes))}};
  }

  void reset_decoder() override {}

  std::optional<std::uint64_t> seek(std::uint64_t frame, CodecSeekMode mode) override {
    if (frame > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) return std::nullopt;
    if (mode == CodecSeekMode::Coarse) {
      // Coarse mode ignores the wanted frame and returns to the first MPEG frame; the 0 reports
      // where decoding really resumes. This call counts MPEG frames, while mpg123_seek below
      // counts samples.
      if (mpg123_seek_frame(handle_.get(), 0, SEEK_SET) < 0) return std::nullopt;
      return 0;
    }
    const off_t reached = mpg123_seek(handle_.get(), static_cast<off_t>(frame), SEEK_SET);
    if (reached < 0) return std::nullopt;
    return static_cast<std::uint64_t>(reached);
  }

 private:
  // Declared before handle_ so that it is destroyed after it: closing the handle must still find
  // its source.
  MemorySource source_;
  std::unique_ptr<mpg123_handle, HandleDeleter> handle_;
  CodecTrack track_;
  std::uint16_t channels_ = 2;
};

}  // namespace

const CodecLibrary& mpg123_library() {
  static const CodecLibrary library{"libmpg123", probe_backend<Mpg123Backend>};
  return library;
}

}  // namespace corvalen::audio
