// Ogg files built in code: single pages with any segment table, and whole
// logical streams laced from packets, with valid checksums.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace corvalen::test {

using OggBytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kOggContinued = 1;
inline constexpr std::uint8_t kOggFirst = 2;
inline constexpr std::uint8_t kOggLast = 4;

struct OggPage {
  std::uint32_t serial = 1;
  std::uint32_t sequence = 0;
  std::int64_t granule = 0;
  std::uint8_t flags = 0;
  std::vector<std::uint8_t> segments;  // lacing values; their sum is body's size
  OggBytes body;
};

// The page with its CRC-32 (polynomial 0x04C11DB7, as Ogg checks it).
OggBytes ogg_page_bytes(const OggPage& page);

struct OggPacket {
  OggBytes data;
  std::int64_t granule = -1;  // of the stream after this packet
  bool ends_page = false;  // the page is closed after it
};

// The packets laced into pages of at most `page_body` bytes (a packet
// longer than that continues on the next page); a page's granule is its
// last completed packet's, -1 when none completes on it. The first page is
// marked first, the last one last.
OggBytes ogg_stream(std::uint32_t serial, std::span<const OggPacket> packets, std::size_t page_body = 4096);

}  // namespace corvalen::test
