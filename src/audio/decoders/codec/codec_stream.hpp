// The one adapter through which the sampled decoders use a codec library:
// it owns the library's back-end for one file held in memory and delivers
// interleaved little-endian signed 16-bit frames, optionally stopping at a
// given frame. The file's bytes sit in one shared, read-only buffer that
// the back-end reads and a re-open reuses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "audio/decoder/audio_error.hpp"
#include "audio/decoder/audio_format.hpp"
#include "audio/decoders/codec/codec_backend.hpp"

namespace corvalen::audio {

class CodecStream {
 public:
  struct Decoded {
    std::size_t written = 0;  // bytes
    bool finished = false;
    friend bool operator==(const Decoded&, const Decoded&) = default;
  };

  // Probes with gapless playback, picks the first track the library can
  // decode and creates its decoder. Errors (Decode): "<library> probe
  // failed: <text>", "no supported audio track found", "<library> codec
  // init failed: <text>". A gapless probe that reports 0 frames is redone
  // without gapless handling; 0 frames again reads as an unknown count.
  static AudioResult<CodecStream> open(std::shared_ptr<const Bytes> bytes, const CodecLibrary& library);

  // Writes whole frames into `out` until it is full, the stream ends, or
  // (with limit_on) the position reaches `limit`; finished tells which.
  // Recoverable packet errors skip the packet, the rest end the stream. An
  // `out` shorter than one frame gets nothing and does not end the stream.
  // Never allocates while packets fit what the back-end announced.
  Decoded decode_packets(std::span<std::uint8_t> out, bool limit_on, std::int64_t limit);

  // Seeks accurately, at frame 0 coarsely when that fails; the position
  // becomes the frame the library reached. False leaves the stream playing
  // on from wherever the library stands.
  bool seek(std::uint64_t frame);

  std::optional<std::uint64_t> frame_count() const { return frame_count_; }
  std::uint32_t sample_rate() const { return sample_rate_; }
  std::uint16_t channels() const { return channels_; }
  std::uint64_t position() const { return position_; }
  // The shared file bytes and the library, for a re-open.
  const std::shared_ptr<const Bytes>& bytes() const { return bytes_; }
  const CodecLibrary& library() const { return *library_; }

 private:
  CodecStream() = default;
  static AudioResult<CodecStream> open_once(std::shared_ptr<const Bytes> bytes, const CodecLibrary& library,
                                            bool gapless);
  // Decodes packets until one of the track gives samples; false at the end.
  bool refill();

  std::optional<std::uint64_t> frame_count_;
  std::vector<std::int16_t> pending_;
  std::shared_ptr<const Bytes> bytes_;
  const CodecLibrary* library_ = nullptr;
  std::unique_ptr<CodecBackend> backend_;
  std::size_t read_index_ = 0;
  std::uint64_t position_ = 0;
  std::uint32_t track_id_ = 0;
  std::uint32_t sample_rate_ = 44100;
  std::uint16_t channels_ = 2;
  bool at_end_ = false;
};

}  // namespace corvalen::audio
