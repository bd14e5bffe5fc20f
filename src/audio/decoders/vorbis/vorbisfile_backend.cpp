/*
 * Decodes Ogg Vorbis from memory through libvorbisfile and hands it out as packets of interleaved
 * floats. The free probe function builds a backend and opens the stream; decoding and seeking rely
 * on that open having succeeded. When a read enters another link of a chained file, next_packet
 * first reports a reset and keeps the samples for the call after it, so decoding state is carried
 * from call to call.
 */
#include "audio/decoders/vorbis/vorbisfile_backend.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>

#include "audio/decoders/codec/memory_source.hpp"

namespace corvalen::audio {
namespace {

// Frames asked of one ov_read_float call: one packet of the stream at most.
constexpr int kReadFrames = 4096;

std::size_t read_source(void* out, std::size_t size, std::size_t count, void* handle) {
  // The library expects fread's contract, a count of whole items; a size of 0 would divide by
  // zero.
  if (size == 0) return 0;
  return static_cast<MemorySource*>(handle)->read(out, size * count) / size;
}

// fseek's contract: the source's result is reduced to 0 for success and -1 for failure.
int seek_source(void* handle, ogg_int64_t offset, int whence) {
  return static_cast<MemorySource*>(handle)->seek(offset, whence) < 0 ? -1 : 0;
}

long tell_source(void* handle) { return static_cast<long>(static_cast<MemorySource*>(handle)->tell()); }

const char* vorbis_error_text(int code) {
  switch (code) {
    case OV_EREAD: return "read error";
    case OV_ENOTVORBIS: return "not Vorbis data";
    case OV_EVERSION: return "unsupported Vorbis version";
    case OV_EBADHEADER: return "invalid Vorbis header";
    case OV_EFAULT: return "internal library error";
    default: return "cannot open the stream";
  }
}

class VorbisfileBackend final : public CodecBackend {
 public:
  explicit VorbisfileBackend(std::shared_ptr<const Bytes> bytes) : source_(std::move(bytes)) {}
  ~VorbisfileBackend() override {
    // A file whose open failed has already been cleared by the library and must not be cleared
    // again.
    if (opened_) ov_clear(&file_);
  }
  // file_ keeps the address of source_, so a copy would read through the other object's source and
  // clear the same library state twice.
  VorbisfileBackend(const VorbisfileBackend&) = delete;
  VorbisfileBackend& operator=(const VorbisfileBackend&) = delete;

  std::expected<void, std::string> probe() {
    // With no close callback the library leaves the source alone; it belongs to this object.
    const ov_callbacks callbacks{read_source, seek_source, nullptr, tell_source};
    // On failure the library clears the file itself.
    const int opened = ov_open_callbacks(&source_, &file_, nullptr, 0, callbacks);
    if (opened != 0) return std::unexpected(vorbis_error_text(opened));
    // Set before the checks below, so a later failure still has the destructor clear the file.
    opened_ = true;
    const vorbis_info* info = ov_info(&file_, -1);
    if (info == nullptr) return std::unexpected(vorbis_error_text(OV_EFAULT));
    track_ = {.id = 0,
              .has_codec = true,
              .rate = static_cast<std::uint32_t>(std::max(info->rate, 0L)),
              .channels = static_cast<std::uint16_t>(std::clamp(info->channels, 0, 255)),
              .frame_count = {}};
    const ogg_int64_t total = ov_pcm_total(&file_, -1);
    // A negative total means the length is not known, and frame_count stays empty.
    if (total >= 0) track_.frame_count = static_cast<std::uint64_t>(total);
    // Links of a chained file may have more channels than the first.
    int channels = info->channels;
    for (long link = 0; link < ov_streams(&file_); ++link) {
      if (const vorbis_info* each = ov_info(&file_, static_cast<int>(link))) channels = std::max(channels, each->channels);
    }
    // Sizes the buffer for the widest link: a stereo link followed by one of 6 channels gives
    // packets of up to 4096 * 6 = 24576 samples.
    max_channels_ = static_cast<std::size_t>(std::clamp(channels, 1, 255));
    link_ = -1;
    return {};
  }

  std::span<const CodecTrack> tracks() const override { return {&track_, 1}; }
  std::expected<void, std::string> create_decoder(const CodecTrack&) override {
    // Reserves the largest packet up front, so the resize in next_packet does not allocate.
    interleaved_.reserve(kReadFrames * max_channels_);
    return {};
  }
  std::size_t max_packet_samples() const override { return kReadFrames * max_channels_; }

