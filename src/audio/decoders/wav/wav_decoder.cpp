/*
 * Picks a reader by the first four bytes and plays the result through one of two kinds of source:
 * a track held fully in memory, or a stream decoded as it is read. Opening sets the loop first and
 * then the source, and where the real length is known it limits the loop's end to that. Filling,
 * seeking and the format query each branch on the kind of source held. The position counts frames
 * for both kinds and is what the time functions report.
 */
#include "audio/decoders/wav/wav_decoder.hpp"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "audio/decoders/wav/aiff_reader.hpp"
#include "audio/decoders/wav/flac_backend.hpp"
#include "audio/decoders/wav/flac_metadata.hpp"
#include "audio/decoders/wav/riff_loop.hpp"
#include "audio/decoders/wav/sndfile_backend.hpp"
#include "audio/decoders/wav/wav_file_reader.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::audio {
namespace {

// Needs at least 4 bytes; open() checks this first.
std::string_view head(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), 4}; }

}  // namespace

AudioResult<void> WavDecoder::open(Bytes data) {
  restart();
  position_ = 0;
  // Clears an earlier file's loop, as open_wav() sets one only if the chunk scan succeeds.
  use_loop({});
  const auto fail = [this](const char* text) {
    state_.error_text = text;
    return std::unexpected(AudioError::decode(text));
  };
  if (data.size() < 4) return fail("WAV/FLAC/AIFF: file too small");
  if (head(data) == "RIFF") return open_wav(std::make_shared<const Bytes>(std::move(data)));
  if (head(data) == "FORM") return open_aiff(data);
  if (head(data) == "fLaC") return open_flac(std::make_shared<const Bytes>(std::move(data)));
  return fail("WAV/FLAC/AIFF: unrecognized header");
}

AudioResult<void> WavDecoder::open_wav(std::shared_ptr<const Bytes> bytes) {
  state_.type_name = "wav";
  const auto info = scan_riff_loop_chunk(*bytes);
  if (info) use_loop(info->loop);
  if (info && (info->format_tag == 1 || info->format_tag == 3)) {
    // The shared pointer is copied here, not moved, because the bytes are needed again below if
    // the reader refuses the file.
    if (auto track = read_wav_file(bytes)) {
      // The loop chunk may name an end past the data. A negative end, which sets no limit in
      // fill_pcm(), stays negative.
      if (loop_.has_loop) loop_.loop_end = std::min(loop_.loop_end, static_cast<std::int64_t>(track->frames()));
      source_ = Pcm{std::move(*track), 0};
      return {};
    }
  }
  // ADPCM, A-law, mu-law, extensible, or a file the reader refused.
  CORVALEN_ASSIGN_OR_RETURN(CodecStream stream, CodecStream::open(std::move(bytes), sndfile_library()));
  source_ = std::move(stream);
  return {};
}

AudioResult<void> WavDecoder::open_aiff(const Bytes& bytes) {
  state_.type_name = "aiff";
  CORVALEN_ASSIGN_OR_RETURN(PcmTrack track, read_aiff(bytes));
  use_loop(track.loop);
  source_ = Pcm{std::move(track), 0};
  return {};
}

AudioResult<void> WavDecoder::open_flac(std::shared_ptr<const Bytes> bytes) {
  state_.type_name = "flac";
  const FlacMetadata metadata = read_flac_metadata(*bytes);
  use_loop(loop_window_for_tags(metadata.total, metadata.tags));
  CORVALEN_ASSIGN_OR_RETURN(CodecStream stream, CodecStream::open(std::move(bytes), flac_library()));
  // The tags were read without decoding, so the stream's own length has the last word. With 441000
  // frames, an end of 500000 or a negative one becomes 441000.
  if (const auto frames = stream.frame_count(); loop_.has_loop && frames) {
    const auto count = static_cast<std::int64_t>(std::min<std::uint64_t>(*frames, INT64_MAX));
    if (loop_.loop_end < 0 || loop_.loop_end > count) loop_.loop_end = count;
  }
  source_ = std::move(stream);
  return {};
}

