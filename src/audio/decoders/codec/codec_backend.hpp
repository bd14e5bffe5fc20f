// The one interface CodecStream speaks to a codec library through. A
// back-end wraps one library (mpg123, libsndfile, libFLAC, vorbisfile) over
// a file held in memory: it probes the bytes, lists the tracks, creates the
// decoder of one, and then hands out decoded packets as typed samples until
// the stream ends. Everything a library does differently stays behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/decoder/audio_format.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::audio {

// Sample types a library decodes into. Samples are in the machine's byte
// order; the 24-bit types sit in the low bits of 4-byte words.
enum class CodecSampleType : std::uint8_t { U8, U16, U24, U32, S8, S16, S24, S32, F32, F64 };

// Bytes of one stored sample of the type: 1, 2, 4 (24-bit too), 4 or 8.
std::size_t codec_sample_size(CodecSampleType type);

// One decoded packet as the library left it. Interleaved: frames x channels
// samples frame by frame; planar: one run of `frames` samples per channel.
// The bytes stay valid until the next call on the back-end.
struct CodecSamples {
  CodecSampleType type = CodecSampleType::S16;
  bool planar = false;
  std::uint16_t channels = 0;
  std::size_t frames = 0;
  std::span<const std::byte> bytes;  // at least frames x channels samples
};

struct CodecTrack {
  std::uint32_t id = 0;
  bool has_codec = false;                  // false: the library cannot decode it
  std::uint32_t rate = 0;                  // 0: not stated
  std::uint16_t channels = 0;              // 0: not stated
  std::optional<std::uint64_t> frame_count;  // none: unknown
};

// What asking for the next packet gives.
struct CodecPacket {
  enum class Kind : std::uint8_t {
    Samples,      // decoded samples of track `track_id`
    ResetNeeded,  // the reader asks for a decoder reset (a new format or link), then read on
    End,          // the end of the stream, or a reader error that ends it
    Recoverable,  // bad data inside one packet: skip it
    Fatal,        // a decode error that ends the stream
  };
  Kind kind = Kind::End;
  std::uint32_t track_id = 0;
  CodecSamples samples;
};

enum class CodecSeekMode : std::uint8_t { Accurate, Coarse };

class CodecBackend {
 public:
  virtual ~CodecBackend() = default;

  virtual std::span<const CodecTrack> tracks() const = 0;
  // Creates the decoder of the track; the library's error text on failure
  // (for a codec it has no decoder for, its unsupported-codec text).
  virtual std::expected<void, std::string> create_decoder(const CodecTrack& track) = 0;
  // The most samples (frames x channels) one packet of the opened decoder
  // can hold, so the stream reserves its buffer once.
  virtual std::size_t max_packet_samples() const = 0;
  virtual CodecPacket next_packet() = 0;
  virtual void reset_decoder() = 0;
  // Seeks the track to the frame; the frame actually reached, or none when
  // the library could not seek.
  virtual std::optional<std::uint64_t> seek(std::uint64_t frame, CodecSeekMode mode) = 0;
};

// A codec library: its name for error texts and its probe. The probe reads
// only from the shared bytes, which outlive the back-end; gapless asks the
// library to trim encoder delay and padding. A failed probe gives the
// library's error text.
struct CodecLibrary {
  std::string_view name;
  std::expected<std::unique_ptr<CodecBackend>, std::string> (*probe)(std::shared_ptr<const Bytes> bytes,
                                                                     bool gapless) = nullptr;
};

// The probe of a back-end type T built over the bytes, whose
// probe(gapless) fills it in or gives the library's error text.
template <typename T>
std::expected<std::unique_ptr<CodecBackend>, std::string> probe_backend(std::shared_ptr<const Bytes> bytes,
                                                                        bool gapless) {
  auto backend = std::make_unique<T>(std::move(bytes));
  CORVALEN_RETURN_IF_ERROR(backend->probe(gapless));
  return backend;
}

}  // namespace corvalen::audio
