/*
 * Fills a buffer across loop restarts, drains a decoder into one byte string and opens a decoder
 * from a stream. The looping read rewinds a finished looping decoder and recurses on the part of
 * the buffer still unfilled, so a short loop can repeat inside one buffer. The drain goes through
 * decode().
 */
#include "audio/decoder/decoder.hpp"

#include <algorithm>
#include <array>

#include "lcf/limits.hpp"

namespace corvalen::audio {
namespace {

// A restart that happens this deep no longer loops: ten passes at most.
constexpr int kMaxLoopDepth = 9;

constexpr std::size_t kReadAllBlock = 8192;

std::int32_t looping_step(Decoder& decoder, std::span<std::uint8_t> out, int depth) {
  if (out.empty()) return 0;
  const std::int32_t filled = decoder.fill(out);
  if (filled < 0) {
    std::fill(out.begin(), out.end(), std::uint8_t{0});
    return filled;
  }
  const std::size_t n = std::min(static_cast<std::size_t>(filled), out.size());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(n), out.end(), std::uint8_t{0});
  const auto answer = static_cast<std::int32_t>(n);
  if (!decoder.is_finished() || depth > kMaxLoopDepth || !decoder.is_looping()) return answer;
  // An empty pass after a restart would repeat without progress. At depth 0 the restart is still
  // tried, as the stream may already stand at its end.
  if (filled == 0 && depth > 0) return 0;
  decoder.increment_loop_count();
  // The rewind comes before the size test, so a pass that exactly fills the buffer leaves the next
  // call at the loop start.
  if (!decoder.rewind() || n == out.size()) return answer;
  const std::int32_t rest = looping_step(decoder, out.subspan(n), depth + 1);
  // A failure after a restart is not passed on; the bytes already delivered count.
  return rest > 0 ? answer + rest : answer;
}

}  // namespace

std::int32_t looping_read(Decoder& decoder, std::span<std::uint8_t> out) { return looping_step(decoder, out, 0); }

Bytes read_all(Decoder& decoder, std::size_t max_bytes) {
  Bytes result;
  std::array<std::uint8_t, kReadAllBlock> block;
  while (!decoder.is_finished() && result.size() < max_bytes) {
    // A limit of 10000 asks for 8192 bytes, then 1808.
    const std::size_t wanted = std::min(block.size(), max_bytes - result.size());
    const std::int32_t n = decoder.decode(std::span(block).first(wanted));
    if (n <= 0) break;
    result.insert(result.end(), block.begin(), block.begin() + n);
    if (static_cast<std::size_t>(n) != wanted) break;
  }
  return result;
}

AudioResult<void> open_from_reader(Decoder& decoder, vfs::ReadStream& reader) {
  // Explicitly capped: a stream may read to its end in its own way.
  auto bytes = vfs::read_to_end_capped(reader, limits::kWholeFileBytes);
  if (!bytes) return std::unexpected(AudioError::decode(fmt::format("read error: {}", bytes.error())));
  return decoder.open(std::move(*bytes));
}

}  // namespace corvalen::audio
