/*
 * Collects format, data length and loop points in one walk over the chunks and builds the loop
 * window afterwards, so the chunks may come in any order.
 */
#include "audio/decoders/wav/riff_loop.hpp"

#include <algorithm>

#include "audio/decoders/byte_fields.hpp"

namespace corvalen::audio {

std::optional<RiffLoopInfo> scan_riff_loop_chunk(std::span<const std::uint8_t> bytes) {
  using namespace fields;
  if (bytes.size() <= 11 || tag(bytes, 0) != "RIFF" || tag(bytes, 8) != "WAVE") return std::nullopt;
  RiffLoopInfo info;
  std::uint64_t data_length = 0;
  std::optional<std::uint32_t> start;
  std::uint32_t end = 0;
  const std::uint64_t size = bytes.size();
  for (std::uint64_t at = 12; at + 8 <= size;) {
    const std::uint64_t chunk_size = u32_le(bytes, at + 4);
    const std::uint64_t body = at + 8;
    const std::uint64_t length = std::min(size, body + chunk_size) - body;
    const std::string_view id = tag(bytes, at);
    if (id == "data") data_length = length;
    if (id == "fmt " && length >= 16) {
      info.format_tag = u16_le(bytes, body);
      info.channels = u16_le(bytes, body + 2);
      info.sample_rate = u32_le(bytes, body + 4);
      info.bits_per_sample = u16_le(bytes, body + 14);
    }
    // The sampler header takes 36 bytes, with the loop count at 28, and one loop record takes 24,
    // hence 60. The first loop's start and end lie at 36 + 8 and 36 + 12.
    if (id == "smpl" && length >= 60 && u32_le(bytes, body + 28) != 0) {
      start = u32_le(bytes, body + 44);
      end = u32_le(bytes, body + 48);
    }
    at = body + chunk_size + (chunk_size & 1);
  }
  // Without a loop the format is still returned.
  if (!start) return info;
  std::int64_t total = 0;
  if (info.format_tag == 1 || info.format_tag == 3) {
    // Both factors are at least 1, so zeros in the format cannot cause a division by zero. For
    // 16-bit stereo a frame is 4 bytes, and 400 data bytes make 100 frames.
    const std::uint64_t frame_bytes = std::uint64_t{std::max<std::uint16_t>(info.channels, 1)} *
                                      std::max(info.bits_per_sample / 8, 1);
    total = static_cast<std::int64_t>(data_length / frame_bytes);
  }
  // The chunk names the last frame of the loop; the window's end is past it.
  info.loop = loop_window(total, *start, std::nullopt, std::uint64_t{end} + 1);
  return info;
}

}  // namespace corvalen::audio
