/*
 * Walks the metadata blocks that follow the 4-byte signature, keeping the frame total and the loop
 * tags; where a block type repeats, the later one wins.
 */
#include "audio/decoders/wav/flac_metadata.hpp"

#include <algorithm>

#include "audio/decoders/byte_fields.hpp"
#include "audio/decoders/tags/comment_loop_tags.hpp"

namespace corvalen::audio {

FlacMetadata read_flac_metadata(std::span<const std::uint8_t> bytes) {
  using namespace fields;
  FlacMetadata metadata;
  if (bytes.size() <= 7 || tag(bytes, 0) != "fLaC") return metadata;
  const std::uint64_t size = bytes.size();
  for (std::uint64_t at = 4; at + 4 <= size;) {
    const std::uint8_t header = bytes[at];
    // The block header is one flag bit, a 7-bit type and a 24-bit length: 84 00 00 28 (hex) is a
    // last block of type 4 with 40 bytes.
    const std::uint64_t length = u32_be(bytes, at) & 0xFFFFFFu;
    const std::uint64_t start = at + 4;
    const Data body = bytes.subspan(start, std::min(size, start + length) - start);
    const int type = header & 0x7F;
    if (type == 0 && body.size() > 17) {
      // The total is a 36-bit number: the low 4 bits of byte 13, then bytes 14 to 17.
      metadata.total = static_cast<std::int64_t>(std::uint64_t{body[13] & 0x0Fu} << 32 | u32_be(body, 14));
    }
    if (type == 4) metadata.tags = read_comment_loop_tags(body);
    if ((header & 0x80) != 0) break;
    at = start + length;
  }
  return metadata;
}

}  // namespace corvalen::audio
