/*
 * Keeps the play state around a source's fill and seek. Silence takes precedence over the finished
 * flag, and reaching the loop end only sets that flag: going back to the loop start takes a seek
 * from the caller.
 */
#include "audio/decoders/codec/looped_decoder.hpp"

#include <algorithm>
#include <limits>

#include "audio/decoders/silence.hpp"

namespace corvalen::audio {

std::int32_t LoopedDecoder::fill(std::span<std::uint8_t> out) {
  if (silent_) return fill_silence(out, format().channels);
  // The byte count is returned as a signed 32-bit number, so the span is cut to what that can
  // hold.
  out = out.first(std::min<std::size_t>(out.size(), std::numeric_limits<std::int32_t>::max()));
  if (finished_) return 0;
  return fill_source(out);
}

bool LoopedDecoder::seek(std::int64_t offset, vfs::SeekFrom origin) {
  if (origin != vfs::SeekFrom::Start) return false;
  finished_ = false;
  if (loop_.has_loop && static_cast<std::int64_t>(loop_.loop_start) == loop_.loop_end) silent_ = true;
  // With a loop starting at frame 5000, offset 0 goes to 5000 and offset 1 to frame 1; negative
  // offsets count as 0.
  const std::uint64_t target = offset == 0 && loop_.has_loop ? loop_.loop_start
                                                             : static_cast<std::uint64_t>(std::max<std::int64_t>(offset, 0));
  return seek_source(target);
}

void LoopedDecoder::restart() {
  finished_ = false;
  state_.loop_count = 0;
}

void LoopedDecoder::use_loop(LoopWindow loop) {
  loop_ = loop;
  silent_ = false;
}

std::size_t LoopedDecoder::decode_to_loop_end(CodecStream& stream, std::span<std::uint8_t> out) {
  // A negative loop end sets no limit, and the play then runs to the end of the stream.
  const auto decoded = stream.decode_packets(out, loop_.has_loop && loop_.loop_end >= 0, loop_.loop_end);
  if (decoded.finished) finished_ = true;
  return decoded.written;
}

}  // namespace corvalen::audio
