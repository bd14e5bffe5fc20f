/*
 * Plays a file held in memory through a CodecStream over the chosen library. open() creates the
 * stream and takes its rate and loop points, and reading, seeking and the position then go through
 * that stream. Until a stream is there, reads and tell() answer -1 and seeks fail.
 */
#include "audio/decoders/codec/codec_decoder.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "lcf/propagate.hpp"

namespace corvalen::audio {

AudioResult<void> CodecDecoder::open(Bytes data) {
  restart();
  CORVALEN_ASSIGN_OR_RETURN(CodecStream stream, CodecStream::open(std::make_shared<const Bytes>(std::move(data)), *library_));
  sample_rate_ = stream.sample_rate();
  // Must come before the move below, as it still reads the bytes and the stream.
  use_loop(read_loop_points(*stream.bytes(), stream));
  stream_.emplace(std::move(stream));
  return {};
}

std::int32_t CodecDecoder::fill_source(std::span<std::uint8_t> out) {
  if (!stream_) return -1;
  return static_cast<std::int32_t>(decode_to_loop_end(*stream_, out));
}

bool CodecDecoder::seek_source(std::uint64_t target) {
  if (!stream_) return false;
  if (stream_->seek(target)) return true;
  // The library could not seek: start again from the kept bytes.
  auto fresh = CodecStream::open(stream_->bytes(), *library_);
  // A failed reopening leaves the present stream in place.
  if (!fresh) return false;
  if (target != 0) fresh->seek(target);
  stream_.emplace(std::move(*fresh));
  return true;
}

AudioFormat CodecDecoder::format() const {
  // Two channels stand in until a stream is open.
  return {sample_rate_, stream_ ? stream_->channels() : std::uint16_t{2}, SampleFormat::S16};
}

std::int64_t CodecDecoder::tell() const {
  if (!stream_) return -1;
  return static_cast<std::int64_t>(std::min<std::uint64_t>(stream_->position(), std::numeric_limits<std::int64_t>::max()));
}

std::int32_t CodecDecoder::ticks() const {
  if (!stream_ || sample_rate_ == 0) return 0;
  // Whole units of the sample rate: position 100000 at rate 44100 gives 2. The guard above keeps
  // the divisor from being zero.
  return static_cast<std::int32_t>(std::min<std::uint64_t>(stream_->position() / sample_rate_, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace corvalen::audio
