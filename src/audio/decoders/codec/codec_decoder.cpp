#include "audio/decoders/codec/codec_decoder.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "lcf/propagate.hpp"

namespace corvalen::audio {

AudioResult<void> CodecDecoder::open(Bytes data) {
  finished_ = false;
  state_.loop_count = 0;
  CORVALEN_ASSIGN_OR_RETURN(CodecStream stream, CodecStream::open(std::make_shared<const Bytes>(std::move(data)), *library_));
  sample_rate_ = stream.sample_rate();
  channels_ = stream.channels();
  loop_ = read_loop_points(*stream.bytes(), stream);
  silent_ = false;
  stream_.emplace(std::move(stream));
  return {};
}

std::int32_t CodecDecoder::fill(std::span<std::uint8_t> out) {
  if (!stream_) return -1;
  out = out.first(std::min<std::size_t>(out.size(), std::numeric_limits<std::int32_t>::max()));
  if (silent_) {
    std::ranges::fill(out, std::uint8_t{0});
    return static_cast<std::int32_t>(out.size());
  }
  if (finished_) return 0;
  const auto decoded = stream_->decode_packets(out, loop_.has_loop && loop_.loop_end >= 0, loop_.loop_end);
  if (decoded.finished) finished_ = true;
  return static_cast<std::int32_t>(decoded.written);
}

bool CodecDecoder::seek(std::int64_t offset, vfs::SeekFrom origin) {
  if (origin != vfs::SeekFrom::Start) return false;
  finished_ = false;
  const std::uint64_t target = offset == 0 && loop_.has_loop ? loop_.loop_start
                                                             : static_cast<std::uint64_t>(std::max<std::int64_t>(offset, 0));
  if (loop_.has_loop && static_cast<std::int64_t>(loop_.loop_start) == loop_.loop_end) silent_ = true;
  if (!stream_) return false;
  if (stream_->seek(target)) return true;
  // The library could not seek: start again from the kept bytes.
  auto fresh = CodecStream::open(stream_->bytes(), *library_);
  if (!fresh) return false;
  if (target != 0) fresh->seek(target);
  stream_.emplace(std::move(*fresh));
  return true;
}

std::int64_t CodecDecoder::tell() const {
  if (!stream_) return -1;
  return static_cast<std::int64_t>(std::min<std::uint64_t>(stream_->position(), std::numeric_limits<std::int64_t>::max()));
}

std::int32_t CodecDecoder::ticks() const {
  if (!stream_ || sample_rate_ == 0) return 0;
  return static_cast<std::int32_t>(std::min<std::uint64_t>(stream_->position() / sample_rate_, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace corvalen::audio