  CodecPacket next_packet() override {
    if (held_) {
      held_ = false;
      return samples_packet();
    }
    float** planes = nullptr;
    int link = 0;
    const long frames = ov_read_float(&file_, &planes, kReadFrames, &link);
    if (frames == 0) return {.kind = CodecPacket::Kind::End, .track_id = 0, .samples = {}};
    // A hole is a gap in the data after which reading can go on; other negative results end the
    // decoding.
    if (frames == OV_HOLE) return {.kind = CodecPacket::Kind::Recoverable, .track_id = 0, .samples = {}};
    if (frames < 0) return {.kind = CodecPacket::Kind::Fatal, .track_id = 0, .samples = {}};
    const vorbis_info* info = ov_info(&file_, link);
    // Asked again for the link just read, as the count can differ between links. The upper bound
    // keeps the writes below inside the buffer.
    const int channels = info != nullptr ? std::clamp(info->channels, 1, static_cast<int>(max_channels_)) : 1;
    channels_ = static_cast<std::uint16_t>(channels);
    const auto count = static_cast<std::size_t>(std::min<long>(frames, kReadFrames));
    interleaved_.resize(count * max_channels_);
    for (std::size_t f = 0; f < count; ++f) {
      // Frames are packed by this link's own channel count: in stereo, frame 3 of the right
      // channel lands at index 7.
      for (int c = 0; c < channels; ++c) interleaved_[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = planes[c][f];
    }
    frames_ = count;
    // The first samples of a new link are handed out after the reset.
    if (link_ >= 0 && link != link_) {
      // The first read has link_ at -1 and asks for no reset. Updating link_ here keeps the next
      // read of the same link from asking again.
      link_ = link;
      held_ = true;
      return {.kind = CodecPacket::Kind::ResetNeeded, .track_id = 0, .samples = {}};
    }
    link_ = link;
    return samples_packet();
  }

  // held_ has to survive this call, because the held samples are due right after the reset.
  void reset_decoder() override {}

  std::optional<std::uint64_t> seek(std::uint64_t frame, CodecSeekMode mode) override {
    // Held samples belong to the old position. link_ is kept, so landing in another link still
    // reports a reset.
    held_ = false;
    const auto target = static_cast<ogg_int64_t>(std::min<std::uint64_t>(frame, INT64_MAX));
    const int sought = mode == CodecSeekMode::Accurate ? ov_pcm_seek(&file_, target) : ov_pcm_seek_page(&file_, target);
    if (sought != 0) return std::nullopt;
    // A page seek may stop before the target, so the position actually reached is read back.
    const ogg_int64_t reached = ov_pcm_tell(&file_);
    if (reached < 0) return std::nullopt;
    return static_cast<std::uint64_t>(reached);
  }

 private:
  // The packet is a view into interleaved_, good only until the next read overwrites it.
  CodecPacket samples_packet() const {
    return {.kind = CodecPacket::Kind::Samples,
            .track_id = 0,
            .samples = {.type = CodecSampleType::F32,
                        .planar = false,
                        .channels = channels_,
                        .frames = frames_,
                        .bytes = std::as_bytes(std::span(interleaved_).first(frames_ * channels_))}};
  }

  MemorySource source_;
  OggVorbis_File file_{};
  bool opened_ = false;
  CodecTrack track_;
  std::size_t max_channels_ = 2;
  std::vector<float> interleaved_;  // the last read, frame by frame
  std::size_t frames_ = 0;
  std::uint16_t channels_ = 2;
  int link_ = -1;  // of the last read; -1 before the first
  bool held_ = false;  // the last read waits behind a reset
};

// The backend lives on the heap from the start because the library holds the address of its
// source_; handing over the unique_ptr does not move it.
std::expected<std::unique_ptr<CodecBackend>, std::string> probe(std::shared_ptr<const Bytes> bytes, bool) {
  auto backend = std::make_unique<VorbisfileBackend>(std::move(bytes));
  if (auto probed = backend->probe(); !probed) return std::unexpected(std::move(probed).error());
  return backend;
}

}  // namespace

const CodecLibrary& vorbisfile_library() {
  static const CodecLibrary library{"libvorbisfile", probe};
  return library;
}

}  // namespace corvalen::audio