// Returns the bytes written, or -1 if no source is open.
std::int32_t WavDecoder::fill_source(std::span<std::uint8_t> out) {
  if (auto* pcm = std::get_if<Pcm>(&source_)) return fill_pcm(*pcm, out);
  auto* stream = std::get_if<CodecStream>(&source_);
  if (stream == nullptr) return -1;
  const std::size_t written = decode_to_loop_end(*stream, out);
  // Bytes to frames at 2 bytes a sample: 4096 bytes of stereo are 1024 frames.
  position_ += written / (2u * std::max<std::uint16_t>(stream->channels(), 1));
  return static_cast<std::int32_t>(written);
}

std::int32_t WavDecoder::fill_pcm(Pcm& pcm, std::span<std::uint8_t> out) {
  const std::uint64_t channels = pcm.track.channels;
  std::uint64_t end = pcm.track.frames();
  if (loop_.has_loop && loop_.loop_end >= 0) end = std::min(end, static_cast<std::uint64_t>(loop_.loop_end));
  if (pcm.position >= end) {
    finish();
    return 0;
  }
  // Only whole frames are written: 10 bytes of room for stereo take 2 frames, or 8 bytes. A track
  // without channels has no frames and has returned above, so the divisor is not 0.
  const std::uint64_t frames = std::min(end - pcm.position, out.size() / (2 * channels));
  const std::int16_t* from = pcm.track.samples.data() + pcm.position * channels;
  const std::size_t samples = static_cast<std::size_t>(frames * channels);
  // The output is little-endian 16-bit, which a little-endian machine can copy as it stands.
  if constexpr (std::endian::native == std::endian::little) {
    if (samples != 0) std::memcpy(out.data(), from, samples * 2);
  } else {
    for (std::size_t i = 0; i < samples; ++i) {
      out[2 * i] = static_cast<std::uint8_t>(from[i]);
      out[2 * i + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(from[i]) >> 8);
    }
  }
  pcm.position += frames;
  position_ += frames;
  // Finishes in the same call that delivers the last frame, not in an extra empty one.
  if (pcm.position >= end) finish();
  return static_cast<std::int32_t>(samples * 2);
}

bool WavDecoder::seek_source(std::uint64_t target) {
  position_ = target;
  if (auto* pcm = std::get_if<Pcm>(&source_)) {
    // A target past the end stops at the end, so the next fill finishes at once.
    pcm->position = std::min(pcm->track.frames(), target);
    return true;
  }
  auto* stream = std::get_if<CodecStream>(&source_);
  if (stream == nullptr) return false;
  if (stream->seek(target)) return true;
  if (target != 0) return false;
  // A stream that cannot seek can still be rewound by opening it anew from the same bytes. The old
  // stream is replaced only once that has worked.
  auto fresh = CodecStream::open(stream->bytes(), stream->library());
  if (!fresh) return false;
  *stream = std::move(*fresh);
  return true;
}

std::int64_t WavDecoder::tell() const {
  return static_cast<std::int64_t>(std::min<std::uint64_t>(position_, std::numeric_limits<std::int64_t>::max()));
}

AudioFormat WavDecoder::format() const {
  if (const auto* pcm = std::get_if<Pcm>(&source_)) return {pcm->track.rate, pcm->track.channels, SampleFormat::S16};
  if (const auto* stream = std::get_if<CodecStream>(&source_)) {
    return {stream->sample_rate(), stream->channels(), SampleFormat::S16};
  }
  return {};
}

// Whole seconds played: 132300 frames at 44100 Hz give 3. A rate of 0, as when nothing is open, is
// taken as 1 to avoid dividing by zero.
std::int32_t WavDecoder::ticks() const {
  const std::uint64_t rate = std::max<std::uint32_t>(format().rate, 1);
  return static_cast<std::int32_t>(std::min<std::uint64_t>(position_ / rate, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace corvalen::audio
